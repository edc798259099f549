// The game window: one instance per game. It holds the board state of that game and the
// game logic of several subsystems; each section below names the file that defines it,
// so `ls src/*/Window1_*` shows the whole class.
#pragma once

#include "flow/HeldCall.h"
#include "framework/Anchors.h"
#include "framework/PaintCache.h"
#include "framework/Ref.h"
#include "gamewindow/ControlKinds.h"
#include "model/Seats.h"
#include "net/Referee.h"

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPainter;
class QRegion;
class QPlainTextEdit;
class QTimer;
namespace ComputerRules {
struct TileView;
struct StockView;
}

class Window1 : public QMainWindow {
    Q_OBJECT

public:
    // ---- gamewindow/Window1.cpp: construction and the accessor ----

    // The open game window, or nullptr when none is open. Never creates a window: only
    // the paths that start a game call create(), so a late network message or a closing
    // dialog can never start a phantom game.
    static Window1 *current();
    // Creates the game window of a new game (closing none); it becomes current().
    static Window1 *create();

    explicit Window1(QWidget *parent = nullptr);
    ~Window1() override;

    // ---- board state (gamewindow/Window1.cpp) ----
    qint64 SelectedSquare = 0;
    framework::Array<qint64> BuiltSquares;
    qint64 SelectedCompany = 0;
    qint64 StockBoughtThisTurn = 0;
    QString Desolve;
    qint64 lastSelectedSquare = 0;
    qint64 TIIndex = 0;
    QStringList Mergers;
    bool ShowAllSquares = false;
    QImage mainBoardPict;
    QImage BoardBackground;
    framework::Array<QImage> pGarden = framework::Array<QImage>(41);
    framework::Array<QImage> pExplosion = framework::Array<QImage>(23);
    QList<Explosion> myExplosions;
    framework::Array<qint64> isSquareBurned = framework::Array<qint64>(209, 0);
    bool isDoingExplosion = false;
    qint64 mouseStartedHere = 0;
    framework::Array<qint64> DefunctScore = framework::Array<qint64>(209, 0);
    framework::Array<bool> isDefunct = framework::Array<bool>(209, false);
    QImage pSafeBadge;
    QImage pTileSelecter;
    qint64 TurnCount = 0;
    framework::Ref<cHuman> human;
    bool redrawIsForExplosion = false;
    bool fromLostFocus = false;

    // ---- gamewindow/Window1.cpp: building and window events ----
    // The design's content size, which is also the smallest the window may be.
    static constexpr int kDesignWidth = 776;
    static constexpr int kDesignHeight = 529;
    // Installs the shared menu bar and applies the window template.
    void Layout();
    // Prepares the window for its game and shows it (runs inside create()).
    void Event_Open();
    // Stores the View options and hands back to the set-up window.
    void Event_Close();
    // Items of the shared menu bar that the window reads.
    QAction *mnuUseSounds() const;
    QAction *mnuShowPlays() const;
    QAction *mnuShowTurnIndicator() const;
    // B pushes Buy Stock, P and space push End Turn, each while enabled; every key counts
    // as handled.
    bool Event_KeyDown(const QString &key);
    // The themed background of the content area (nothing while the theme is hidden),
    // blitted from backgroundCache.
    void Event_Paint(QPainter &g, int W, int H);
    // The themed background of a W x H area drawn line by line: what the cache holds.
    static void DrawThemedBackground(QPainter &g, int W, int H);
    framework::PaintCache backgroundCache;
    void Event_MouseEnter();

