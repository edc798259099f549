// One machine of a network game, run as a process of its own by the end-to-end test:
//   net_machine host <base port> <seed> <turns> [--startup <file>] [--end-game-at-first-wait] [--no-computer]
//                    [--end-game-at-seat-tile <square>]
//   net_machine client <base port> <seed> <first port 2001-2003> <name> [--trade-delay <ms>] [--trade]
//                      [--end-game-at-own-merger] [--end-game-in-trade-round] [--end-turn-while-held]
// The host seats two network players (seats 1 and 2) and a computer (seat 3); with
// --three-remote a third network player on seat 3 instead. A client joins as the Join page
// does: its first attempt goes to <first port> (2001, base + 1, is the Join page's), and each
// attempt that ends without a seat moves it on to the next port (2001, 2002, 2003, 2001...)
// when Timer2 next fires, the program's own cycling. Two clients started at once on 2001 find
// their seats in an order timing decides; a test that names a seat (a host's --drop-seat 1
// meant for Ann) starts Ann on 2001 and Bo on 2002, where each finds its seat at once. A
// client prints "joining" as its first attempt connects, and how each attempt of its join
// ended ("attempt <k> answered <first line>",
// "attempt <k> refused" when nothing listened, "attempt <k> closed" when closed before any
// answer, "attempt <k> silent" when the host said nothing in time; k is the port less the
// base) and, each time it holds a seat's secret, "got seat <k>". The machine's
// own seat is played through the real controls: a click on the first playable rack tile,
// the first company offered in a founding or merger dialog, shares kept in the Stock Trade
// dialog, End Turn. The host calls the game on its own turn once it has played <turns>
// turns. When the game is over the machine prints its state (companies, then each seat by
// identity) as the game was called (lines beginning "called "), then as it ended, and exits.
// A host's --stay-for-clients keeps it, like a real host whose final score is open, listening
// after that (a client may yet return for lines a reset cut before it read them) until its
// standard input ends: it prints "staying until the clients have exited", and its runner
// closes its standard input once every client has exited (a terminal's Ctrl-D does it by
// hand). Only then does it wait for the seats' connections to close and their lines to be
// handled, print its streams, and exit.
// The host also prints every line it refused ("refused: ...") and, once the game is over,
// the most game-log lines one seat sent it in one turn ("most log lines of a seat in a
// turn N") and whether the tile pool ran dry ("pool empty 1"); a client prints the most
// game-log lines its host sent it in one turn ("most log lines from the host in a turn N").
//
// Options: --startup deals the game from a saved start-up file (its drawing order and first
// player); a host's --deal merger-by-host|merger-by-ann|tie-by-ann deals one of the tests'
// games (tests/net/Deals.h) from a start-up file it writes; --end-game-at-first-wait has the
// host choose End Game the first time its trade phase waits for a remote seat, once the
// --end-game-when-file exists if one is named (it prints "end game chosen" with the awaited
// seat, the mergers still queued and whether the call is held); --no-computer leaves seat 3 empty (a
// computer calls the game as soon as it may, which can be long before the pool runs dry);
// --trade-delay keeps a client's Stock Trade dialog open that long before Done; --trade decides in the Stock Trade dialog by
// the computer's rule (sell, trade, keep) and buys up to three shares each turn through the
// Buy Stock dialog, at the first moment its button lights; such a client prints what it
// did ("played ...") as the game ends.
// A host's --drop-seat <k> --drop-when computer-turn|trade-wait loses seat k's connection once,
// as a network would (the connection closed, the loss handled at once): when the computer's
// first log line is written, or when the trade phase first waits for seat k. It prints
// "dropped seat k" and, once the seat is back, "seat k back".
// Calls made while a tile is still in flight (each prints "end game chosen ..." with whether
// the call is held): a host's --end-game-at-seat-tile <square> (a label, "4D") chooses End
// Game the moment a remote seat's "PlaySquare" of that square arrives, before its pump has
// handled it (it prints the seat and how many of its lines wait); a client's
// --end-game-at-own-merger chooses it right after its own tile has asked the host for a
// merger; --end-game-in-trade-round chooses it the first time the host has stopped play for
// a trade round. With --end-turn-while-held as well, a client clicks End Turn the moment its
// held call finds the pipeline settled, in the timer pass that would make the call, and
// stalls there (as a machine the scheduler leaves out) until the host's lines up to its next
// turn have reached it, unread (it prints "end turn with the call held").
// Calls that cross a move on the wire (tests/net/CallCrossingTest.cpp, scripts/drop-games
// --calls): a host's --end-game-in-turn-of <k> chooses End Game from the game menu
// --end-game-into-turn <ms> (default 0) into seat k's --end-game-turn <n>-th turn (default 2),
// and only once the --end-game-when-file <file> exists if one is named (it prints "end game
// chosen into the turn of seat k, call held 0|1"). A client's --move-after-call
// tile|buy|end-turn makes that move of its own turn (its --move-turn <n>-th or a later one,
// default 2) only once a call of the game waits unread (the host's "CallGame", or its word
// that it will call at the end of this turn): it holds still from the moment the move is
// due, creating the --holding-file <file> if one is named, and prints "laid a tile|bought|
// ended the turn with the call unread 1|0". A client's --end-game-at-move <name>:<kind>
// (kind tile, buy or end-turn; the player whose name begins so) chooses End Game while that
// player's move waits unread: from the moment the player's turn has begun here (from its own
// End Turn when the player is the computer, whose whole turn comes in one burst), in the
// player's --end-game-turn <n>-th turn or a later one, it holds still until the move's line
// has come and chooses End Game before reading it ("end game chosen at <name>'s <kind>
// unread 1, call held 0|1"). A trading client's --buy-hold <ms> keeps its Buy Stock dialog
// open that long before it buys; a client's --end-game-when-host-gone <ms> chooses End Game
// in its lost-host window once that has been up so long ("end game chosen in the lost-host
// window"). Any machine that chose End Game prints, as its game is called, "call wait <ms>
// ms" from that choice.
// A host's later End Game, for a call a connected seat holds (scripts/drop-games --calls): a
// host's --end-game-again <ms>, once it has chosen End Game by any of the choices above,
// chooses it again in the same place (the game menu's item, or the lost-connection window's
// End Game button while that window is up) <ms> later, and again every <ms> until its game
// is called, each press through the real control from a timer of its own (never from inside
// a handler of the game; while a modal window is in front the press waits for it). Each
// press prints "end game again <n>", or instead, where it cannot press, "end game again <n>:
// button off" (the window's button disabled), "...: no window" (the window gone), "...: item
// off" (the menu item disabled) or "...: game window hidden" (a lost-connection window in its
// place). The question such a press may open (the message box
// named "questionMessageBox") is answered before any other box, by its button's text: the
// host's --answer now|wait (default now) clicks "End Game Now" or "Keep Waiting", printing
// "question: <text>" then "answered now|wait"; after "wait" it presses no more. A question
// the program closes itself before it is answered prints "question closed unanswered:
// <text>". A host prints at its end how many times its lost-connection window showed
// ("lost-connection windows shown <n>").
// A client's holds without a break, its event loop running (lines read, its connection's
// loss seen): --tile-hold <ms> keeps the tile of its --tile-hold-turn <n>-th turn (default 2)
// that long before it is laid ("holding the tile"); --end-turn-hold <ms> with
// --end-turn-hold-turn <n> (default 2) keeps its End Turn of that turn, its tile laid and its
// mergers run, that long ("holding the end of the turn"); --tie-hold <ms> leaves the first dialog
// choosing the survivor of a tie (frmCompanyPicker, frmMultiMerge) open that long, then
// clicks its first company as usual ("holding the tie dialog"). Those two, --buy-hold
// ("holding the Buy Stock dialog") and --trade-delay ("holding the Stock Trade dialog", on
// either side) each create the --holding-file <file>, when one is named, as the hold begins,
// so that a host's --end-game-when-file can choose End Game or another client's
// --break-on-file break in that moment. The tie and Stock Trade holds end early once the
// machine's game is over (a finished game's decision changes nothing; the dialog would stand
// in front of its report); the final score closes a held Buy Stock dialog. A client's
// --end-hold-on-file <file> ends any of these holds early once the file exists ("hold ended
// by the file"); a host's --question-file <file> is made as its question shows, and its
// --answer-with-lines-of <k> holds the answer (at most 5 s) until lines of seat k have come
// and wait unhandled, then answers from the event loop's next pass ("lines of seat k waiting
// at the answer <n>", just before "answered ..."). With the three the move Ann held until the
// question showed crosses the host's answer: it has reached the host, and the host handles
// it, if at all, after the answer.
// At its end every machine prints, after its state, each line of its game log that begins
// "The game " ("log: <line>", in order: the held call's lines, the refusal of a seat given
// up, the call), and each company whose merger bonuses were paid during play, before the
// call ("merger bonus company <k>": on the host from its bonus lines, on a client from each
// "PayOut" and the host's bonus line relayed just before it, which names the company; one
// founded again since is left out), so a test can check that such a company is no longer
// active at the call (the final score pays bonuses for the active ones). After those "log:"
// lines it prints every game-log line that follows the first "The game is called without
// ..." line, up to the call ("The game has been called."), as "after given up: <line>" (a
// later seat's own "... called without ..." line among them), so that a check can see a line
// of the given-up seat's own moves that was handled after the line giving that seat up.
// Breaks on either side, for the drop games (tests/net/DropGamesTest.cpp, scripts/drop-games):
//   host   --drop-how close|abort|cut|reset-client|reset-host (default close), --drop-when also
//          tile (the seat's tile handled, before its End Turn), own-trade (lines of the seat
//          received and not yet handled: a line that comes while the host's own Stock Trade
//          dialog is open, or two or more that came together; at the latest as that dialog's
//          --trade-delay runs out),
//          call (just before the host calls the game; the call waits until the seat is away),
//          random (a moment within --drop-within <ms> of the game window opening, by the seed),
//          trade-wait-other (the trade phase waits for another seat than k);
//          --drop-also <k2> loses seat k2 150 ms after seat k; --drop-again <ms> loses seat k
//          again that long after its return; --call-when-away <k> holds the host's call until
//          seat k is away.
//   client --break-when tile|trade|trade-open|tie-open|computer-turn|turn-end|random (tie-open:
//          as the dialog choosing the survivor of a tie opens, which then stays unanswered), --break-how
//          abort|cut|reset (default abort), --break-after <ms> (the break that long after the
//          moment), --break-within <ms> (random), --break-turn <n> (turn-end: the end of the
//          player's n-th turn), --break-again <ms> (again that long after the return),
//          --away-ms <ms> (no attempt to return before that long after the break),
//          --end-turn-delay <ms> (End Turn that long after the tile), --exit-on-box,
//          --break-on-file <file> (the break as soon as the file exists, once the game window
//          is up).
// How: close ends the host's side, sending what is queued; abort drops this side's connection,
// what was queued for it flushed to the kernel first; cut sends half of a line and aborts, so
// the break falls inside a line; reset-client / reset-host (and a client's reset) have the
// kernel reset the client's / the host's socket as `ss -K` does, allowed only when
// NET_MACHINE_NETNS=1 says the machines run in a private network namespace.
// Printed besides: "game started"; each connection ("connected port <p>" on a client, "seat
// <k> connected" on the host); on the host each seat's player as it is named ("seat <k>
// named"); each break ("dropped seat <k> how <how>" / "broke <how>") and
// return ("seat <k> back" / "back", a client's after a break of its own, once the host has
// taken it back, just after "returned in <ms> ms" from its first attempt to return; each
// attempt while away prints "return attempt"); each message box ("box: <text>"); at the call each rack ("rack seat <uid>
// <squares>" for the host's record of a seat's rack, "rack own <uid> <squares>" on a
// client); as the game ends one line per stream ("stream <k> sent <n>
// received <m> handled <h> sentdigest <hex> handleddigest <hex>", where the build counts them).
// --network-version <n> makes the machine speak an older (or newer) network version.
// Breaks before the game (the lobby):
//   client --break-when handshake: the client breaks its connection (--break-how abort, or
//          reset) as the host's handshake begins, before it has handled "Secret"; printed
//          "broke handshake <how>". Its join goes on by itself.
//   client --quit-in-lobby: once the client holds its seat's secret and has named its player
//          (half a second later), the program quits ("quit in the lobby", exit code 6).
//   client --hold-until <file>: no first attempt before the file exists; --hold-return-until
//          <file>: once away, no return before it exists (two machines let go at one moment).
//          --away-ms holds a return after any loss, the host's drops included.
//   client --exit-on-box [--box-settle <ms>]: exits (code 5) that long after its first box,
//          printing "boxes <n>", "setup window 0|1" (its set-up window shown) and "final
//          score 0|1".
//   client --end-game-in-lobby [--join-again] [--box-settle <ms>]: once the client holds its
//          seat's secret and has named its player (half a second later), while the host has
//          not yet named the first player, it chooses End Game in its game window's menu
//          ("end game chosen in the lobby"); --box-settle ms later it prints "boxes <n>",
//          "setup window 0|1", "final score 0|1" and "game window 0|1" (one open), then exits
//          (code 5) or, with --join-again, joins again as the Join page's Start does, in the
//          same program ("joined again"), and plays on.
//   host   --one-remote: seat 1 is the only network seat, seat 2 a computer as well.
//   host   --start-after <file>: the start gate opens only once the file exists (the seats
//          join and are greeted meanwhile), so a client's lobby lasts until the test says.
//   host   --drop-when secret-ack: seat k's "SecretAck" has arrived and is not yet handled
//          (--drop-how close or abort); with --drop-how half-open the host instead stops
//          reading seat k's connection as its handshake is written and holds it open, so
//          the "SecretAck" never comes and the host's own handshake time (10 s) ends it.
//   host   --drop-when other-name: seat k is lost as another seat's "Name" arrives in the
//          lobby, before the host has handled it (so it is forwarded while k is away).
//   host   --cancel-when-away: the host presses Cancel on its set-up window (PushButton2) as
//          soon as, in the lobby, one network seat is away and every other one is seated;
//          prints "cancelled", then exits (code 0) once no seat listens on to tell its machine
//          and every line written at the Cancel has left: the seats' "Cancelled" flushed, the
//          door's answers finished (frmMain::answersInFlight) ("cancel settled").
//   A host prints "seat <k> back" only after seat k, dropped, has been away.
// A client joins 127.0.0.1, or the address in NET_MACHINE_HOST (scripts/seat-flood).
// Flood runs (scripts/net-flood): --lag-probe <file> samples the event loop every 100 ms and
// appends each sample's lateness in ms to the file; --end-game-after <s> has the host choose
// End Game (the drop window's, when one is up) that many seconds after the game window opens.
// A host's --end-game-on-drop chooses the drop window's End Game as soon as that window
// shows (it prints "end game chosen"). A client prints, as the game ends, whether its
// lost-host window ever showed once its game window had opened ("host lost window 0|1"),
// the connection attempts it made since then ("reconnection attempts N"), whether one is
// still due ("reconnection due 0|1") and whether its final score is up ("final score 1").
// Idle runs (scripts/idle-cost): --hold-still has the machine, once it has waited 2 s on end
// for another player with no window of its own up (a host's trade phase waiting for a
// remote seat's decision; a client whose call of the game is held), print "holding still"
// and stop its own timers (the autopilot, the dialog answerer, the lag probe), so only the
// game's own timers and sockets run from then on.
#include "ai/ComputerRules.h"
#include "app/App.h"
#include "app/iniClass.h"
#include "flow/MergerWait.h"
#include "framework/BevelButton.h"
#include "framework/LineSocket.h"
#include "framework/Random.h"
#include "gamewindow/ControlKinds.h"
#include "gamewindow/Window1.h"
#include "infodialogs/frmCoinFlip.h"
#include "infodialogs/frmNewCompany.h"
#include "model/Module1.h"
#include "net/Deals.h"
#include "net/frmDropped.h"
#include "setup/StartupFile.h"
#include "setup/frmMain.h"
#include "stockdialogs/frmBuyStock.h"
#include "stockdialogs/frmCompanyPicker.h"
#include "stockdialogs/frmMultiMerge.h"
#include "stockdialogs/frmStockTrade.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMap>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <memory>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The address a client joins: 127.0.0.1, or NET_MACHINE_HOST's (scripts/seat-flood puts a
// client on an IPv6 address of a private network namespace).
QString hostAddress()
{
    return qEnvironmentVariable("NET_MACHINE_HOST", QStringLiteral("127.0.0.1"));
}

bool clickFirstEnabled(QWidget *dialog)
{
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->isEnabled() && b->isVisible() && b->objectName().startsWith(QLatin1String("BevelButton1"))) {
            b->click();
            return true;
        }
    return false;
}

// What a trading client did, printed at the end: the test looks for each kind of move.
struct Played {
    int asked = 0, ties = 0, multi = 0, bought = 0, sold = 0, traded = 0, discards = 0;
};
Played played;
bool tradingPlayer = false;
// A trading player keeps its Buy Stock dialog open this long before it buys.
int buyHoldMs = 0;
bool exitOnBox = false;
int boxSettleMs = 0;
int boxes = 0;
// Every network log line, as it is logged.
std::function<void(const QString &)> onNetLog;
// From this machine's first choice of End Game (in any window) to its call of the game.
QElapsedTimer endGameChosenAt;
// Where the host chose End Game: the game menu's item or the lost-connection window's button
// (a later End Game is pressed in the same place); Other for a client's choices.
enum class EndGamePlace { Other, Menu, DropWindow };
std::function<void(EndGamePlace)> onFirstEndGame;
void noteEndGameChosen(EndGamePlace where = EndGamePlace::Other)
{
    if (endGameChosenAt.isValid())
        return;
    endGameChosenAt.start();
    if (onFirstEndGame)
        onFirstEndGame(where);
}
// The host's answer to the question a later End Game asks: "Keep Waiting" with --answer
// wait (after which it presses End Game no more), else "End Game Now".
bool answerWait = false;
bool answeredWait = false;
// The question the driver answered, so that its closing is not taken for the program's.
QPointer<QMessageBox> questionAnswered;
// Made as the question shows (--question-file), so that a client can make its held move in
// that moment (--end-hold-on-file).
QString questionFile;
// Made as a hold of this client begins (--holding-file), so that another machine can act in
// that moment: the host choose End Game, another client break.
QString holdingFile;
void createHoldingFile()
{
    if (holdingFile.isEmpty())
        return;
    QFile ready(holdingFile);
    ready.open(QIODevice::WriteOnly);
}
// A hold of this client ends early, whatever its length, once this file exists
// (--end-hold-on-file; the host's --question-file: the move held until then crosses the
// host's answer on the wire). Said once, as a hold ends so.
QString endHoldFile;
bool holdCut()
{
    static bool cut = false;
    if (cut || endHoldFile.isEmpty() || !QFile::exists(endHoldFile))
        return cut;
    cut = true;
    std::printf("hold ended by the file\n");
    std::fflush(stdout);
    return true;
}
// A hold of a dialog or of the tile, without a break: printed, and the file made.
void beginHold(const char *what)
{
    std::printf("holding the %s\n", what);
    std::fflush(stdout);
    createHoldingFile();
}
// A client's own move held in one of its turns, its event loop running (lines read, a lost
// connection seen): `ms` long (0: never), from its `turn`-th turn on, once.
struct TurnHold {
    TurnHold(int ms, int turn) : ms(ms), turn(turn) {}
    int ms = 0;
    int turn = 2;
    QElapsedTimer since;
    bool done = false;
    // True while the move waits; the hold is printed as it begins ("holding the <what>").
    bool holds(qint64 turnCount, const char *what)
    {
        if (ms <= 0 || done || turnCount < turn)
            return false;
        if (!since.isValid()) {
            since.start();
            beginHold(what);
        }
        if (since.elapsed() < ms && !holdCut())
            return true;
        done = true;
        return false;
    }
};
// The dialog choosing the survivor of a tie stays open, unanswered, this long (once).
int tieHoldMs = 0;
// Called once a trading decision has been made in the Stock Trade dialog, and when one opens.
std::function<void()> afterTradeDecision;
std::function<void()> onTradeOpened;
// Called when a tie dialog (the survivor of a merger of equals) opens; true leaves it open,
// unanswered.
std::function<bool()> onTieOpened;

// The local player's decision about a dissolved company's shares, by the computer's rule,
// made through the dialog's count field and buttons.
void decideByTheComputersRule(frmStockTrade *dialog)
{
    Window1 *w = Window1::current();
    if (!w)
        return;
    QPointer<frmStockTrade> open = dialog;
    const Company &dead = *Module1::gCompanies[dialog->oindex];
    const Company &keep = *Module1::gCompanies[dialog->nindex];
    ComputerRules::DissolvedSharesView view;
    view.survivorPrice = keep.TotalCost();
    view.deadOldCost = dead.OldCost;
    view.holding = w->human->StockOwned[dialog->oindex];
    view.survivorRemaining = keep.RemainingStock;
    view.builtSquares = w->BuiltSquares.size();
    view.level = 1;
    view.cash = w->human->Cash;
    const ComputerRules::DissolvedSharesDecision d = ComputerRules::decideDissolvedShares(view);
    if (d.trade > 0) {
        dialog->EditField1->setText(QString::number(d.trade));
        dialog->BevelButton2->click();
        played.traded += int(d.trade);
    }
    if (open && d.sell > 0) {
        open->EditField1->setText(QString::number(d.sell));
        open->BevelButton1->click();
        played.sold += int(d.sell);
    }
    if (open)
        open->BevelButton3->click(); // Done: the rest is kept
}

// One purchase through the open Buy Stock dialog: a company picked by the turn, as many
// shares (up to three this turn) as the cash pays; then the dialog is closed.
void buyThroughTheDialog(frmBuyStock *dialog, int seed)
{
    static QPointer<frmBuyStock> held;
    static QElapsedTimer heldSince;
    if (held != dialog) {
        held = dialog;
        heldSince.start();
        if (buyHoldMs > 0)
            beginHold("Buy Stock dialog");
    }
    if (heldSince.elapsed() < buyHoldMs && !holdCut())
        return;
    Window1 *w = Window1::current();
    QPointer<frmBuyStock> open = dialog;
    const int rows = dialog->ListBox1->topLevelItemCount();
    if (w && rows > 0) {
        QTreeWidgetItem *row = dialog->ListBox1->topLevelItem(int((seed + w->human->TurnCount) % rows));
        const qint64 k = frmBuyStock::rowCompany(row);
        const qint64 price = k > 0 ? Module1::gCompanies[k]->TotalCost() : 0;
        const qint64 affordable = price > 0 ? w->human->Cash / price : 3;
        const qint64 n = std::min<qint64>({3 - w->StockBoughtThisTurn, affordable,
                                           k > 0 ? Module1::gCompanies[k]->RemainingStock : 0});
        if (n > 0) {
            dialog->ListBox1->setCurrentItem(row);
            row->setSelected(true);
            dialog->PopupMenu1->setCurrentIndex(int(n - 1));
            const qint64 before = w->StockBoughtThisTurn;
            dialog->BevelButton1->click();
            if (w->StockBoughtThisTurn > before)
                played.bought += int(w->StockBoughtThisTurn - before);
        }
    }
    if (open && open->isVisible())
        open->PushButton1->click();
}

// With --answer-with-lines-of <k>, the question's answer waits until lines of seat k have
// come and wait unhandled (the pump takes one a tick), at most this long.
qint64 answerWithLinesOf = 0;
constexpr qint64 kAnswerLinesWaitMs = 5000;

// The question a later End Game of the host's asks: said (and --question-file made) as it is
// first seen, then answered once, by its button's text.
void answerQuestion(QMessageBox *box)
{
    static QPointer<QMessageBox> shown, seen;
    static QElapsedTimer shownSince;
    if (shown != box) {
        shown = box;
        shownSince.start();
        std::printf("question: %s\n", qPrintable(box->text().simplified()));
        std::fflush(stdout);
        if (!questionFile.isEmpty()) {
            QFile asked(questionFile);
            asked.open(QIODevice::WriteOnly);
        }
    }
    if (seen == box)
        return; // one without the wanted button stays as it is: the game stalls, and says so
    if (answerWithLinesOf > 0 && frmMain::exists()) {
        const qint64 waiting = frmMain::get().TCPSocket1(answerWithLinesOf).pendingLines();
        if (waiting == 0 && shownSince.elapsed() < kAnswerLinesWaitMs)
            return;
        std::printf("lines of seat %lld waiting at the answer %lld\n", answerWithLinesOf, waiting);
    }
    seen = box;
    const QString wanted = answerWait ? QStringLiteral("Keep Waiting") : QStringLiteral("End Game Now");
    QAbstractButton *chosen = nullptr;
    for (QAbstractButton *b : box->buttons())
        if (b->text().remove(u'&') == wanted)
            chosen = b;
    if (!chosen) {
        std::printf("question without a %s button\n", qPrintable(wanted));
        std::fflush(stdout);
        return;
    }
    // Printed before the click, whose consequences (the call among them) may come inside it.
    std::printf("answered %s\n", answerWait ? "wait" : "now");
    std::fflush(stdout);
    answeredWait = answerWait;
    questionAnswered = box;
    chosen->click();
}