    // ---- gamewindow/Window1_controls.cpp: the controls, in creation order ----
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    // The content area (the design's 776 x 529 window) that holds every control.
    QWidget *Content = nullptr;
    QListWidget *ListBox2 = nullptr;
    DesignRectangle *Rectangle2 = nullptr;
    std::array<DesignLabel *, 6> StaticText7{};   // rack slots 0-5
    DesignCanvas *Canvas1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    DesignLabel *StaticText4 = nullptr;
    DesignLabel *StaticText5 = nullptr;
    QTimer *Timer1 = nullptr;
    DesignLabel *StaticText6 = nullptr;
    QTimer *Timer2 = nullptr;
    std::array<DesignCanvas *, 5> Canvas3{};      // turn lamps 1-4 (0 unused)
    QTimer *Timer3 = nullptr;
    QGroupBox *GroupBox5 = nullptr;
    std::array<DesignPushButton *, 3> PushButton5{}; // cheat buttons 1-2 (0 unused)
    QPushButton *PushButton6 = nullptr;
    QLineEdit *EditField1 = nullptr;
    QPushButton *PushButton4 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPlainTextEdit *EditField2 = nullptr;
    std::array<DesignLabel *, 4> StaticText1{};   // opponents' names 1-3 (0 unused)
    std::array<DesignLabel *, 4> StaticText2{};   // opponents' share totals 1-3 (0 unused)
    DesignLabel *StaticText8 = nullptr;
    QTimer *Timer5 = nullptr;
    QTimer *Timer7 = nullptr;
    QPushButton *btnBuyStcok = nullptr;
    QPushButton *PushButton3 = nullptr;
    QPushButton *PushButton2 = nullptr;
    QTimer *Timer8 = nullptr;
    // The held call's work: single shot, started at 0 ms by the idle look once it has
    // something to do (lookAtHeldCall); nothing else starts it.
    QTimer *HeldCallTimer = nullptr;
    DesignListBox *Listbox3 = nullptr;
    framework::Anchors *anchors = nullptr;

    // ---- gamewindow/Window1_timers.cpp: the game loop ----
    void Timer1_Action();
    void Timer2_Action();
    void Timer3_Action();
    void Timer7_Action();
    void Timer8_Action();
    // Arms the turn advance: Timer1 fires once, as soon as the event loop has handled what
    // is pending (0 ms): the computers' turns follow each other with no idle wait.
    void armTimer1();
    // A turn advance that found mergers, a trade phase or a held call still running waits
    // for them: it is armed again when the event loop next goes idle with the pipeline
    // settled (`resumeTurnPass`), and wakes for nothing meanwhile (no beat, no timed look:
    // every change it waits for comes from an event, see Window1_timers.cpp).
    bool turnPassWaiting = false;
    // The two meanings of "the pipeline has settled" (see Window1_timers.cpp, where both are
    // defined with who takes which and why). At rest: no record queued, Timer3 has put the
    // state back to 0 and no remote decision is awaited; the turn pass and the host's held
    // tile deal wait for it. Mergers run: the same, but a state 3 whose trade phase has just
    // ended counts; the held call's `mergerInPlay` starts from it.
    bool pipelineAtRest() const;
    bool mergersRun() const;
    // The turn pass's condition: at rest, and no call of the game held.
    bool turnPassSettled() const;
    void resumeTurnPass();
    // Starts Timer3 (1 ms, repeating) for a queued merger, unless it already
    // runs or the game is finished. A running timer is never restarted: a restarted QTimer
    // would fire inside a nested loop its own tick opened.
    void kickTimer3();
    // What still needs Timer3: a queued record, or a merger not yet cleared back to state 0.
    // A tick stops the timer at its end once nothing does.
    bool timer3Needed() const;

    // ---- gamewindow/Window1_buttonupkeep.cpp: Call Game and Buy Stock follow the state ----
    // On the local player's turn: Call Game on when the end test allows (never off; on a
    // client only once the first player is known), then SetBuyStockButton. Run each time
    // the event loop is about to sleep, so the buttons follow every handled change.
    void UpdateTurnButtons();

    // ---- gamewindow/Window1_turnbuttons.cpp: Buy Stock, Call Game, End Turn ----
    void btnBuyStcok_Action();
    void PushButton3_Action();
    void PushButton2_Action();