// How many times the host's lost-connection window showed.
int dropWindowsShown = 0;

// A question the program closes itself (its call made meanwhile) before the driver answered
// it: said, so that a run shows it happened.
class QuestionWatch : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The host's lost-connection windows, counted as they show.
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("frmClientDropped"))
            ++dropWindowsShown;
        if (event->type() == QEvent::Hide && watched != questionAnswered.data() &&
            watched->objectName() == QLatin1String("questionMessageBox"))
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                std::printf("question closed unanswered: %s\n", qPrintable(box->text().simplified()));
                std::fflush(stdout);
            }
        return false;
    }
};

// Answers the modal window in front; a Stock Trade dialog only once it has been open for
// tradeDelayMs.
void answerModal(int tradeDelayMs)
{
    static QPointer<QWidget> trading;
    static QElapsedTimer tradingSince;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto *flip = qobject_cast<frmCoinFlip *>(modal))
        flip->close();
    else if (auto *trade = qobject_cast<frmStockTrade *>(modal)) {
        if (trading != trade) {
            trading = trade;
            tradingSince.start();
            if (tradeDelayMs > 0)
                beginHold("Stock Trade dialog");
            if (onTradeOpened)
                onTradeOpened();
        }
        // A hold ends with the game here: a finished game's decision changes nothing, and the
        // dialog would stand in front of the machine's report.
        if (tradingSince.elapsed() < tradeDelayMs && !Module1::GameOver && !holdCut())
            return;
        if (tradingPlayer)
            decideByTheComputersRule(trade);
        else
            trade->BevelButton3->click(); // Done: the shares are kept
        if (afterTradeDecision)
            afterTradeDecision();
    } else if (qobject_cast<frmNewCompany *>(modal) || qobject_cast<frmCompanyPicker *>(modal) ||
               qobject_cast<frmMultiMerge *>(modal)) {
        static QPointer<QWidget> counted;
        static bool leftOpen = false;
        static bool tieHeld = false;
        static bool tieHoldBegun = false;
        static QElapsedTimer tieSince;
        const bool tie = !qobject_cast<frmNewCompany *>(modal);
        if (counted != modal) {
            counted = modal;
            played.ties += qobject_cast<frmCompanyPicker *>(modal) != nullptr;
            leftOpen = tie && onTieOpened && onTieOpened();
            tieHeld = tie && !leftOpen && tieHoldMs > 0 && !tieHoldBegun;
            if (tieHeld) {
                tieHoldBegun = true;
                tieSince.start();
                beginHold("tie dialog");
            }
        }
        if (tieHeld && tieSince.elapsed() < tieHoldMs && !Module1::GameOver && !holdCut())
            return;
        if (!leftOpen)
            clickFirstEnabled(modal);
    }
    else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        if (box->objectName() == QLatin1String("questionMessageBox")) {
            answerQuestion(box);
            return;
        }
        std::printf("box: %s\n", qPrintable(box->text().simplified()));
        std::fflush(stdout);
        if (boxes++ == 0 && exitOnBox)
            QTimer::singleShot(boxSettleMs, [] {
                bool setup = false;
                bool score = false;
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    setup = setup || (qobject_cast<frmMain *>(top) && top->isVisible());
                    score = score || (top->objectName() == QLatin1String("frmFinalScore") && top->isVisible());
                }
                std::printf("boxes %d\nsetup window %d\nfinal score %d\n", boxes, int(setup), int(score));
                std::fflush(stdout);
                QCoreApplication::exit(5);
            });
        if (!box->buttons().isEmpty())
            box->buttons().first()->click();
    }
}

// The companies whose merger bonuses were paid during play (not at the final score), by
// number, and those of them seen dissolved since: one that is active again after that was
// founded anew, and its new life has been paid nothing.
std::set<qint64> mergerBonusPaid;
std::set<qint64> seenDissolved;

// A bonus line of a merger ("... for the merger of <company> with <n> shares of stock."),
// written by the host's BonusPayout and relayed to each client just before its "PayOut".
void noteMergerBonus(const QString &line)
{
    static const QRegularExpression paid(QStringLiteral(" for the merger of (.+) with \\d+ shares of stock\\."));
    const QRegularExpressionMatch m = paid.match(line);
    if (!m.hasMatch())
        return;
    for (qint64 k = 1; k <= 10; ++k)
        if (Module1::gCompanies[k]->Name == m.captured(1)) {
            mergerBonusPaid.insert(k);
            seenDissolved.erase(k);
            return;
        }
}

// Looked at with each log line and each tick: a company paid and dissolved that is active
// again was founded anew.
void followFoundings()
{
    for (auto it = mergerBonusPaid.begin(); it != mergerBonusPaid.end();) {
        if (!Module1::gCompanies[*it]->isActive) {
            seenDissolved.insert(*it);
            ++it;
        } else if (seenDissolved.erase(*it) > 0) {
            it = mergerBonusPaid.erase(it);
        } else {
            ++it;
        }
    }
}

// The network receivers' log: every line refused is printed; the lines received are
// counted (a seat's game-log lines per turn on the host, the host's mergers of the local
// player's turn on a client).
QMap<QPair<qint64, qint64>, int> logLinesBySeatAndTurn;
// On a client, the turns the host has told it of, by the player's identity.
QMap<qint64, int> turnsBegun;
int mostLogLinesInATurn = 0;
// A client's returns to its game, each counted as the host's answer takes it back.
int clientReturns = 0;
// Returns the host served, by seat (a return can come before the host noticed the loss).
std::array<int, 4> seatReturns{};
QtMessageHandler defaultHandler = nullptr;

// NET_MACHINE_NETLOG=1 copies the network log to standard error, to read a game afterwards;
// the driver's own notes ("driver: ...") go there too, so they fall in order among its lines.
void copyToNetLog(const QString &text)
{
    static const bool copyLog = qEnvironmentVariableIntValue("NET_MACHINE_NETLOG") == 1;
    if (!copyLog)
        return;
    std::fprintf(stderr, "%s net: %s\n", qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))),
                 qPrintable(text.left(300)));
    std::fflush(stderr);
}

void networkLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!context.category || !QByteArray(context.category).startsWith("tallorn.net."))
        return defaultHandler(type, context, text);
    copyToNetLog(text);
    if (onNetLog)
        onNetLog(text);
    if (text.startsWith(QLatin1String("Back with the host:")))
        ++clientReturns;
    // The host logs its served returns at a rate: a line stands for those it held back too.
    static const QRegularExpression more(QStringLiteral("\\(and (\\d+) more since\\)$"));
    for (int k = 1; k <= 3; ++k)
        if (text.startsWith(QStringLiteral("Seat %1 is back:").arg(k)))
            seatReturns[size_t(k)] += 1 + more.match(text).captured(1).toInt();
    if (text.startsWith(QLatin1String("Skipped from member"))) {
        std::printf("refused: %s\n", qPrintable(text));
        std::fflush(stdout);
        return;
    }
    static const QRegularExpression received(QStringLiteral("^From member (\\d+) : (\\w+)@"));
    const QRegularExpressionMatch m = received.match(text);
    Window1 *w = Window1::current();
    if (!m.hasMatch() || !w)
        return;
    if (!Module1::isHost && m.captured(2) == QLatin1String("NextTurn"))
        ++turnsBegun[text.section(QLatin1Char('@'), 1, 1).toLongLong()];
    // A client is paid a merger's bonus by "PayOut", which names no company: the host's bonus
    // line, relayed just before it, does.
    if (!Module1::isHost && m.captured(2) == QLatin1String("PayOut") && !Module1::GameOver &&
        !Module1::ShowFinalScoreFlag)
        for (qsizetype i = w->GameLog.size() - 1; i >= 0; --i)
            if (w->GameLog[i].contains(QLatin1String(" for the merger of "))) {
                noteMergerBonus(w->GameLog[i]);
                break;
            }
    if (m.captured(2) == QLatin1String("TextOut")) {
        // On a client, member 1 is the host, and the turn the one it was last told of.
        int &n = logLinesBySeatAndTurn[{m.captured(1).toLongLong(), w->turnSerial}];
        mostLogLinesInATurn = std::max(mostLogLinesInATurn, ++n);
    } else if (!Module1::isHost && m.captured(2) == QLatin1String("DoMerger") && Module1::CurrentPlayer == 4) {
        // A tile of the local player's that joins three or more companies is asked for
        // two or more mergers on its square.
        static QMap<QString, int> bySquare;
        ++played.asked;
        if (++bySquare[text.section(QLatin1Char('@'), 1, 1)] == 2)
            ++played.multi;
    }
}

// The value after the option, or `fallback` when the option is not given.
QByteArray option(int argc, char **argv, const char *name, const QByteArray &fallback = {})
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], name) == 0)
            return i + 1 < argc ? QByteArray(argv[i + 1]) : QByteArray("1");
    return fallback;
}

// The machine's game window, the one its final score holds (hidden) included; the last of
// them when it has had two.
Window1 *lastGameWindow()
{
    Window1 *w = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *g = qobject_cast<Window1 *>(top))
            w = g;
    return w;
}

// The machine's state as text: the companies, then each seat that plays by identity.
QString stateText(const QString &prefix)
{
    using namespace Module1;
    Window1 *w = lastGameWindow();
    QStringList out;
    for (qint64 k = 1; k <= 10; ++k) {
        QList<qint64> squares = gCompanies[k]->mySquares;
        std::sort(squares.begin(), squares.end());
        QStringList s;
        for (qint64 q : squares)
            s << QString::number(q);
        out << prefix + QStringLiteral("company %1 active %2 stock %3 squares %4")
                            .arg(k)
                            .arg(int(gCompanies[k]->isActive))
                            .arg(gCompanies[k]->RemainingStock)
                            .arg(s.join(u','));
    }
    QStringList seats;
    for (qint64 s = 1; s <= 4; ++s) {
        const OtherPlayers &p = *gOtherPlayers[s];
        if (p.Type == 3)
            continue;
        QStringList held;
        for (qint64 k = 1; k <= 10; ++k)
            held << QString::number(s == 4 && w ? w->human->StockOwned[k] : p.StockOwned[k]);
        seats << prefix + QStringLiteral("seat %1 cash %2 shares %3")
                              .arg(p.UID)
                              .arg(s == 4 && w ? w->human->Cash : p.Cash)
                              .arg(held.join(u','));
    }
    seats.sort();
    return (out + seats).join(u'\n') + u'\n';
}


// Each rack as the game is called: the host's record of every remote seat's rack, or the
// local player's own rack on a client, by identity and in square order.
QString rackText()
{
    using namespace Module1;
    auto squares = [](QList<qint64> tiles) {
        tiles.removeAll(0);
        std::sort(tiles.begin(), tiles.end());
        QStringList s;
        for (qint64 q : tiles)
            s << QString::number(q);
        return s.join(u',');
    };
    QStringList out;
    if (isHost) {
        for (qint64 s = 1; s <= 3; ++s)
            if (gOtherPlayers[s]->Type == 2)
                out << QStringLiteral("rack seat %1 %2").arg(gOtherPlayers[s]->UID).arg(squares(gOtherPlayers[s]->myTiles));
    } else if (Window1 *w = Window1::current()) {
        out << QStringLiteral("rack own %1 %2").arg(gOtherPlayers[4]->UID).arg(squares(w->human->Tiles));
    }
    out.sort();
    return out.isEmpty() ? QString() : out.join(u'\n') + u'\n';
}

// A stream's counts and digests, where this build counts the lines of its streams.
template <class Main>
QString streamText(const Main &f, qint64 k)
{
    if constexpr (requires {
                      f.linesSent(k);
                      f.linesReceived(k);
                      f.linesHandled(k);
                      f.sentDigest(k);
                      f.handledDigest(k);
                  })
        return QStringLiteral("stream %1 sent %2 received %3 handled %4 sentdigest %5 handleddigest %6\n")
            .arg(k)
            .arg(f.linesSent(k))
            .arg(f.linesReceived(k))
            .arg(f.linesHandled(k))
            .arg(quint64(f.sentDigest(k)), 16, 16, QLatin1Char('0'))
            .arg(quint64(f.handledDigest(k)), 16, 16, QLatin1Char('0'));
    else
        return QStringLiteral("stream %1 uncounted\n").arg(k);
}

// Lines of member k received and not yet handled.
template <class Main>
qint64 unhandledLines(Main &f, qint64 k)
{
    if constexpr (requires { f.linesReceived(k) - f.linesHandled(k); })
        return f.linesReceived(k) - f.linesHandled(k);
    else
        return f.TCPSocket1(k).pendingLines();
}

// A figure that grows with every line member k receives.
template <class Main>
qint64 linesIn(Main &f, qint64 k)
{
    if constexpr (requires { f.linesReceived(k); })
        return f.linesReceived(k);
    else
        return f.TCPSocket1(k).pendingLines();
}

// Breaks member k's connection as `how` says (see the head of this file). False when it
// cannot (no connection, or a reset outside a private network namespace).
bool breakConnection(frmMain &f, qint64 k, const QByteArray &how)
{
    framework::LineSocket &line = f.TCPSocket1(k);
    QTcpSocket *sock = line.socket();
    if (!sock || sock->state() != QAbstractSocket::ConnectedState)
        return false;
    if (how == "close") {
        // Everything written so far goes first; from here on the loss is handled.
        line.Close();
        f.TCPSocket1_Error(k, 102);
        return true;
    }
    if (how == "abort" || how == "cut") {
        sock->flush();
        if (how == "cut") {
            // The first half of a line, as a break in the middle of a write leaves it.
            const QByteArray half = Module1::isHost ? "TextOut@The computer pla" : "TextOut@A pla";
            sock->write(half);
            sock->flush();
        }
        sock->abort();
        f.TCPSocket1_Error(k, 102);
        return true;
    }
    if (how.startsWith("reset")) {
        if (qgetenv("NET_MACHINE_NETNS") != "1")
            return false;
        // The client's socket runs from its own port to the seat's port; the host's the other way.
        const quint16 clientPort = Module1::isHost ? sock->peerPort() : sock->localPort();
        const quint16 hostPort = Module1::isHost ? sock->localPort() : sock->peerPort();
        const bool hostSide = how == "reset-host" || (how == "reset" && Module1::isHost);
        const quint16 from = hostSide ? hostPort : clientPort;
        const quint16 to = hostSide ? clientPort : hostPort;
        QProcess ss;
        ss.start(QStringLiteral("ss"),
                 {QStringLiteral("-K"), QStringLiteral("-t"), QStringLiteral("sport = :%1 and dport = :%2").arg(from).arg(to)});
        return ss.waitForFinished(20000) && ss.exitCode() == 0;
    }
    return false;
}

// What member k has received and not yet handled: its queued lines, what its socket has
// buffered, and what waits in the kernel's buffer (peeked, never read), each line ended by
// its carriage return.
QByteArray unreadBytes(frmMain &f, qint64 k)
{
    QByteArray out;
    for (const QString &line : f.TCPSocket1(k).queuedLines())
        out += line.toLatin1() + '\r';
    QTcpSocket *sock = f.TCPSocket1(k).socket();
    if (!sock || sock->socketDescriptor() < 0)
        return out;
    out += sock->peek(sock->bytesAvailable());
    QByteArray peeked(1 << 16, 0);
    const ssize_t n = ::recv(int(sock->socketDescriptor()), peeked.data(), size_t(peeked.size()), MSG_PEEK | MSG_DONTWAIT);
    if (n > 0)
        out += peeked.left(n);
    return out;
}

// Where a line beginning with `start` begins in the bytes, or -1.
qsizetype lineAt(const QByteArray &bytes, const QByteArray &start, qsizetype from = 0)
{
    if (from == 0 && bytes.startsWith(start))
        return 0;
    const qsizetype at = bytes.indexOf('\r' + start, std::max<qsizetype>(0, from - 1));
    return at < 0 ? -1 : at + 1;
}