    // ---- gamewindow/Window1_panels.cpp: player panel handlers ----
    void StaticText5_MouseEnter();
    void StaticText5_MouseExit();
    bool Canvas3_MouseDown(qint64 index, int x, int y);
    void Canvas3_MouseUp(qint64 index, int x, int y);
    void Canvas3_Paint(qint64 index, QPainter &g);
    bool StaticText1_MouseDown(qint64 index, int x, int y);
    void StaticText1_MouseUp(qint64 index, int x, int y);
    void StaticText1_MouseEnter(qint64 index);
    bool StaticText2_MouseDown(qint64 index, int x, int y);
    void StaticText2_MouseUp(qint64 index, int x, int y);

    // ---- gamewindow/Window1_companylist.cpp: company list handlers ----
    void Listbox3_Open();
    void Listbox3_MouseMove(int x, int y);
    void Listbox3_MouseExit();
    bool Listbox3_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &cell);
    bool Listbox3_CellTextPaint(QPainter &g, int row, int column, const QRect &cell);
    void Listbox3_DoubleClick();
    bool Listbox3_KeyDown(int key);
    void Listbox3_LostFocus();
    void Listbox3_Change();
    void Listbox3_ContextMenu(const QPoint &at);

    // ---- gamewindow/Window1_cheats.cpp: cheat panel handlers ----
    bool StaticText6_MouseDown(int x, int y);
    void PushButton5_Action(qint64 index);
    void PushButton6_Action();
    void PushButton4_Action();
    void CheckBox1_Action();

    // ---- board/Window1_input.cpp: board and rack mouse input, Shift hints, explosion timer ----
    void StaticText7_MouseExit(qint64 index);
    void StaticText7_MouseEnter(qint64 index);
    bool StaticText7_MouseDown(qint64 index, int x, int y);
    void StaticText7_MouseUp(qint64 index, int x, int y);
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseUp(int x, int y);
    void Canvas1_MouseMove(int x, int y);
    void Canvas1_MouseExit();
    // Shift went down (true) or up (false), or the program's activation decided the hints:
    // ShowAllSquares follows, with one repaint of the board when it changed.
    void ShiftChanged(bool held);
    void Timer5_Action();
    // The square under canvas pixel (x, y), or 0 when the point lies at or past the canvas's
    // right or bottom edge or outside the board's columns and rows. A point less than one
    // cell left of or above the board counts as column or row 0, as FindSquare has it.
    qint64 CanvasSquare(int x, int y) const;
    // Whether Shift is held now, asked of the keyboard once when the program becomes active
    // again. Tests may replace it.
    std::function<bool()> shiftHeld;
    // Makes a fresh generator for one bird roll: each call answers a draw function giving a
    // whole number from lo to hi inclusive. The default seeds each from std::random_device,
    // apart from the game's own generator, so hovering never shifts a game draw.
    std::function<std::function<qint64(qint64 lo, qint64 hi)>()> birdGenerator;
    // Sees Shift go down or up in any of the program's windows (an application event filter),
    // and the program losing or regaining activation, and sets the hints.
    class ShiftWatch : public QObject {
    public:
        explicit ShiftWatch(Window1 *window) : QObject(window), window(window) {}
        bool eventFilter(QObject *watched, QEvent *event) override;

    private:
        Window1 *window;
    };
    ShiftWatch *shiftWatch = nullptr;

    // ---- board/Window1_draw.cpp: board pictures and drawing ----
    void Initialize();
    void BuildBoard();
    // Renders the board into mainBoardPict and stretches it over g's device; g may be null
    // (render only).
    void DrawBoard(QPainter *g, bool drawNames, bool interactive);
    // The canvas's paint: the quick copy during an explosion tick, else the full render;
    // errors of either are dropped.
    void Canvas1_Paint(QPainter &g);
    // The quick repaint: mainBoardPict stretched over the canvas, nothing drawn afresh.
    void PaintBoardCopy(QPainter &g);
    // The full repaint: DrawBoard(g, true, true).
    void PaintBoardFull(QPainter &g);
    // How many of each the canvas has run (tests count them).
    qint64 boardCopies = 0;
    qint64 boardRenders = 0;
    // How many times DrawBoard rendered the board picture, whole or in part (a paint that
    // finds nothing changed renders nothing).
    qint64 boardPictRenders = 0;
    // Forgets what the board picture was rendered from: the next paint renders it whole.
    void ForgetBoardRender();
    // Drawing state kept for the window: what the canvas last showed, and pieces prepared
    // once (tint overlays, the square names, the plain pictures with their transparency).
    qint64 boardPictVersion = 0;
    qint64 shownBoardVersion = -1;
    QSize shownCanvasSize;
    struct BoardArt;
    std::shared_ptr<BoardArt> boardArt; // shared_ptr: deletable where BoardArt is incomplete
    void PrepareBoardArt();
    // What every square shows, decided from the game state (board/BoardRender.h).
    struct BoardKey;
    // The key of the last render and the canvas-sized copy (board/BoardRender.h).
    struct BoardRender;
    std::shared_ptr<BoardRender> boardRender;
    BoardRender &boardRenderState();
    // Draws what `key` decided into mainBoardPict, only inside `clip` when one is given.
    void RenderBoardPicture(const QRegion *clip, const BoardKey &key);
    // The layers over the whole picture, or only over `area` when one is given.
    void RenderBoardLayers(const QRect *area, const BoardKey &key);
    // Brings the canvas-sized copy of mainBoardPict up to date for a canvas of `size`.
    const QImage &CanvasCopy(const QSize &size);

    // ---- board/Window1_turnstate.cpp: turn lamps and turn-state controls ----
    void ShowCurrentPlayer();
    void SetGetTileButton();
    void Check4NoHumanPlay();
    // The cheat panel's play: gives up the rack's first tile and plays the named square
    // through the local player's play path, when the label names a square that could still
    // be dealt; otherwise changes nothing.
    void FakeTile(const QString &label);

    // ---- flow/Window1_newgame.cpp: the start of a game and the tile pool ----
    void NewGame();
    // A free square of the pool (never recorded here: the caller appends it to UsedTiles
    // at once), 0 for a saved order's piece that names no free square, -1 when empty.
    qint64 DrawTile();
    // The one-time tutorial offer of the first game (game.ini [Game] FirstRun).
    void OfferTutorial();
    // False on a client until the host has named the first player; Call Game stays dark
    // until then.
    bool firstPlayerKnown = false;

    // ---- flow/Window1_turns.cpp: the local player's tile play, the rack, the turn advance ----
    void HandleHumanPlay(qint64 square);
    void MatchTileList();
    // A tile drawn for the local player: taken from the pool and put at the end of both
    // copies of the rack (the caller refreshes the labels).
    void addToRack(qint64 tile);
    void NextPlayer(bool fromNetwork);
    void SendPlayOut(qint64 square);

    // ---- flow/Window1_gameend.cpp: the end test, calling the game, the final-score hand-off ----
    bool Check4GameEnd();
    // The call itself, at once: the called line, "CallGame" sent to the other machines
    // (unless fromNetwork: a client making its host's call), the holdings, the timers stopped,
    // the final score. Runs once per game. A client losing its host or refused its return ends
    // its game this way (frmMain::endGameAlone), and a client makes the host's call this way;
    // every other call goes through callGameWhenSettled, endGameChosen or forceCall, and the
    // host makes a call a seat asked for as its own.
    void CallGame(bool fromNetwork);
    // Stops every timer of the window: the game loop ends with the game.
    void stopTimers();
    void ShowFinalScore();
    // The called game's state as appended to the debug log; brings seat 4's cash and
    // holdings in line with the local player's first.
    QString FinalScoreDump();

    // ---- flow/Window1_heldcall.cpp: a call that waits to be made ----
    // Call Game, a computer's call, the first End Game and the host's received "CallGame" (a
    // client's request, from member fromMember). A network client asks its host, which calls
    // the game for every machine at one point of it: its game ends when the host's
    // "CallGame" comes back, and meanwhile it makes no move. On the host (and in a
    // single-player game) the call is made at once when due (`callDue`), else held: until the
    // pipeline has settled, so the game is scored on the board every machine reaches, and,
    // while a remote seat has the turn, until that seat's End Turn ("NextTurn", which then
    // starts no next turn), unless that seat asked for the call itself. A held call is looked
    // at again when the event loop next goes idle (`lookAtHeldCall`, from the button upkeep);
    // nothing looks on a timer while another player decides. What the call waits for is said
    // once for each reason (`heldCallReason`): in this machine's own log when it waits for its
    // own mergers, and in every machine's when it waits for a seat's decision or turn. A
    // second call while one is held adds nothing.
    void callGameWhenSettled(bool fromNetwork = false, qint64 fromMember = 0);
    // The game menu's End Game. The first press is callGameWhenSettled's; on the host, each
    // later press while a connected seat holds the call (a decision the trade phase awaits,
    // else the rest of the turn of the remote seat on the turn) asks the host's player, over
    // `over`, whether to end the game without that seat (askToGiveUpSeat).
    void endGameChosen(QWidget *over);
    // The End Game of the host's lost-connection window. Its first press forces the call: a
    // call held as any other (a held one becomes this one), but every seat away now, or that
    // goes away before the call is made, is given up (`seatGivenUp`): it keeps its shares in
    // every trade phase until the call, its End Turn and the mergers only its machine could ask
    // for are not waited for, and its return is refused. A later press asks, as the menu's
    // does. True once the game is called.
    bool forceCall(QWidget *over);
    // Why a held call waits (None when it is due, or none is held). A decision or a turn names
    // the remote seat, never one given up; on a client only its own mergers count.
    CallReason heldCallReason() const;
    // The reason as its log line says it, with the seat's name as `name` writes it.
    static QString heldCallText(const CallReason &reason, const std::function<QString(const QString &)> &name);
    // The seat the held call waits for (its reason, heldCallReason()) is connected: the host's
    // player may end the game without it (End Game stays on in the lost-connection window).
    bool seatHoldsCall(const CallReason &reason) const;
    // The question of a later End Game: "End Game Now" gives the seat up (giveUpSeatNow) if it
    // still holds the same wait when the player answers; "Keep Waiting", or an answer that
    // comes once the wait has changed or the game is over, changes nothing.
    void askToGiveUpSeat(QWidget *over);
    // End Game Now: every machine's log says the game is called without the seat's turn or
    // decision, the seat is given up and its connection closes (no lost-connection window):
    // what the host had handled of its lines stands, the rest of them and whatever it sends
    // later are dropped unhandled (net::Seat::giveUp). The call is forced.
    void giveUpSeatNow(const CallReason &reason);
    // The host's lost-connection window chose End Game: seats away are given up.
    bool callForced() const { return heldCall.isForced(); }
    // Every network seat away now is given up (while a forced call is held).
    void giveUpAwaySeats();
    // A seat given up by the host's player (see forceCall and giveUpSeatNow).
    bool seatGivenUp(qint64 seat) const;
    // The host's question about a seat (askToGiveUpSeat) closes, unanswered and without a
    // word, once End Game Now would no longer act: the call made or no longer the host's, the
    // held call's reason other than the one it asks about, or its seat no longer connected.
    // Run at each look of the held call, after each line the pump hands over (a merger a
    // seat's line queues included) and at a seat's loss, so a press of the question never
    // meets a wait that has passed; a later End Game asks about the wait there is then.
    void closeOutlivedQuestion();
    // Every line and merger of the tile in play handled here: no merger in play
    // (`mergerInPlay`) and no line waiting that may bring one: on a client any line from
    // the host, on the host a line of the playing remote seat.
    bool pipelineSettled() const;
    // What this machine knows of a merger not yet settled: one queued or running, a remote
    // decision awaited, the tile in play touching two or more active companies on this
    // board (its mergers, or the further mergers of a three- or four-company tile, are still
    // to come); on a client also the host's trade phase under way ("StopPlay" without
    // "StartPlay" yet) and the mergers its own tile asked for and has not yet run.
    bool mergerInPlay() const;
    bool callHeld() const { return heldCall.waits(); }
    // This client asked its host for the call: it makes no move, Call Game stays off.
    bool callAsked() const { return heldCall.isAsked(); }
    // The held call may be made now: the pipeline has settled, and no remote seat's turn is
    // still to end first.
    bool callDue() const;
    // The host holds a call that is made as soon as the current mergers are settled: the end
    // of a trade phase then hands no turn back ("StartPlay").
    bool callFollowsMergers() const;
    // The idle look, run each time the loop is about to sleep: it only decides whether the
    // held call's timer has something to do (the call due, a given-up seat's turn to end, a
    // reason not yet said or shown, a question outlived) and starts HeldCallTimer at 0 ms,
    // outside the dispatcher's signal.
    void lookAtHeldCall();
    // The held call's work: a question outlived is closed, a given-up seat's turn is ended
    // once its lines are handled (Referee::giveUpTurn, which may queue the rest of its
    // merger), then the call is made if due, else its reason said and shown.
    void HeldCallTimer_Action();

    // ---- flow/Window1_hazards.cpp: explosions and defunct squares (single-player games) ----
    void doExplosion();
    void doDefunct();
    // A whole number from low to high, both included.
    using DrawFunction = std::function<qint64(qint64, qint64)>;
    // Makes the draws of one explosion roll, a fresh generator per call; tests replace it
    // with a scripted sequence.
    static std::function<DrawFunction()> explosionDraws;

    // ---- flow/Window1_buystock.cpp: the Buy Stock button's state ----
    void SetBuyStockButton();

    // ---- gamewindow/Window1_menus.cpp: the game window's menus ----
    // Binds the 14 items the game window serves; the menu refresh is Event_EnableMenuItems.
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    void _mnuAbout_Action();
    void _mnuEndGame_Action();
    void _mnuViewGrowth_Action();
    void _mnuUseSounds_Action();
    void _mnuTheLevel_Action(qint64 index);
    void _mnuRules_Action();
    void _mnuTutorial_Action();
    void _mnuSaftyLevel_Action(qint64 index);
    void _mnuShowPlays_Action();
    void _mnuShowFloat_Action();
    void _mnuPrefs_Action();
    void _mnuDefunctLevel_Action(qint64 index);
    void _mnuShowTurnIndicator_Action();
    void _mnuNetworkSendAFK_Action();
    // One accessor per item of the shared bar (families by index); nullptr when missing.
    QAction *mnuHelp() const;
    QAction *mnuAbout() const;
    QAction *mnuPrefs() const;
    QAction *UntitledMenu3() const;
    QAction *mnuTutorial() const;
    QAction *mnuRules() const;
    QAction *ViewMenu() const;
    QAction *mnuShowFloat() const;
    QAction *UntitledItem() const;
    QAction *mnuViewGrowth() const;
    QAction *mnuOptions() const;
    QAction *mnuColumnsM() const;
    QAction *mnuColumns(qint64 index) const;
    QAction *OptionsZoningLimits() const;
    QAction *mnuZoningLimit(qint64 limit) const; // mnuZoningLimit4 to mnuZoningLimit10
    QAction *mnuDefunct() const;
    QAction *mnuDefunctLevel(qint64 index) const;
    QAction *mnuSaftyVols() const;
    QAction *mnuSaftyLevel(qint64 index) const;
    QAction *mnuRenewalsM() const;
    QAction *mnuRenews(qint64 index) const;
    QAction *mnuLevel() const;
    QAction *mnuTheLevel(qint64 index) const;
    QAction *FileMenu() const;
    QAction *FileQuit() const;
    QAction *mnuEndGame() const;
    QAction *UntitledSeparator() const;
    QAction *mnuNetworkSendAFK() const;
    QAction *UntitledItem01() const;
    QAction *mnuSaveSetup() const;
    QAction *mnuOpenSavedSetup() const;

    // ---- ai/Window1_play4computer.cpp: a computer seat's turn ----
    void Play4Computer();
    // ---- ai/Window1_computerchoices.cpp: the computer's tile choice and stock purchase ----
    // The square the current computer seat lays (already off its rack), or -1 for none.
    qint64 ChooseTile4Computer();
    void ChooseStock4Computer();
    // What the current computer seat sees for those two choices (ComputerRules decides from
    // it); gathering it changes nothing.
    ComputerRules::TileView computerTileView() const;
    ComputerRules::StockView computerStockView() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool closed = false; // Event_Close has run
    // The Close effects ran at a call made by another machine: the set-up window waits for
    // the final score's Close instead of standing over the ranking.
    bool setupAfterFinalScore = false;
    // The button upkeep's hook on the event dispatcher's aboutToBlock, and its re-entrance
    // guard (a failure report it raises runs a nested loop).
    QMetaObject::Connection buttonUpkeep;
    bool inButtonUpkeep = false;
    void connectButtonUpkeep();
    // A call of the game waiting to be made.
    HeldCall heldCall;
    // The remote seat whose End Turn a call made now waits for: the current seat, when it is
    // a remote player that has not ended its turn and did not ask for the call itself.
    qint64 turnToEnd(qint64 caller) const;
    // The held call waits for no seat's End Turn (any more).
    bool turnWaitOver() const;
    // Makes the held call now.
    void makeHeldCall();
    // The held call's reason goes into the log, once (its own work only when `atPress`: a
    // press of End Game started or changed the wait), and the host's lost-connection window
    // shows it while its End Game's call is held.
    void announceHeldCall(bool atPress);
    void showHeldCallReason();
    // HeldCallTimer's work, also run at a press of End Game (atPress: its own mergers said).
    void actOnHeldCall(bool atPress);
    // A seat given up has its turn under way, and every line it sent has been handled.
    bool givenUpTurnToEnd() const;
    // The reason the host's open question asks about (None: no question is open).
    CallReason askedAbout;
    // The open question asks about a wait that has passed (closeOutlivedQuestion).
    bool questionOutlived() const;