// Holds the machine still (its event loop does not run, so nothing more is read) until
// `verdict` finds, in what member k has received and not handled, a reason to go on (any
// value but 0, which it returns); 0 after `ms` or when the connection is gone.
int holdUntilUnread(frmMain &f, qint64 k, int ms, const std::function<int(const QByteArray &)> &verdict)
{
    // What this machine wrote last must leave first: the other machines may be waiting for it.
    if (QTcpSocket *sock = f.TCPSocket1(k).socket())
        sock->flush();
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < ms) {
        const QByteArray bytes = unreadBytes(f, k);
        if (const int v = verdict(bytes))
            return v;
        QTcpSocket *sock = f.TCPSocket1(k).socket();
        if (!sock || sock->state() != QAbstractSocket::ConnectedState)
            return 0;
        // Bytes already there keep the socket readable: look again a little later.
        pollfd fd{int(sock->socketDescriptor()), POLLIN, 0};
        char one = 0;
        if (::recv(fd.fd, &one, 1, MSG_PEEK | MSG_DONTWAIT) > 0)
            ::poll(nullptr, 0, 5);
        else
            ::poll(&fd, 1, 20);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    // NET_MACHINE_SHOW=1 shows the machine's windows on the caller's display (its set-up window
    // too), to look at a game in real windows; otherwise nothing is shown.
    const bool show = qEnvironmentVariableIntValue("NET_MACHINE_SHOW") == 1;
    if (!show)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLORN_NO_AUDIO", "1");
    QTemporaryDir home;
    // NET_MACHINE_TRACE names a folder that keeps the machine's debug log (every line received).
    const QByteArray trace = qgetenv("NET_MACHINE_TRACE");
    const QString data = trace.isEmpty() ? home.path() : QString::fromLocal8Bit(trace) + QLatin1Char('/') +
                                                             QString::fromLocal8Bit(argv[1]) + QString::fromLocal8Bit(argv[3]);
    qputenv("XDG_DATA_HOME", (data + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (data + QStringLiteral("/config")).toLocal8Bit());
    QLoggingCategory::setFilterRules(
        QStringLiteral("tallorn.*=false\ntallorn.net.messages=true\ntallorn.net.received.debug=true"));
    defaultHandler = qInstallMessageHandler(networkLog);
    App::declareFileTypesAndMenus();
    App app(argc, argv);
    const bool host = qstrcmp(argv[1], "host") == 0;
    const quint16 base = quint16(QByteArray(argv[2]).toInt());
    const int seed = QByteArray(argv[3]).toInt();
    QString startup = QString::fromLocal8Bit(option(argc, argv, "--startup"));
    // A dealt game of the tests' (--deal), from a start-up file written for it.
    if (const QByteArray deal = option(argc, argv, "--deal"); !deal.isEmpty()) {
        using testsupport::endtoend::Deal;
        const Deal d = deal == "merger-by-host" ? Deal::MergerByHost
                       : deal == "merger-by-ann" ? Deal::MergerByAnn
                       : deal == "tie-by-ann"    ? Deal::TieByAnn
                                                 : Deal::Seeded;
        if (d == Deal::Seeded)
            return 2;
        startup = home.filePath(QStringLiteral("deal.tallss"));
        QFile out(startup);
        if (!out.open(QIODevice::WriteOnly) || out.write(startupfile::encode(testsupport::endtoend::dealSettings(d))) < 0)
            return 2;
    }
    const bool endAtFirstWait = !option(argc, argv, "--end-game-at-first-wait").isEmpty();
    const int tradeDelayMs = option(argc, argv, "--trade-delay", "0").toInt();
    tradingPlayer = !option(argc, argv, "--trade").isEmpty();
    const QString endAtSeatTile = QString::fromLatin1(option(argc, argv, "--end-game-at-seat-tile"));
    const bool endAtOwnMerger = !option(argc, argv, "--end-game-at-own-merger").isEmpty();
    const bool endTurnWhileHeld = !option(argc, argv, "--end-turn-while-held").isEmpty();
    const bool endInTradeRound = !option(argc, argv, "--end-game-in-trade-round").isEmpty();
    const bool holdStill = !option(argc, argv, "--hold-still").isEmpty();
    // The runner's word that every client has exited: the end of the host's standard input,
    // heard as the event loop wakes for it. What a runner may write before it means nothing.
    const bool stayForClients = host && !option(argc, argv, "--stay-for-clients").isEmpty();
    bool clientsExited = !stayForClients || ::fcntl(STDIN_FILENO, F_GETFD) == -1;
    std::function<void()> onClientsExited;
    if (!clientsExited) {
        auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(input, &QSocketNotifier::activated, [input, &clientsExited, &onClientsExited] {
            char chunk[512];
            const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN)))
                return;
            input->setEnabled(false);
            clientsExited = true;
            if (onClientsExited)
                onClientsExited();
        });
    }
    App::instance()->Event_Open();
    Module1::myINI->SetPreference(QStringLiteral("Game"), QStringLiteral("FirstRun"), QStringLiteral("Done"));
    framework::Random::seedAllGenerators(quint32(seed));
    Module1::WriteLogFlag = !trace.isEmpty();
    Module1::r = framework::makeRef<framework::Random>();

    using namespace Module1;
    frmMain &f = frmMain::get();
    frmMain::BasePort = base;
    if (const QByteArray v = option(argc, argv, "--network-version"); !v.isEmpty())
        f.NetworkVersion = v.toLongLong();
    if (!show)
        f.hide();
    // As Start leaves the window for a network game: the idle refresh stays away.
    f.BevelButton2->setEnabled(false);
    f.resetNetworkForStart();
    f.NetworkGameHadConnection = false;
    for (qint64 s = 1; s <= 4; ++s)
        for (qint64 k = 1; k <= 10; ++k)
            gOtherPlayers[s]->StockOwned[k] = 0;
    int turns = 0;
    int maxTurns = 1000;
    if (host) {
        maxTurns = QByteArray(argv[4]).toInt();
        f.isJoin = false;
        GameType = 2;
        isHost = true;
        NumberOfPlayers = 4;
        gOtherPlayers[1]->Type = 2;
        gOtherPlayers[2]->Type = 2;
        gOtherPlayers[3]->Type = 1;
        gOtherPlayers[3]->Name = QStringLiteral("Computer #3");
        const bool threeRemote = !option(argc, argv, "--three-remote").isEmpty();
        const bool oneRemote = !option(argc, argv, "--one-remote").isEmpty();
        if (oneRemote) {
            gOtherPlayers[2]->Type = 1;
            gOtherPlayers[2]->Name = QStringLiteral("Computer #2");
        }
        if (threeRemote) {
            gOtherPlayers[3]->Type = 2;
            gOtherPlayers[3]->Name.clear();
        }
        if (!option(argc, argv, "--no-computer").isEmpty()) {
            NumberOfPlayers = 3;
            gOtherPlayers[3]->Type = 3;
            gOtherPlayers[3]->Name = QStringLiteral("Not Playing");
        }
        gOtherPlayers[4]->Name = QStringLiteral("Hostess");
        for (qint64 s = 1; s <= 4; ++s) {
            gOtherPlayers[s]->UID = 0;
            gOtherPlayers[s]->UID = DrawSeatUID(*r);
        }
        if (!startup.isEmpty()) {
            f.OpenGameStartupPositions(startup);
            if (gSavedFirstPlayer < 0)
                return 4;
            gSavedIsSavedStartupGame = true;
        }
        gZoningLimit = f.Slider4->value();
        BoardColumnCount = f.Slider5->value();
        if (!f.ListenForSeat(1) || (!oneRemote && !f.ListenForSeat(2)) || (threeRemote && !f.ListenForSeat(3)))
            return 3;
        std::printf("listening\n");
        std::fflush(stdout);
        f.Timer3->start();
        if (option(argc, argv, "--start-after").isEmpty())
            f.awaitSeats();
    } else {
        if (argc < 6)
            return 2;
        f.isJoin = true;
        GameType = 2;
        isHost = false;
        f.PortTry = base + (QByteArray(argv[4]).toInt() - 2000);
        f.EditField2->setText(hostAddress());
        for (qint64 s = 1; s <= 3; ++s) {
            gOtherPlayers[s]->Type = 2;
            gOtherPlayers[s]->UID = 0;
        }
        gOtherPlayers[4]->UID = 0;
        gOtherPlayers[4]->Name = QString::fromLocal8Bit(argv[5]);
        f.Timer3->start();
    }
    // A client's join begins as the Join page's Start does: the first attempt at once.
    const QString holdFile = QString::fromLocal8Bit(option(argc, argv, "--hold-until"));
    const QString returnHoldFile = QString::fromLocal8Bit(option(argc, argv, "--hold-return-until"));
    bool joinBegun = false;
    auto beginJoin = [&] {
        joinBegun = true;
        f.Timer2_Action();
        f.Timer2->start();
    };

    // Dialogs are answered by a timer of their own: the one that plays may be waiting in
    // the very dialog its click opened.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [tradeDelayMs] { answerModal(tradeDelayMs); });
    answerer.start(5);
    QuestionWatch questionWatch;
    app.installEventFilter(&questionWatch);
    // A host's later End Game (--end-game-again), in the place of its first: pressed from a
    // timer of its own, so each press comes from the event loop as a person's would, never
    // from inside a handler of the game; a press the question holds (its box runs a loop of
    // its own) sets the next one going only once it has returned.
    const int endGameAgainMs = host ? option(argc, argv, "--end-game-again", "0").toInt() : 0;
    answerWait = option(argc, argv, "--answer", "now") == "wait";
    QTimer againTimer;
    againTimer.setSingleShot(true);
    againTimer.setTimerType(Qt::PreciseTimer);
    EndGamePlace againPlace = EndGamePlace::Other;
    int againPresses = 0;
    if (endGameAgainMs > 0) {
        onFirstEndGame = [&](EndGamePlace where) {
            if (where == EndGamePlace::Other)
                return;
            againPlace = where;
            againTimer.start(endGameAgainMs);
        };
        QObject::connect(&againTimer, &QTimer::timeout, [&] {
            Window1 *w = Window1::current();
            if (!w || Module1::GameOver || answeredWait)
                return;
            // A person reaches neither the menu nor the window through a modal window in front.
            if (QApplication::activeModalWidget()) {
                againTimer.start(20);
                return;
            }
            const int n = ++againPresses;
            if (againPlace == EndGamePlace::Menu) {
                // The game window is hidden while a lost-connection window stands in its place.
                QAction *item = w->mnuEndGame();
                const bool on = w->isVisible() && item->isEnabled();
                std::printf(on                 ? "end game again %d\n"
                            : !w->isVisible() ? "end game again %d: game window hidden\n"
                                              : "end game again %d: item off\n",
                            n);
                std::fflush(stdout);
                if (on)
                    item->trigger();
            } else if (frmClientDropped *d = frmClientDropped::current()) {
                const bool on = d->PushButton1->isEnabled();
                std::printf(on ? "end game again %d\n" : "end game again %d: button off\n", n);
                std::fflush(stdout);
                if (on)
                    d->PushButton1->click();
            } else {
                std::printf("end game again %d: no window\n", n);
                std::fflush(stdout);
            }
            if (!Module1::GameOver && !answeredWait)
                againTimer.start(endGameAgainMs);
        });
    }
    // The event loop's lateness, every 100 ms.
    const QByteArray lagFile = option(argc, argv, "--lag-probe");
    QFile lagOut(QString::fromLocal8Bit(lagFile));
    QTimer lagProbe;
    QElapsedTimer lagClock;
    if (!lagFile.isEmpty() && lagOut.open(QIODevice::WriteOnly | QIODevice::Append)) {
        lagProbe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&lagProbe, &QTimer::timeout, [&] {
            const qint64 late = std::max<qint64>(0, lagClock.restart() - 100);
            lagOut.write(QByteArray::number(late) + '\n');
            lagOut.flush();
        });
        lagClock.start();
        lagProbe.start(100);
    }
    const int endGameAfter = option(argc, argv, "--end-game-after", "0").toInt();
    const bool endGameOnDrop = !option(argc, argv, "--end-game-on-drop").isEmpty();
    // A client's lost-host window and connection attempts once its game has begun.
    bool gameBegun = false;
    bool sawHostLost = false;
    int attemptsInGame = 0;
    if (!host)
        QObject::connect(f.TCPSocket1(1).socket(), &QAbstractSocket::stateChanged, [&](QAbstractSocket::SocketState st) {
            if (gameBegun && st == QAbstractSocket::ConnectingState)
                ++attemptsInGame;
        });
    QElapsedTimer sinceGameWindow;
    bool endGameAfterDone = false;
    // Calls that cross a move on the wire (see the head of this file).
    const qint64 endInTurnOf = option(argc, argv, "--end-game-in-turn-of", "0").toLongLong();
    const int endGameTurn = option(argc, argv, "--end-game-turn", "2").toInt();
    const int endIntoTurnMs = option(argc, argv, "--end-game-into-turn", "0").toInt();
    const QByteArray moveAfterCall = option(argc, argv, "--move-after-call");
    const int moveTurn = option(argc, argv, "--move-turn", "2").toInt();
    const QByteArray atMove = option(argc, argv, "--end-game-at-move");
    const QString moverName = QString::fromLatin1(atMove).section(u':', 0, 0);
    const QByteArray moverKind = QString::fromLatin1(atMove).section(u':', 1, 1).toLatin1();
    buyHoldMs = option(argc, argv, "--buy-hold", "0").toInt();
    const int endWhenHostGoneMs = option(argc, argv, "--end-game-when-host-gone", "0").toInt();
    bool movedAfterCall = false;
    holdingFile = QString::fromLocal8Bit(option(argc, argv, "--holding-file"));
    questionFile = QString::fromLocal8Bit(option(argc, argv, "--question-file"));
    answerWithLinesOf = host ? std::clamp(option(argc, argv, "--answer-with-lines-of", "0").toLongLong(), 0LL, 3LL) : 0;
    endHoldFile = QString::fromLocal8Bit(option(argc, argv, "--end-hold-on-file"));
    // A client's tile (--tile-hold) and tie dialog (--tie-hold) held, without a break.
    TurnHold tileHold{option(argc, argv, "--tile-hold", "0").toInt(), option(argc, argv, "--tile-hold-turn", "2").toInt()};
    tieHoldMs = option(argc, argv, "--tie-hold", "0").toInt();
    const QString endGameFile = QString::fromLocal8Bit(option(argc, argv, "--end-game-when-file"));
    // The host's count of the seat's turns (by the turn count each began at), and the moment
    // the latest began.
    int intoTurns = 0;
    qint64 intoTurnSerial = -1;
    QElapsedTimer intoTurnSince;
    bool endInTurnDone = false;
    QElapsedTimer hostGoneSince;

    // Breaks: a seat's connection lost by the host, or the client's own.
    const qint64 dropSeat = option(argc, argv, "--drop-seat", "0").toLongLong();
    const QByteArray dropWhen = option(argc, argv, "--drop-when");
    const QByteArray dropHow = option(argc, argv, "--drop-how", "close");
    const qint64 dropAlso = option(argc, argv, "--drop-also", "0").toLongLong();
    const int dropAgainMs = option(argc, argv, "--drop-again", "-1").toInt();
    const qint64 callWhenAway = option(argc, argv, "--call-when-away", "0").toLongLong();
    const QByteArray breakWhen = option(argc, argv, "--break-when");
    const QByteArray breakHow = option(argc, argv, "--break-how", "abort");
    const int breakAfterMs = option(argc, argv, "--break-after", "0").toInt();
    const int breakTurn = option(argc, argv, "--break-turn", "1").toInt();
    const int breakAgainMs = option(argc, argv, "--break-again", "-1").toInt();
    const QString breakFile = QString::fromLocal8Bit(option(argc, argv, "--break-on-file"));
    // From the first attempt to return after the latest break, to the host's taking it back.
    QElapsedTimer sinceReturnAttempt;
    const int awayMs = option(argc, argv, "--away-ms", "0").toInt();
    const int endTurnDelayMs = option(argc, argv, "--end-turn-delay", "0").toInt();
    // A client's End Turn held, without a break, in one turn only (--end-turn-hold).
    TurnHold endTurnHold{option(argc, argv, "--end-turn-hold", "0").toInt(),
                         option(argc, argv, "--end-turn-hold-turn", "2").toInt()};
    exitOnBox = !option(argc, argv, "--exit-on-box").isEmpty();
    // The box's own window may be the last one open: the machine ends only as it says.
    if (exitOnBox)
        QApplication::setQuitOnLastWindowClosed(false);
    // A random moment, the same for the same seed: within so many ms of the game window.
    QRandomGenerator moments(quint32(seed) * 7919u + 17u);
    const int randomWithin = std::max(1, option(argc, argv, host ? "--drop-within" : "--break-within", "20000").toInt());
    const int randomAt = 500 + int(moments.bounded(randomWithin));
    bool dropped = false;
    int droppedTimes = 0;
    // The dropped seat has been seen away: only then is its return reported.
    bool sawAway = false;
    bool backReported = false;
    bool alsoDropped = false;
    bool alsoBack = false;
    // Every break and return is printed; a break that cannot be made is printed too.
    auto dropSeatNow = [&](qint64 k) {
        if (k < 1 || k > 3 || GameOver)
            return;
        const bool done = breakConnection(f, k, dropHow);
        // A loss the host makes itself is handled at once; a reset's is noticed later.
        if (k == dropSeat && f.netSeat(k).away())
            sawAway = true;
        std::printf(done ? "dropped seat %lld how %s\n" : "drop of seat %lld failed how %s\n", k, dropHow.constData());
        std::fflush(stdout);
    };
    auto dropNow = [&] {
        if (dropped || dropSeat < 1 || dropSeat > 3)
            return;
        dropped = true;
        ++droppedTimes;
        dropSeatNow(dropSeat);
        if (dropAlso >= 1 && dropAlso <= 3)
            QTimer::singleShot(150, [&] {
                alsoDropped = true;
                dropSeatNow(dropAlso);
            });
    };
    // Connections as they come: the host's accepted sockets, the client's connections.
    std::array<QTcpSocket *, 4> seenSocket{};
    std::array<bool, 4> seenConnected{};
    std::array<bool, 4> seenNamed{};
    bool broke = false;
    bool brokeAgain = false;
    bool breakScheduled = false;
    QElapsedTimer sinceBreak;
    auto breakNowNoDelay = [&] {
        if (GameOver)
            return;
        broke = true;
        sinceBreak.start();
        const bool done = breakConnection(f, 1, breakHow);
        // The return is printed even when it comes before the next look (a reset's loss
        // comes later, from the socket).
        if (!f.TCPSocket1(1).IsConnected())
            seenConnected[1] = false;
        if (awayMs > 0)
            f.Timer2->stop();
        std::printf(done ? "broke %s\n" : "break failed %s\n", breakHow.constData());
        std::fflush(stdout);
    };
    auto breakNow = [&] {
        if (breakScheduled || host)
            return;
        breakScheduled = true;
        if (breakAfterMs > 0)
            QTimer::singleShot(breakAfterMs, breakNowNoDelay);
        else
            breakNowNoDelay();
    };
    if (!host && breakWhen == "trade")
        afterTradeDecision = [&] { breakNow(); };
    if (breakWhen == "trade-open" && !host)
        onTradeOpened = [&] { breakNow(); };
    if (breakWhen == "tie-open" && !host)
        onTieOpened = [&] {
            breakNow();
            return true;
        };
    bool ownTradeOpen = false;
    QElapsedTimer ownTradeSince;
    if (host && dropWhen == "own-trade") {
        onTradeOpened = [&] {
            ownTradeOpen = true;
            ownTradeSince.start();
        };
        afterTradeDecision = [&] { ownTradeOpen = false; };
    }
    // The seat's tile, seen as the host handles it.
    bool seatTileHandled = false;
    if (host && dropWhen == "tile") {
        static bool *flag = nullptr;
        static qint64 seatOfTile = 0;
        flag = &seatTileHandled;
        seatOfTile = dropSeat;
        static QtMessageHandler before = nullptr;
        before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (text.startsWith(QStringLiteral("From member %1 : PlaySquare@").arg(seatOfTile)))
                *flag = true;
            before(type, context, text);
        });
    }
    // Connections as they come: the host's accepted sockets, the client's connections.
    framework::LineSocket *hookedMember = nullptr;
    // After the call: which seats were away then, and which came back since.
    bool streamsAwaited = false;
    std::array<bool, 4> awayAtCall{};
    std::array<bool, 4> backAfterCall{};
    auto reportConnections = [&] {
        for (qint64 k = 1; k <= (host ? 3 : 1); ++k) {
            if (host && gOtherPlayers[k]->Type != 2)
                continue;
            QTcpSocket *sock = f.TCPSocket1(k).socket();
            const bool connected = sock && sock->state() == QAbstractSocket::ConnectedState;
            if (connected && (sock != seenSocket[size_t(k)] || !seenConnected[size_t(k)])) {
                if (host)
                    std::printf("seat %lld connected\n", k);
                else
                    std::printf("connected port %d\n", int(sock->peerPort()));
                if (host && streamsAwaited)
                    backAfterCall[size_t(k)] = true;
                std::fflush(stdout);
            }
            seenSocket[size_t(k)] = sock;
            seenConnected[size_t(k)] = connected;
            if (host && f.netSeat(k).named() && !seenNamed[size_t(k)]) {
                std::printf("seat %lld named\n", k);
                std::fflush(stdout);
            }
            seenNamed[size_t(k)] = host && f.netSeat(k).named();
            // A line of the dropped seat that arrives while the host's own Stock Trade dialog
            // holds the pump: the drop falls with it received and not handled.
            framework::LineSocket *member = &f.TCPSocket1(k);
            if (host && dropWhen == "own-trade" && k == dropSeat && member != hookedMember) {
                hookedMember = member;
                QObject::connect(member, &framework::LineSocket::lineReceived, member, [&] {
                    if ((ownTradeOpen || unhandledLines(f, dropSeat) >= 2) && !dropped && !GameOver &&
                        Window1::current()) {
                        std::printf("seat %lld lines unhandled %lld\n", dropSeat, unhandledLines(f, dropSeat));
                        dropNow();
                    }
                });
            }
        }
    };
    // A client away (after any loss) holds its return for --away-ms, and until the
    // --hold-until file exists.
    QElapsedTimer sinceAway;
    bool wasAway = false;
    auto returnHeld = [&] {
        return (awayMs > 0 && sinceAway.isValid() && sinceAway.elapsed() < awayMs) ||
               (!returnHoldFile.isEmpty() && !QFile::exists(returnHoldFile));
    };
    auto stayAway = [&] {
        if (!f.netJoin().away())
            return;
        if (!wasAway) {
            wasAway = true;
            sinceAway.start();
        }
        if (returnHeld())
            f.Timer2->stop();
    };
    if (!host && (awayMs > 0 || !returnHoldFile.isEmpty())) {
        QObject::connect(&f.TCPSocket1(1), &framework::LineSocket::errorOccurred, &f, stayAway);
        QObject::connect(&f.TCPSocket1(1), &framework::LineSocket::disconnected, &f, stayAway, Qt::QueuedConnection);
    }
    QString racksAtCall;
    int returnsReported = 0;

    // A client's join: how each attempt ended, and each seat it got.
    struct JoinAttempt {
        qint64 port = 0;
        bool open = false;
        bool connected = false;
        bool silent = false;
    };
    JoinAttempt attempt;
    bool joiningPrinted = false;
    QString seatSecretPrinted;
    const bool breakInHandshake = breakWhen == "handshake";
    bool handshakeBroken = false;
    const bool quitInLobby = !option(argc, argv, "--quit-in-lobby").isEmpty();
    QElapsedTimer seatedSince;
    boxSettleMs = option(argc, argv, "--box-settle", "0").toInt();
    if (!host) {
        framework::LineSocket &member = f.TCPSocket1(1);
        QObject::connect(member.socket(), &QAbstractSocket::stateChanged, &f, [&](QAbstractSocket::SocketState st) {
            if (st == QAbstractSocket::ConnectingState && !f.netJoin().away()) {
                if (!joiningPrinted) {
                    joiningPrinted = true;
                    std::printf("joining\n");
                    std::fflush(stdout);
                }
                attempt = JoinAttempt{f.PortTry, true, false, false};
            } else if (st == QAbstractSocket::ConnectingState) {
                if (broke && !sinceReturnAttempt.isValid())
                    sinceReturnAttempt.start();
                std::printf("return attempt\n");
                std::fflush(stdout);
            } else if (st == QAbstractSocket::ConnectedState) {
                attempt.connected = true;
            } else if (st == QAbstractSocket::UnconnectedState && attempt.open) {
                // Told after the answer's own report, which may come later in this same event.
                QTimer::singleShot(0, &f, [&, port = attempt.port] {
                    if (!attempt.open || attempt.port != port)
                        return;
                    attempt.open = false;
                    std::printf("attempt %lld %s\n", port - base,
                                attempt.silent ? "silent" : attempt.connected ? "closed" : "refused");
                    std::fflush(stdout);
                });
            }
        });
        QObject::connect(f.HandshakeTimer, &QTimer::timeout, &f, [&] { attempt.silent = true; });
        QObject::connect(&member, &framework::LineSocket::answerReceived, &f, [&](const QString &answer) {
            if (!attempt.open)
                return;
            attempt.open = false;
            std::printf("attempt %lld answered %s\n", attempt.port - base, qPrintable(answer.left(120)));
            std::fflush(stdout);
            if (breakInHandshake && !handshakeBroken && answer.startsWith(QLatin1String("Version@"))) {
                handshakeBroken = true;
                const bool done = breakConnection(f, 1, breakHow);
                std::printf(done ? "broke handshake %s\n" : "break failed handshake %s\n", breakHow.constData());
                std::fflush(stdout);
            }
        });
    }
    // The host's breaks before the game.
    auto dropInLobby = [&](qint64 k, const char *how) {
        dropped = true;
        droppedTimes = 1;
        const bool done = breakConnection(f, k, how);
        if (f.netSeat(k).state() != net::SeatState::Seated)
            sawAway = true;
        std::printf(done ? "dropped seat %lld how %s\n" : "drop of seat %lld failed how %s\n", k, how);
        std::fflush(stdout);
    };
    if (host && dropSeat >= 1 && dropSeat <= 3 && dropWhen == "secret-ack") {
        if (dropHow == "half-open") {
            onNetLog = [&](const QString &text) {
                if (dropped || !text.startsWith(QStringLiteral("Seat %1 : a new machine joined").arg(dropSeat)))
                    return;
                dropped = true;
                droppedTimes = 1;
                // Once the handshake is written: from then on nothing of the seat is read.
                QTimer::singleShot(0, &f, [&] {
                    if (QTcpSocket *sock = f.TCPSocket1(dropSeat).socket())
                        QObject::disconnect(sock, &QTcpSocket::readyRead, nullptr, nullptr);
                    std::printf("dropped seat %lld how half-open\n", dropSeat);
                    std::fflush(stdout);
                });
            };
        } else {
            QObject::connect(&f.TCPSocket1(dropSeat), &framework::LineSocket::lineReceived, &f, [&] {
                if (dropped || f.netSeat(dropSeat).state() != net::SeatState::Greeting)
                    return;
                for (const QString &line : f.TCPSocket1(dropSeat).queuedLines())
                    if (line.startsWith(QLatin1String("SecretAck@"))) {
                        dropInLobby(dropSeat, dropHow.constData());
                        return;
                    }
            });
        }
    }
    if (host && dropSeat >= 1 && dropSeat <= 3 && dropWhen == "other-name")
        for (qint64 j = 1; j <= 3; ++j) {
            if (j == dropSeat)
                continue;
            QObject::connect(&f.TCPSocket1(j), &framework::LineSocket::lineReceived, &f, [&, j] {
                const net::Seat &seat = f.netSeat(dropSeat);
                if (dropped || Window1::current() || seat.state() != net::SeatState::Seated || !seat.named())
                    return;
                for (const QString &line : f.TCPSocket1(j).queuedLines())
                    if (line.startsWith(QLatin1String("Name@"))) {
                        dropInLobby(dropSeat, dropHow.constData());
                        return;
                    }
            });
        }
    const bool cancelWhenAway = !option(argc, argv, "--cancel-when-away").isEmpty();
    bool cancelled = false;
    const QString startAfterFile = QString::fromLocal8Bit(option(argc, argv, "--start-after"));
    bool gateOpen = startAfterFile.isEmpty();
    // A client's End Game in the lobby, and what its player sees afterwards.
    const bool endGameInLobby = !option(argc, argv, "--end-game-in-lobby").isEmpty();
    const bool joinAgain = !option(argc, argv, "--join-again").isEmpty();
    bool lobbyEndChosen = false;
    // From the lobby's End Game until the next game window opens: no game of its own to report.
    bool lobbyEnded = false;
    // The game window that End Game closed. It is deleted only once the tick that chose End
    // Game has returned (its box was answered in a loop nested inside that tick), and until
    // then it is still the current one: never a new game.
    QPointer<Window1> leftWindow;
    if (endGameInLobby)
        QApplication::setQuitOnLastWindowClosed(false);
    auto afterLobbyEnd = [&] {
        bool setup = false;
        bool score = false;
        bool game = false;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            setup = setup || (qobject_cast<frmMain *>(top) && top->isVisible());
            score = score || (top->objectName() == QLatin1String("frmFinalScore") && top->isVisible());
            game = game || (qobject_cast<Window1 *>(top) && top->isVisible());
        }
        std::printf("boxes %d\nsetup window %d\nfinal score %d\ngame window %d\n", boxes, int(setup), int(score),
                    int(game || Window1::current()));
        std::fflush(stdout);
        if (!joinAgain) {
            QCoreApplication::exit(5);
            return;
        }
        // The Join page's Start, as the player presses it again.
        f.BevelButtonValue = 2;
        f.ShowFinalSize();
        f.EditField1->setText(QString::fromLocal8Bit(argv[5]));
        f.EditField2->setText(hostAddress());
        f.PushButton1->click();
        std::printf("joined again\n");
        std::fflush(stdout);
    };
    // Each tick, before the game: the client's join and the host's Cancel. True when the
    // client chose End Game: its game window has just been closed under the tick.
    auto lobbyTick = [&] {
        if (!host) {
            const net::Join &seat = f.netJoin();
            if (!joinBegun && QFile::exists(holdFile))
                beginJoin();
            if (seat.holdsSecret() && !seat.secret().isEmpty() && seat.secret() != seatSecretPrinted) {
                seatSecretPrinted = seat.secret();
                seatedSince.start();
                std::printf("got seat %lld\n", seat.ownPort() - base);
                std::fflush(stdout);
            }
            const bool away = seat.away();
            if (away && !wasAway)
                sinceAway.start();
            wasAway = away;
            if (away && (awayMs > 0 || !returnHoldFile.isEmpty())) {
                if (returnHeld())
                    f.Timer2->stop();
                else if (!f.Timer2->isActive() && !f.TCPSocket1(1).IsConnected())
                    f.Timer2->start(0);
            }
            if (quitInLobby && seat.state() == net::JoinState::Seated && f.netStage() == net::Stage::Lobby &&
                seatedSince.isValid() && seatedSince.elapsed() >= 500) {
                std::printf("quit in the lobby\n");
                std::fflush(stdout);
                QCoreApplication::exit(6);
            }
            if (endGameInLobby && !lobbyEndChosen && seat.state() == net::JoinState::Seated &&
                f.netStage() == net::Stage::Lobby && seatedSince.isValid() && seatedSince.elapsed() >= 500 &&
                Window1::current() && !QApplication::activeModalWidget()) {
                lobbyEndChosen = true;
                lobbyEnded = true;
                leftWindow = Window1::current();
                std::printf("end game chosen in the lobby\n");
                std::fflush(stdout);
                leftWindow->mnuEndGame()->trigger();
                QTimer::singleShot(boxSettleMs, &f, afterLobbyEnd);
                return true;
            }
            return false;
        }
        if (!gateOpen && QFile::exists(startAfterFile)) {
            gateOpen = true;
            f.awaitSeats();
        }
        if (dropped && f.netSeat(dropSeat).state() != net::SeatState::Seated)
            sawAway = true;
        if (cancelWhenAway && !cancelled && !Window1::current()) {
            qint64 away = 0;
            bool othersSeated = true;
            for (qint64 k = 1; k <= 3; ++k) {
                if (gOtherPlayers[k]->Type != 2)
                    continue;
                if (f.netSeat(k).away())
                    away = k;
                else
                    othersSeated = othersSeated && f.netSeat(k).state() == net::SeatState::Seated;
            }
            if (away > 0 && othersSeated) {
                cancelled = true;
                f.PushButton2->setEnabled(true);
                f.PushButton2->click();
                std::printf("cancelled with seat %lld away\n", away);
                std::fflush(stdout);
            }
        }
        if (cancelled) {
            // A cancelled seat's port listens on until its machine has been told (or its
            // time to listen has run out); the refusal it was told, and the "Cancelled" a
            // seat on the line was told, must have left before the program ends.
            bool listening = false;
            bool leaving = f.answersInFlight() > 0;
            for (qint64 k = 1; k <= 3; ++k) {
                listening = listening || f.netSeat(k).state() == net::SeatState::Cancelled;
                if (const QTcpSocket *sock = f.TCPSocket1(k).socket())
                    leaving = leaving || sock->state() == QAbstractSocket::ClosingState;
            }
            if (!listening && !leaving) {
                std::printf("cancel settled\n");
                std::fflush(stdout);
                cancelled = false;
                QCoreApplication::exit(0);
            }
        }
        return false;
    };

    // The host's End Game as a remote seat's tile on the given square arrives: from the
    // member's own signal, before the pump (kicked by the same signal) has taken the line.
    // Hooked from the start, on the members that serve the seats for the whole run.
    if (host && !endAtSeatTile.isEmpty()) {
        const QString tileLine = QStringLiteral("PlaySquare@%1@").arg(ANtoSquare(endAtSeatTile));
        for (qint64 k = 1; k <= 3; ++k)
            QObject::connect(&f.TCPSocket1(k), &framework::LineSocket::lineReceived, [&f, k, tileLine] {
                static bool chosen = false;
                Window1 *w = Window1::current();
                if (chosen || !w || Module1::GameOver || !f.TCPSocket1(k).queuedLines().contains(tileLine))
                    return;
                chosen = true;
                const qint64 waiting = f.TCPSocket1(k).pendingLines();
                noteEndGameChosen(EndGamePlace::Menu);
                w->mnuEndGame()->trigger();
                std::printf("end game chosen with %lld line(s) of seat %lld waiting, call held %d\n", waiting, k,
                            int(w->callHeld()));
                std::fflush(stdout);
            });
    }

    // A question whose answer waits for a seat's lines is answered as soon as one comes, from
    // the event loop's next pass (as a person's click would come), before the pump's next tick
    // has taken it: the seat's lines wait unhandled as the answer falls.
    if (answerWithLinesOf > 0)
        QObject::connect(&f.TCPSocket1(answerWithLinesOf), &framework::LineSocket::lineReceived, [] {
            QTimer::singleShot(0, [] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (box && box->objectName() == QLatin1String("questionMessageBox"))
                    answerQuestion(box);
            });
        });

    // Connected before any game window makes its own connection, so this runs first when
    // the loop is about to sleep and its timer goes before the held call's, which the game
    // window arms in the same emission: both fire in the next pass of due timers.
    QTimer endTurnNow;
    endTurnNow.setSingleShot(true);
    if (endTurnWhileHeld && !host) {
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
            Window1 *w = Window1::current();
            if (w && !GameOver && w->callHeld() && w->pipelineSettled() && w->PushButton2->isEnabled() &&
                !endTurnNow.isActive())
                endTurnNow.start(0);
        });
        QObject::connect(&endTurnNow, &QTimer::timeout, [&] {
            Window1 *w = Window1::current();
            if (!w || GameOver || !w->callHeld())
                return;
            if (w->PushButton2->isEnabled())
                w->PushButton2->click();
            std::printf("end turn with the call held\n");
            std::fflush(stdout);
            // The End Turn's lines leave now; then wait, without reading, until the host has
            // handed the turn back to this seat.
            const QByteArray until = "NextTurn@" + QByteArray::number(gOtherPlayers[4]->UID) + "\r";
            holdUntilUnread(f, 1, 30000, [&](const QByteArray &bytes) { return bytes.contains(until) ? 1 : 0; });
        });
    }

    // A move of this client's own turn (--move-after-call) made while a call of the game waits
    // unread: the host's "CallGame", or its word that it will call at the end of this turn.
    // The machine holds still from the moment the move is due until one has come.
    auto holdMoveForCall = [&](const char *move) {
        Window1 *w = Window1::current();
        if (host || movedAfterCall || !w || w->human->TurnCount < moveTurn)
            return;
        movedAfterCall = true;
        createHoldingFile();
        const int found = holdUntilUnread(f, 1, 30000, [](const QByteArray &bytes) {
            return lineAt(bytes, "CallGame@") >= 0 || lineAt(bytes, "TextOut@The game will be called at the end of ") >= 0
                       ? 1
                       : 0;
        });
        std::printf("%s with the call unread %d\n", move, found);
        std::fflush(stdout);
    };
    // A client's End Game while a move of another player (--end-game-at-move <name>:<kind>)
    // is on the wire. For a client that player's turn begins here a while before its move
    // (the host relays it): from the moment its turn has begun (its "NextTurn" handled, and for
    // an end of turn its tile too) the machine holds still until the move's line waits unread,
    // and chooses End Game before reading it. The computer's and the host's turns come right
    // after the turn before them, in a burst: for those the machine holds still from its own
    // End Turn until that player's turn has begun and its move come, all unread. A hold is let
    // go when something else comes first (this seat's own turn, a trade decision asked of it,
    // a call, the player's turn ending without the move), and tried again in a later turn.
    struct MoveWatch {
        qint64 triedSerial = -1;
        bool done = false;
    } watch;
    if (!host && !moverName.isEmpty())
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
            Window1 *w = Window1::current();
            if (watch.done || !w || GameOver || !w->firstPlayerKnown || QApplication::activeModalWidget() ||
                f.TCPSocket1(1).hasLine())
                return;
            qint64 mover = 0;
            for (qint64 s = 1; s <= 3 && mover == 0; ++s)
                if (gOtherPlayers[s]->Name.startsWith(moverName))
                    mover = s;
            if (mover == 0)
                return;
            const int turnsSeen = turnsBegun.value(gOtherPlayers[mover]->UID);
            const bool burst = moverName.startsWith(QLatin1String("Computer")) || moverName == QLatin1String("Hostess");
            bool armed = false;
            if (burst)
                armed = CurrentPlayer == 4 && w->human->CurrentPhase == 0 && turnsSeen + 1 >= endGameTurn;
            else
                armed = CurrentPlayer == mover && turnsSeen >= endGameTurn &&
                        (moverKind != "end-turn" || w->tileInPlay != 0);
            if (!armed || watch.triedSerial == w->turnSerial)
                return;
            watch.triedSerial = w->turnSerial;
            const QByteArray moverTurn = "NextTurn@" + QByteArray::number(gOtherPlayers[mover]->UID) + "\r";
            const QByteArray ownTurn = "NextTurn@" + QByteArray::number(gOtherPlayers[4]->UID) + "\r";
            const QByteArray target = moverKind == "buy" ? "StockBought@" : moverKind == "end-turn" ? "NextTurn@" : "PlaySquare@";
            const int verdict = holdUntilUnread(f, 1, 30000, [&](const QByteArray &bytes) {
                // The first of these lines from `from` on, or -1.
                auto first = [&](std::initializer_list<QByteArray> starts, qsizetype from) {
                    qsizetype best = -1;
                    for (const QByteArray &start : starts) {
                        const qsizetype at = lineAt(bytes, start, from);
                        if (at >= 0 && (best < 0 || at < best))
                            best = at;
                    }
                    return best;
                };
                qsizetype from = 0;
                if (burst) {
                    const qsizetype turn = bytes.indexOf(moverTurn);
                    const qsizetype stop = first({"DoMerger@", "CallGame@", ownTurn}, 0);
                    if (stop >= 0 && (turn < 0 || stop < turn))
                        return 2;
                    if (turn < 0)
                        return 0;
                    from = turn + 1;
                }
                const qsizetype at = lineAt(bytes, target, from);
                const qsizetype stop = moverKind == "end-turn" ? first({"DoMerger@", "CallGame@"}, from)
                                                               : first({"DoMerger@", "CallGame@", "NextTurn@"}, from);
                if (at >= 0 && (stop < 0 || at < stop))
                    return 1;
                return stop >= 0 ? 2 : 0;
            });
            if (verdict != 1)
                return;
            watch.done = true;
            noteEndGameChosen();
            w->mnuEndGame()->trigger();
            std::printf("end game chosen at %s's %s unread 1, call held %d\n", qPrintable(moverName),
                        moverKind.isEmpty() ? "tile" : moverKind.constData(), int(!GameOver));
            std::fflush(stdout);
        });

    QElapsedTimer tileLaidAt;
    QElapsedTimer stillSince;
    QTimer autopilot;
    bool reported = false;
    QPointer<Window1> hooked;
    bool endGameChosen = false;
    QString atCall;
    QObject::connect(&autopilot, &QTimer::timeout, [&] {
        reportConnections();
        // The lobby's End Game closes the game window under this tick: nothing more of the
        // tick may act on that window. The game window is read only after it.
        if (lobbyTick())
            return;
        Window1 *w = Window1::current();
        if (w && !GameOver)
            followFoundings();
        if (holdStill && w && !GameOver) {
            const bool waiting = host ? w->referee.awaitedSeat != 0 : w->callHeld();
            if (!waiting || QApplication::activeModalWidget()) {
                stillSince.invalidate();
            } else if (!stillSince.isValid()) {
                stillSince.start();
            } else if (stillSince.elapsed() >= 2000) {
                autopilot.stop();
                answerer.stop();
                lagProbe.stop();
                std::printf("holding still\n");
                std::fflush(stdout);
                return;
            }
        }
        // The host's End Game from the game menu into a remote seat's turn.
        if (host && endInTurnOf >= 1 && endInTurnOf <= 3 && !endInTurnDone && w && !GameOver) {
            if (CurrentPlayer == endInTurnOf && w->turnSerial != intoTurnSerial) {
                intoTurnSerial = w->turnSerial;
                ++intoTurns;
                intoTurnSince.start();
            }
            if (CurrentPlayer == endInTurnOf && intoTurns >= endGameTurn && intoTurnSince.elapsed() >= endIntoTurnMs &&
                (endGameFile.isEmpty() || QFile::exists(endGameFile)) && !QApplication::activeModalWidget()) {
                endInTurnDone = true;
                noteEndGameChosen(EndGamePlace::Menu);
                w->mnuEndGame()->trigger();
                std::printf("end game chosen into the turn of seat %lld, call held %d\n", endInTurnOf, int(!GameOver));
                std::fflush(stdout);
                return;
            }
        }
        // A client's End Game in its lost-host window, once that has been up a while.
        if (!host && endWhenHostGoneMs > 0 && w && !GameOver) {
            frmHostDropped *gone = frmHostDropped::current();
            if (!gone)
                hostGoneSince.invalidate();
            else if (!hostGoneSince.isValid())
                hostGoneSince.start();
            else if (hostGoneSince.elapsed() >= endWhenHostGoneMs) {
                noteEndGameChosen();
                std::printf("end game chosen in the lost-host window\n");
                std::fflush(stdout);
                gone->PushButton1->click();
                return;
            }
        }
        // The moments that are looked at every tick.
        if (host && w && !GameOver && !dropped) {
            if (dropWhen == "tile" && seatTileHandled)
                dropNow();
            if (dropWhen == "random" && sinceGameWindow.isValid() && sinceGameWindow.elapsed() >= randomAt)
                dropNow();
            if (dropWhen == "own-trade" && ownTradeOpen &&
                (unhandledLines(f, dropSeat) > 0 || ownTradeSince.elapsed() >= std::max(0, tradeDelayMs - 100))) {
                std::printf("seat %lld lines unhandled %lld\n", dropSeat, unhandledLines(f, dropSeat));
                dropNow();
            }
        }
        if (!host && w && !GameOver && !breakScheduled && !breakFile.isEmpty() && QFile::exists(breakFile))
            breakNow();
        if (!host && w && !GameOver && !breakScheduled && breakWhen == "random" && sinceGameWindow.isValid() &&
            sinceGameWindow.elapsed() >= randomAt)
            breakNow();
        // Each return is printed once it is taken back, never a connection the loss of which
        // is still to be noticed (a reset's).
        if (!host && clientReturns > returnsReported) {
            returnsReported = clientReturns;
            if (broke) {
                if (sinceReturnAttempt.isValid())
                    std::printf("returned in %lld ms\n", sinceReturnAttempt.elapsed());
                sinceReturnAttempt.invalidate();
                std::printf("back\n");
                std::fflush(stdout);
                if (breakAgainMs >= 0 && !brokeAgain) {
                    brokeAgain = true;
                    QTimer::singleShot(breakAgainMs, [&] { breakNowNoDelay(); });
                }
            }
        }
        // A trading player buys at the first moment Buy Stock lights, once a turn: after a
        // merging tile that is when its mergers have run.
        static qint64 boughtInTurn = -1;
        if (tradingPlayer && w && !GameOver) {
            if (frmBuyStock *buy = frmBuyStock::current()) {
                if (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == buy)
                    buyThroughTheDialog(buy, seed);
                return;
            }
            if (w->btnBuyStcok->isEnabled() && boughtInTurn != w->human->TurnCount &&
                !QApplication::activeModalWidget()) {
                boughtInTurn = w->human->TurnCount;
                if (moveAfterCall == "buy" && !movedAfterCall && w->human->TurnCount >= moveTurn) {
                    // The purchase is made at once, in the same hold: the dialog opens without
                    // waiting and the shares are bought before anything more is read.
                    holdMoveForCall("bought");
                    w->btnBuyStcok->click();
                    if (frmBuyStock *buy = frmBuyStock::current())
                        buyThroughTheDialog(buy, seed);
                    return;
                }
                w->btnBuyStcok->click();
                return;
            }
        }
        if (QApplication::activeModalWidget())
            return;
        bool anyGame = false;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<Window1 *>(top))
                anyGame = true;
        // The state as the game is called, before each machine's own final scoring: that
        // sells only the local player's shares into its cash, so the seats' records part
        // afterwards by design.
        if (w)
            gameBegun = true;
        if (gameBegun && frmHostDropped::current())
            sawHostLost = true;
        // Each game window of the program (one that joins again has a second).
        if (w && w != hooked && w != leftWindow) {
            hooked = w;
            lobbyEnded = false;
            sinceGameWindow.start();
            std::printf("game started\n");
            std::fflush(stdout);
            QObject::connect(w->EditField2, &QPlainTextEdit::textChanged, w,
                             [w, &atCall, &racksAtCall, &dropWhen, &dropNow, &breakWhen, &breakNow] {
                // The host's bonus lines of a merger, written as it pays them.
                if (Module1::isHost && !GameOver && w->GameLog.size() > 0)
                    noteMergerBonus(w->GameLog.last());
                if (!GameOver)
                    followFoundings();
                if (atCall.isEmpty() && w->GameLog.size() > 0 &&
                    w->GameLog.last().startsWith(QLatin1String("The game has been called."))) {
                    atCall = stateText(QStringLiteral("called "));
                    racksAtCall = rackText();
                    copyToNetLog(QStringLiteral("driver: the game is called"));
                    if (endGameChosenAt.isValid()) {
                        std::printf("call wait %lld ms\n", endGameChosenAt.elapsed());
                        std::fflush(stdout);
                    }
                }
                // Inside the computer's turn, which runs whole in one go (on the host; a
                // client sees it as a burst of the host's lines).
                if (!GameOver && w->GameLog.size() > 0 && w->GameLog.last().contains(gOtherPlayers[3]->Name)) {
                    if (dropWhen == "computer-turn")
                        dropNow();
                    if (breakWhen == "computer-turn")
                        breakNow();
                }
            });
        }
        if (dropAlso >= 1 && dropAlso <= 3 && alsoDropped && !alsoBack && !f.netSeat(dropAlso).away() &&
            f.TCPSocket1(dropAlso).IsConnected()) {
            alsoBack = true;
            std::printf("seat %lld back\n", dropAlso);
            std::fflush(stdout);
        }
        if (dropped && (sawAway || seatReturns[size_t(dropSeat)] > 0) && !backReported &&
            f.netSeat(dropSeat).state() == net::SeatState::Seated && f.TCPSocket1(dropSeat).IsConnected()) {
            backReported = true;
            std::printf("seat %lld back\n", dropSeat);
            std::fflush(stdout);
            if (dropAgainMs >= 0 && droppedTimes == 1) {
                ++droppedTimes;
                QTimer::singleShot(dropAgainMs, [&] { dropSeatNow(dropSeat); });
            }
        }
        if (dropWhen == "trade-wait" && w && !GameOver && w->referee.awaitedSeat == dropSeat)
            dropNow();
        if (dropWhen == "trade-wait-other" && w && !GameOver && w->referee.awaitedSeat != 0 &&
            w->referee.awaitedSeat != dropSeat)
            dropNow();
        if (endGameOnDrop && !endGameAfterDone && w && !GameOver && frmClientDropped::current()) {
            endGameAfterDone = true;
            noteEndGameChosen(EndGamePlace::DropWindow);
            std::printf("end game chosen\n");
            std::fflush(stdout);
            frmClientDropped::current()->PushButton1->click();
            return;
        }
        if (endGameAfter > 0 && !endGameAfterDone && w && !GameOver && sinceGameWindow.elapsed() >= endGameAfter * 1000) {
            endGameAfterDone = true;
            frmClientDropped *d = frmClientDropped::current();
            noteEndGameChosen(d ? EndGamePlace::DropWindow : EndGamePlace::Menu);
            std::printf("end game chosen\n");
            std::fflush(stdout);
            if (d)
                d->PushButton1->click();
            else
                w->mnuEndGame()->trigger();
            return;
        }
        // A machine that ends on its box reports only that (its game never began).
        if (exitOnBox && boxes > 0)
            return;
        if (anyGame && GameOver && !reported && !lobbyEnded) {
            reported = true;
            if (!host) {
                bool scoreUp = false;
                for (QWidget *top : QApplication::topLevelWidgets())
                    scoreUp = scoreUp || (top->objectName() == QLatin1String("frmFinalScore") && top->isVisible());
                std::printf("host lost window %d\nreconnection attempts %d\nreconnection due %d\nfinal score %d\n",
                            int(sawHostLost || frmHostDropped::current()), attemptsInGame, int(f.Timer2->isActive()),
                            int(scoreUp));
                std::printf("most log lines from the host in a turn %d\n", mostLogLinesInATurn);
            }
            if (host) {
                std::printf("most log lines of a seat in a turn %d\n", mostLogLinesInATurn);
                std::printf("pool empty %d\n", int(UsedTiles.size() >= 8 * BoardColumnCount));
                std::printf("tiles drawn %lld\n", qint64(UsedTiles.size()));
            }
            Window1 *game = lastGameWindow();
            if (tradingPlayer) {
                if (game)
                    played.discards = int(game->GameLog.filter(gOtherPlayers[4]->Name +
                                                               QStringLiteral(" discards the unusable property: "))
                                              .size());
                std::printf("played mergers %d ties %d multi %d bought %d sold %d traded %d discards %d\n",
                            played.asked, played.ties, played.multi, played.bought, played.sold, played.traded,
                            played.discards);
            }
            std::printf("%s%s%s", qPrintable(atCall), qPrintable(racksAtCall), qPrintable(stateText(QString())));
            if (game)
                for (const QString &line : game->GameLog)
                    if (line.startsWith(QLatin1String("The game ")))
                        std::printf("log: %s\n", qPrintable(line));
            if (game) {
                bool givenUp = false;
                for (const QString &line : game->GameLog) {
                    if (line.startsWith(QLatin1String("The game has been called.")))
                        break;
                    if (givenUp)
                        std::printf("after given up: %s\n", qPrintable(line));
                    else
                        givenUp = line.startsWith(QLatin1String("The game is called without "));
                }
            }
            for (qint64 k : mergerBonusPaid)
                std::printf("merger bonus company %lld\n", k);
            if (host)
                std::printf("lost-connection windows shown %d\n", dropWindowsShown);
            std::fflush(stdout);
            // The streams are counted once nothing more comes: a client once it has handled
            // every line and the host has been quiet a moment, the host once every client has
            // gone (so each client's last line is in) and their lines are handled.
            auto *settle = new QTimer(&app);
            // Owned by the timer's connection, so freed with the application.
            struct Settling {
                QElapsedTimer since, quiet;
                qint64 lastReceived = -1;
            };
            auto state = std::make_shared<Settling>();
            streamsAwaited = true;
            for (qint64 k = 1; k <= 3; ++k)
                awayAtCall[size_t(k)] = f.netSeat(k).away();
            QObject::connect(settle, &QTimer::timeout, [&f, &awayAtCall, &backAfterCall, host, settle, state,
                                                        stayForClients] {
                bool queued = false;
                bool connected = false;
                bool awaited = false;
                qint64 received = 0;
                for (qint64 k = 1; k <= (host ? 3 : 1); ++k) {
                    if (host && gOtherPlayers[k]->Type != 2)
                        continue;
                    queued = queued || f.TCPSocket1(k).hasLine();
                    connected = connected || f.TCPSocket1(k).IsConnected();
                    // A seat away at the call may still return for the final score, unless
                    // the runner has said that every client has exited.
                    awaited = awaited || (!stayForClients && awayAtCall[size_t(k)] && !backAfterCall[size_t(k)]);
                    if (QTcpSocket *sock = f.TCPSocket1(k).socket())
                        received += sock->bytesAvailable();
                    received += linesIn(f, k);
                }
                if (received != state->lastReceived) {
                    state->lastReceived = received;
                    state->quiet.restart();
                }
                const bool settled = host ? !connected && !queued && !awaited : !queued && state->quiet.elapsed() >= 300;
                if (!settled && state->since.elapsed() < (awaited ? 90000 : 20000))
                    return;
                settle->stop();
                for (qint64 k = 1; k <= (host ? 3 : 1); ++k)
                    if (!host || gOtherPlayers[k]->Type == 2)
                        std::printf("%s", qPrintable(streamText(f, k)));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
            // Its times count from its start: once the runner has said that every client
            // has exited, when the host stays for them.
            auto beginSettle = [settle, state] {
                state->since.start();
                state->quiet.start();
                settle->start(20);
            };
            if (clientsExited) {
                beginSettle();
            } else {
                onClientsExited = beginSettle;
                std::printf("staying until the clients have exited\n");
                std::fflush(stdout);
            }
            return;
        }
        if (endAtFirstWait && !endGameChosen && w && !GameOver && w->referee.awaitedSeat != 0 &&
            (endGameFile.isEmpty() || QFile::exists(endGameFile))) {
            endGameChosen = true;
            noteEndGameChosen(EndGamePlace::Menu);
            w->mnuEndGame()->trigger();
            std::printf("end game chosen while seat %lld decides, %lld merger(s) queued, call held %d\n",
                        w->referee.awaitedSeat, qint64(w->Mergers.size()), int(w->callHeld()));
            std::fflush(stdout);
            return;
        }
        static bool chosenInTradeRound = false;
        if (endInTradeRound && !chosenInTradeRound && w && !GameOver && StopPlay) {
            chosenInTradeRound = true;
            noteEndGameChosen(EndGamePlace::Menu);
            w->mnuEndGame()->trigger();
            std::printf("end game chosen in a trade round, call held %d\n", int(w->callHeld()));
            std::fflush(stdout);
            return;
        }
        if (!w || GameOver || CurrentPlayer != 4 || StopPlay || NetThreadIsUp != 0 || !netFlag || !w->Mergers.isEmpty())
            return;
        if (!isHost && !w->firstPlayerKnown)
            return;
        // The host's End Turn leaves seat 4 current until Timer1 advances the turn: no tile
        // of the next turn is laid before that.
        if (isHost && w->Timer1->isActive())
            return;
        if (w->human->CurrentPhase == 1) {
            if (host && turns >= 1 && callWhenAway >= 1 && callWhenAway <= 3 && f.netSeat(callWhenAway).away()) {
                std::printf("calling with seat away 1\n");
                std::fflush(stdout);
                w->CallGame(false);
                return;
            }
            if (host && turns >= maxTurns) {
                if (dropWhen == "call" && !dropped) {
                    // A loss handled at once (close, abort) is called on at once: the seat
                    // would be back within a moment. A reset's loss comes from the socket.
                    dropNow();
                    if (!f.netSeat(dropSeat).away())
                        return;
                }
                // The call waits (a while) for the seat to be away.
                static QElapsedTimer waitingForAway;
                const qint64 away = dropWhen == "call" ? dropSeat : callWhenAway;
                if (away >= 1 && away <= 3 && !f.netSeat(away).away()) {
                    if (!waitingForAway.isValid())
                        waitingForAway.start();
                    if (waitingForAway.elapsed() < 60000)
                        return;
                }
                std::printf("calling with seat away %d\n", int(away >= 1 && away <= 3 && f.netSeat(away).away()));
                std::fflush(stdout);
                w->CallGame(false);
                return;
            }
            // The tile of the seat's --tile-hold-turn waits, the event loop running (lines read,
            // a lost connection seen), until the hold is over or the game here is.
            if (!host && tileHold.holds(w->human->TurnCount, "tile"))
                return;
            for (qint64 i = 0; i < 6; ++i) {
                const QString label = w->StaticText7[size_t(i)]->text();
                if (label.isEmpty())
                    continue;
                const qint64 code = w->CheckValidPlay(ANtoSquare(label));
                if (code == 20 || code == 21)
                    continue;
                if (moveAfterCall == "tile")
                    holdMoveForCall("laid a tile");
                w->StaticText7_MouseUp(i, 1, 1);
                // The tile has asked the host for its mergers, none of which has come back.
                static bool chosenAtOwnMerger = false;
                if (endAtOwnMerger && !chosenAtOwnMerger && !GameOver && MergerWait::waiting(*w)) {
                    chosenAtOwnMerger = true;
                    noteEndGameChosen();
                    w->mnuEndGame()->trigger();
                    std::printf("end game chosen after the own tile asked for a merger, call held %d\n",
                                int(w->callHeld()));
                    std::fflush(stdout);
                }
                tileLaidAt.start();
                if (breakWhen == "tile" && w->human->TurnCount >= breakTurn)
                    breakNow();
                return;
            }
            // No playable tile: the turn goes straight to its end.
            w->human->CurrentPhase = 2;
            w->SetGetTileButton();
            return;
        }
        if (w->human->CurrentPhase == 2 && w->PushButton2->isEnabled()) {
            if (endTurnDelayMs > 0 && tileLaidAt.isValid() && tileLaidAt.elapsed() < endTurnDelayMs)
                return;
            // The End Turn of the seat's --end-turn-hold-turn waits, the event loop running.
            if (!host && endTurnHold.holds(w->human->TurnCount, "end of the turn"))
                return;
            tileLaidAt.invalidate();
            ++turns;
            if (moveAfterCall == "end-turn")
                holdMoveForCall("ended the turn");
            w->PushButton2->click();
            if (breakWhen == "turn-end" && w->human->TurnCount > breakTurn)
                breakNow();
        }
    });
    if (!host && (holdFile.isEmpty() || QFile::exists(holdFile)))
        beginJoin();
    autopilot.start(5);
    return QApplication::exec();
}