public:

    // ---- model/Window1_squares.cpp: squares and laying a tile ----
    void FindXYFromSquare(qint64 square, qint64 &x, qint64 &y) const;
    bool IsPlayedSquare(qint64 square) const;
    qint64 GetCompanyFromSquare(qint64 square) const;
    void PlaySquare(qint64 square);

    // ---- model/Window1_validation.cpp: play validation ----
    qint64 CheckValidPlay(qint64 square) const;

    // ---- model/Window1_placement.cpp: what a laid tile does (founding, growth, mergers) ----
    // netCompany / netChoice / fromNetwork carry a received FoundCompany or DoMerger; a
    // local play passes 0, 0, false.
    void Check4NewCompany(qint64 square, qint64 netCompany, qint64 netChoice, bool fromNetwork);

    // ---- model/Window1_domerger.cpp: executing one queued merger ----
    void DoMerger(qint64 Square, qint64 KeepCompany, qint64 DeadCompany, qint64 UID, bool FromNetwork);

    // ---- flow/Window1_mergerqueue.cpp: the merger queue ----
    void QueueMerger(qint64 Square, qint64 KeepCompany, qint64 DeadCompany, qint64 UID, bool FromNetwork);
    // The queue reader's share of one Timer3 tick: executes at most one queued merger.
    // Timer3_Action calls it after its button updates; a failed merger is reported here and
    // the pipeline is put back to a finished state, so the queue and the turn go on.
    void RunNextQueuedMerger();
    // A client whose game ends now runs the host's mergers it holds at once (a few, never a
    // merger or phase already running), so that it scores the board they make.
    void runQueuedMergersNow();

    // ---- flow/Window1_bonus.cpp: majority and minority bonuses ----
    void BonusPayout(qint64 company);

    // ---- flow/Window1_gamelog.cpp: the game log ----
    void Add2List(const QString &text, qint64 fromPlayer);
    // The one path by which a line reaches the log: GameLog and the log area. Add2List and
    // the lines that are never relayed (the game's start, the called game) use it.
    void appendLogLine(const QString &line);
    // The current time as log lines show it.
    static QString shortTimeNow();
    // The game log's lines as written (each without its line end), oldest first; the log
    // area shows them.
    QStringList GameLog;
    // The whole log as one text, every line ended by Module1::EOL.
    QString GameLogText() const;

    // ---- flow/Window1_trade.cpp: the holders' trade phase after a merger ----
    void TradeStock(qint64 Square, qint64 KeepCompany, qint64 DeadCompany, qint64 UID, bool FromNetwork);
    // What the local and the network phase share: the start (state 2, play stopped, the
    // Buy Stock and End Turn buttons re-evaluated), the end (state 3, play on, the buttons
    // again), and one seat's turn: the local player's dialog or a computer's rule, each only
    // for a seat holding shares of the dissolved company.
    void beginTradePhase();
    void endTradePhase();
    void tradeSeatStep(qint64 seat, qint64 DeadCompany, qint64 KeepCompany);

    // ---- ai/Window1_stocktrade.cpp: a computer seat's dissolved shares ----
    void HandleComputerStockTrade(qint64 seat, qint64 DeadCompany, qint64 KeepCompany);

    // ---- ai/Window1_computer.cpp: a computer seat's founding and tie choices ----
    void ChooseNewCompany4Computer();
    void ChooseDesolve4Computer();

    // ---- board/Window1_panels.cpp: the holdings panels and the company legend ----
    void ShowHumanStock();
    void ShowOtherStock();
    void DrawExpandedLegend(qint64 company);
    void EraseExpandedLegend();
    void ShowOppsStock(qint64 seat);
    // The seat each opponent panel (1 to 3) shows: the same number on the host; on a client
    // the playing seats in order. Lamp 4 is always seat 4.
    std::array<qint64, 4> panelSeat{0, 1, 2, 3};
    qint64 lampSeat(qint64 lamp) const;

    // ---- gamewindow/Window1.cpp, flow/Window1_turns.cpp: what network play needs ----
    // The window's Close effects (settings, ReEnableForm) run now; the window stays, hidden,
    // no longer current and with its timers stopped, until its final-score window closes
    // it, which then runs no Close effect again. The set-up window comes back only then
    // (frmFinalScore's Close), so it never covers the ranking.
    void RunCloseEffects();
    // The game of this window is over or its Close effects have run: a dialog returning
    // into it changes and sends nothing more.
    bool finished() const;
    // The game's per-turn state; GameReset::resetGame puts all of it back with the game.
    // Moved on at each turn advance: by the host as it passes the turn (one tile request is
    // answered per turn), by a client at each "NextTurn" it is told.
    qint64 turnSerial = 0;
    // What the host's referee keeps of the remote seats' turns (net/Referee.h).
    Referee::GameRecord referee;
    // A client's tile: the host's mergers it asked for and has not run yet (flow/MergerWait.h).
    qint64 mergersAwaited = 0;
    // The square of the tile laid this turn (0 before it): a call waits while it still
    // touches two or more active companies. Set by PlaySquare, cleared at each turn advance.
    qint64 tileInPlay = 0;

    // ---- board/Window1_board.cpp: board geometry ----
    qint64 FindSquare(qint64 x, qint64 y, bool scaled) const;
};
