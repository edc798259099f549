// The running game that the network fuzz targets feed: the application started offscreen,
// every dialog closed as soon as it shows, one game window reused from input to input and set
// to the same game in its middle before each, the starting state compared with the first
// input's, and the game's invariants checked after each input. Included by one driver per
// target; TALLORN_FUZZ_HOST says which side the program plays (1 host, 0 client).
//
// TALLORN_INVARIANTS checks the game's invariants after each input, once the merger queue
// has run empty, while the game is not over: "abort" (or "1") makes a broken one a finding,
// "report" prints each rule the first time it breaks and goes on.
#pragma once

#include "app/App.h"
#include "app/iniClass.h"
#include "flow/GameReset.h"
#include "framework/BevelButton.h"
#include "framework/Failure.h"
#include "framework/Guard.h"
#include "framework/LineFraming.h"
#include "framework/LineSocket.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "net/Seat.h"
#include "net/SeatListener.h"
#include "setup/frmMain.h"
#include "support/GameInvariants.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifndef TALLORN_FUZZ_HOST
#define TALLORN_FUZZ_HOST 1
#endif

namespace {

// Some window other than the game window has been shown since the last look: only then
// are the program's windows gone through (which visits every widget there is).
bool windowShown = true;

// Closes every dialog as soon as it shows, so a line that opens one returns at once, and
// notes every window that shows.
class DialogCloser : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *dialog = qobject_cast<QDialog *>(watched))
            QTimer::singleShot(0, dialog, [dialog] { dialog->done(0); });
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->isWindow())
            windowShown = true;
        return false;
    }
};

QPointer<Window1> game;
QList<QPointer<QTimer>> gameTimers;

// Deletes the dialogs, final-score windows and other windows a line opened, and every game
// window but the running one when that can no longer be reset (the game over, its window
// closed or a call held). A new game window is made where needed.
void ensureGameWindow()
{
    const bool reusable = game && game == Window1::current() && !game->finished() && !game->callHeld();
    if (reusable && !windowShown)
        return;
    QList<QPointer<QWidget>> windows;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        const QString name = top->objectName();
        if (name == QLatin1String("Window1") ? !reusable || top != game
                                             : qobject_cast<QDialog *>(top) || name == QLatin1String("frmFinalScore") ||
                                                   name == QLatin1String("AboutBox") ||
                                                   name.endsWith(QLatin1String("Dropped")))
            windows.append(top);
    }
    for (const QPointer<QWidget> &top : windows)
        if (top)
            top->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!reusable || !game) {
        game = Window1::create();
        gameTimers.clear();
        for (QTimer *t : game->findChildren<QTimer *>())
            gameTimers.append(t);
    }
    windowShown = false;
}

void own(qint64 k, std::initializer_list<qint64> squares)
{
    Company &c = *Module1::gCompanies[k];
    c.isActive = true;
    for (qint64 s : squares) {
        c.AddSquare(s);
        game->BuiltSquares.append(s);
        Module1::UsedTiles.append(s);
    }
}

// The settings and companies of a four-player network game as its start leaves them (lines
// may have moved the set-up window's sliders or seats while no game ran).
void startNetworkGameSettings(bool host)
{
    using namespace Module1;
    frmMain &f = frmMain::get();
    f.Slider4->setValue(10);
    f.Slider5->setValue(12);
    f.Slider6->setValue(6000);
    framework::Random::seedAllGenerators(777);
    BoardColumnCount = 12;
    gZoningLimit = 10;
    NumberOfPlayers = 4;
    GameType = 2;
    isHost = host;
    WriteLogFlag = false;
    CreateCompanies();
}

// Four fresh seats: the local player on seat 4, seats 1 to 3 of the given type (network
// players by default), each with an identity and a name of its own.
void makeNetworkSeats(qint64 otherType = 2)
{
    for (qint64 s = 1; s <= 4; ++s) {
        auto p = framework::makeRef<OtherPlayers>();
        p->Type = s == 4 ? 4 : otherType;
        p->UID = 100 + s;
        p->Name = QStringLiteral("Seat %1").arg(s);
        Module1::gOtherPlayers[s] = p;
    }
}

// A game in its middle: companies 2 (4A-6A) and 7 (8A-11A) either side of the laid tile
// 7A, company 5 (1C-2C); every seat with identities, cash and shares (the banks hold the
// rest); a rack of six for the local player and for the computer seat on the host.
[[maybe_unused]] void setUpGame()
{
    using namespace Module1;
    frmMain &f = frmMain::get();
    f.ReEnableForm();
    f.resetNetworkForStart();
    AboutBoxTab = 0;
    startNetworkGameSettings(TALLORN_FUZZ_HOST != 0);
    makeNetworkSeats();
    if (isHost)
        gOtherPlayers[2]->Type = 1;
    f.isJoin = !isHost;
    ensureGameWindow();
    // Nothing is shown: a visible window's lamps and buttons repaint themselves at once at
    // every change, which costs more than the lines themselves.
    game->hide();
    f.hide();
    for (const QPointer<QTimer> &t : gameTimers)
        if (t)
            t->stop();
    GameReset::resetGame(*game);

    own(2, {4, 5, 6});
    own(7, {8, 9, 10, 11});
    own(5, {25, 26});
    game->BuiltSquares.append(7);
    UsedTiles.append(7);
    for (qint64 t : {40, 41, 50, 60, 70, 80})
        game->addToRack(t);
    if (isHost)
        for (qint64 t : {30, 31, 32, 33, 34, 35}) {
            UsedTiles.append(t);
            gOtherPlayers[2]->AddTile(t);
        }
    game->human->StockOwned[2] = 3;
    game->human->StockOwned[7] = 2;
    gOtherPlayers[1]->StockOwned[2] = 4;
    gOtherPlayers[3]->StockOwned[7] = 5;
    gCompanies[2]->RemainingStock = 25 - 3 - 4;
    gCompanies[7]->RemainingStock = 25 - 2 - 5;
    CurrentPlayer = 1;
}

// A fixed secret for seat k (the dictionary holds it), so that an input can name it in a
// return; the game draws a random one for every machine it greets.
QString fuzzSecret(qint64 k)
{
    return QStringLiteral("00112233445566778899aabbccddeef%1").arg(k);
}

// Member k's streams as a game's handshake and play left them: `logged` lines written to the
// other machine (in the member's log) and `received` lines taken from it.
void fillStreams(qint64 k, qint64 logged, qint64 received)
{
    framework::LineSocket &s = frmMain::get().TCPSocket1(k);
    s.beginStreams();
    for (qint64 i = 0; i < logged; ++i)
        s.Write(QStringLiteral("TextOut@Line %1 of the game.@\r").arg(i + 1));
    for (qint64 i = 0; i < received; ++i)
        s.receiveLine(QStringLiteral("TextOut@Line %1 from the seat.@").arg(i + 1));
    s.clearPending();
}

// Seat k as far as its handshake took it: its secret, its streams (fillStreams), in the given
// state, its player named or not and earlier machines' secrets given away. A seat whose
// connection is lost holds its member, as a lost connection leaves it. No connection is made.
[[maybe_unused]] void giveSeat(qint64 k, net::SeatState state, qint64 logged, qint64 received, bool named = false,
              const QStringList &givenAway = {})
{
    net::Seat &seat = frmMain::get().netSeat(k);
    fillStreams(k, logged, received);
    seat.placeForTest(state, state == net::SeatState::Empty ? QString() : fuzzSecret(k), named, givenAway);
    if (state == net::SeatState::GreetingLost || seat.away() || state == net::SeatState::Cancelled)
        frmMain::get().TCPSocket1(k).hold();
}

// A client's join as far as its handshake on the given port took it, in the given state, with
// its streams (fillStreams on member 1); lost, it holds its member.
[[maybe_unused]] void giveJoin(net::JoinState state, qint64 logged, qint64 received, qint64 port)
{
    net::Join &join = frmMain::get().netJoin();
    fillStreams(1, logged, received);
    join.placeForTest(state, fuzzSecret(1), port);
    if (join.away())
        frmMain::get().TCPSocket1(1).hold();
}

// What an input starts from, handed to a sink piece by piece: equal for every input, or an
// earlier input leaked into this one. Each input compares numbers (texts by their hash); the
// readable form is written only when they differ.
// The game's program-wide globals that every input starts from alike.
template <typename Sink>
void describeGlobals(Sink &out)
{
    using namespace Module1;
    out.number("columns", BoardColumnCount);
    out.number("zoning", gZoningLimit);
    out.number("players", NumberOfPlayers);
    out.number("current", CurrentPlayer);
    out.number("net", NetThreadIsUp);
    out.number("stockBought", StockBought);
    out.number("flags", GameOver | netFlag << 1 | StopPlay << 2 | ShowFinalScoreFlag << 3 | HumanHoldStock << 4 |
                            gSavedIsSavedStartupGame << 5);
    out.text("renewal", UrbanRenewal);
    out.list("used", UsedTiles);
}

template <typename Sink>
void describeStartingState(Sink &out)
{
    using namespace Module1;
    describeGlobals(out);
    for (qint64 k = 1; k <= 10; ++k) {
        const Company &c = *gCompanies[k];
        out.number("company", k);
        out.number("active", c.isActive);
        out.number("bank", c.RemainingStock);
        out.number("oldSize", c.OldSize);
        out.number("floor", c.sizeFloor);
        out.list("squares", c.mySquares);
    }
    for (qint64 s = 1; s <= 4; ++s) {
        const OtherPlayers &p = *gOtherPlayers[s];
        out.number("seat", s);
        out.number("type", p.Type);
        out.number("uid", p.UID);
        out.number("cash", p.Cash);
        out.text("name", p.Name);
        out.list("stock", p.StockOwned);
        out.list("tiles", p.myTiles);
    }
    const cHuman &h = *game->human;
    out.number("humanCash", h.Cash);
    out.number("phase", h.CurrentPhase);
    out.number("humanTurns", h.TurnCount);
    out.number("allBad", h.AllTilesBad);
    out.list("humanStock", h.StockOwned);
    out.list("humanTiles", h.Tiles);
    out.list("built", game->BuiltSquares);
    out.text("mergers", game->Mergers.join(u'|'));
    out.text("desolve", game->Desolve);
    out.number("bought", game->StockBoughtThisTurn);
    out.number("turns", game->TurnCount);
    out.number("serial", game->turnSerial);
    const Referee::GameRecord &r = game->referee;
    out.number("tileTurn", r.tile.turn);
    out.number("tileSquare", r.tile.square);
    out.number("held", r.held.seat);
    out.number("boughtTurn", r.bought.turn);
    out.number("awaitedMerger", r.awaitedDead * 100 + r.awaitedKeep);
    out.number("drawAnswered", r.drawAnsweredTurn);
    out.number("refilledTurn", r.refilled.turn * 10 + r.refilled.seat);
    out.list("refilled", r.refilled.tiles);
    for (const Referee::TurnLogLines &t : r.textOut)
        out.number("textOut", t.turn * 1000 + t.lines);
    out.number("mergersAwaited", game->mergersAwaited);
    out.number("known", game->firstPlayerKnown);
    out.text("log", game->GameLog.join(u'|'));
    out.number("rackList", game->ListBox1->count());
    out.number("buttons", game->btnBuyStcok->isEnabled() | game->PushButton2->isEnabled() << 1 |
                              game->PushButton3->isEnabled() << 2);
    const frmMain &f = frmMain::get();
    out.number("awaited", r.awaitedSeat);
    out.number("named", f.netSeat(1).named() | f.netSeat(2).named() << 1 | f.netSeat(3).named() << 2);
    out.number("away", f.netSeat(1).away() | f.netSeat(2).away() << 1 | f.netSeat(3).away() << 2 |
                           f.netJoin().away() << 3);
    out.number("isJoin", f.isJoin);
    out.number("slider4", f.Slider4->value());
    out.number("slider5", f.Slider5->value());
    out.number("slider6", f.Slider6->value());
}

struct NumberSink {
    std::vector<qint64> values;
    void number(const char *, qint64 v) { values.push_back(v); }
    void text(const char *, const QString &t) { values.push_back(qint64(qHash(t))); }
    template <typename List>
    void list(const char *, const List &l)
    {
        values.push_back(qint64(l.size()));
        values.insert(values.end(), l.begin(), l.end());
    }
};

struct TextSink {
    QString out;
    void number(const char *name, qint64 v) { out += QLatin1String(name) + u'=' + QString::number(v) + u' '; }
    void text(const char *name, const QString &t) { out += QLatin1String(name) + QStringLiteral("=\"") + t + QStringLiteral("\" "); }
    template <typename List>
    void list(const char *name, const List &l)
    {
        out += QLatin1String(name) + u'=';
        for (qint64 v : l)
            out += QString::number(v) + u',';
        out += u' ';
    }
};

// Compares what `describe` (a generic callable taking a sink) hands over with what it handed
// over for the first input; each describer has its own first input.
template <typename Describe>
void compareWithFirst(Describe describe)
{
    static NumberSink first;
    static QString firstText;
    static bool haveFirst = false;
    static NumberSink now;
    if (!haveFirst) {
        describe(first);
        TextSink text;
        describe(text);
        firstText = text.out;
        haveFirst = true;
        return;
    }
    now.values.clear();
    describe(now);
    if (now.values == first.values)
        return;
    TextSink text;
    describe(text);
    std::fprintf(stderr, "An earlier input leaked into this one's starting state.\nfirst: %s\nnow:   %s\n",
                 qPrintable(firstText), qPrintable(text.out));
    std::abort();
}

[[maybe_unused]] void checkStartingState()
{
    compareWithFirst([](auto &out) { describeStartingState(out); });
}

// The game's globals as a new lobby finds them: a game window a lobby opened (the host's
// gate, a client's handshake) and its lines leave them changed, and only the next game
// window would set them again.
[[maybe_unused]] void resetLobbyGlobals()
{
    using namespace Module1;
    UsedTiles.clear();
    UrbanRenewal.clear();
    CoinFlipMessage.clear();
    CurrentPlayer = 1;
    NetThreadIsUp = 0;
    StockBought = 0;
    AboutBoxTab = 0;
    GameOver = false;
    netFlag = false;
    StopPlay = false;
    ShowFinalScoreFlag = false;
    HumanHoldStock = false;
    gSavedIsSavedStartupGame = false;
}

// What a lobby input starts from, on the host or on a joining client: the game's globals, the
// seats' players, the set-up window's controls, timers and network state, each seat, the join
// and each member, and the windows (none but the set-up window, hidden).
template <typename Sink>
void describeLobbyState(Sink &out)
{
    using namespace Module1;
    describeGlobals(out);
    out.number("gameType", GameType);
    out.number("host", isHost);
    for (qint64 k = 1; k <= 10; ++k) {
        out.number("active", gCompanies[k]->isActive);
        out.list("squares", gCompanies[k]->mySquares);
    }
    for (qint64 s = 1; s <= 4; ++s) {
        const OtherPlayers &p = *gOtherPlayers[s];
        out.number("seat", s);
        out.number("type", p.Type);
        out.number("uid", p.UID);
        out.text("name", p.Name);
        out.list("stock", p.StockOwned);
        out.list("tiles", p.myTiles);
    }
    frmMain &f = frmMain::get();
    out.number("isJoin", f.isJoin);
    out.number("portTry", f.PortTry);
    out.number("hadConnection", f.NetworkGameHadConnection);
    out.number("seatsAwaited", f.seatsAwaited);
    out.number("pump", f.pumpOn | (f.pumpTicksRunning << 1));
    out.number("buttons", f.PushButton1->isEnabled() | f.PushButton2->isEnabled() << 1 |
                              f.BevelButton2->isEnabled() << 2 | f.PagePanel1->isEnabled() << 3);
    out.number("mode", f.BevelButtonValue);
    out.number("noHost", !f.lblNoHost->isHidden());
    out.number("timers", f.Timer1->isActive() | f.Timer2->isActive() << 1 | f.Timer3->isActive() << 2 |
                             f.HandshakeTimer->isActive() << 3);
    out.number("slider4", f.Slider4->value());
    out.number("slider5", f.Slider5->value());
    out.number("slider6", f.Slider6->value());
    for (const QString &b : f.Buffer)
        out.text("buffer", b);
    const net::Join &join = f.netJoin();
    out.number("join", qint64(join.state()));
    out.text("joinSecret", join.secret());
    out.number("joinPort", join.ownPort());
    out.number("attempts", join.lastAttempts().size());
    out.number("hostAnswered", join.hostAnswered());
    for (qint64 k = 1; k <= 3; ++k) {
        const net::Seat &seat = f.netSeat(k);
        out.number("seatState", qint64(seat.state()));
        out.text("seatSecret", seat.secret());
        out.number("named", seat.named());
        out.number("givenAway", seat.givenAway().size());
        out.number("arrivals", seat.arrivals().size());
        out.number("listening", seat.listener() && seat.listener()->isListening());
        out.number("seatTimer", seat.timer()->isActive());
        out.number("nameTimer", seat.nameTimer()->isActive());
        const framework::LineSocket &m = f.TCPSocket1(k);
        out.number("streaming", m.streaming());
        out.number("sent", m.linesSent());
        out.number("received", m.linesReceived());
        out.number("handled", m.linesHandled());
        out.number("queued", m.queuedLines().size());
        out.number("connected", m.IsConnected());
    }
    out.number("gameWindow", Window1::current() != nullptr);
    qint64 windows = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        windows += top->isVisible();
    out.number("windowsShown", windows);
}

enum class InvariantMode { Off, Abort, Report };

InvariantMode invariantMode()
{
    const QByteArray v = qgetenv("TALLORN_INVARIANTS");
    if (v == "abort" || v == "1")
        return InvariantMode::Abort;
    if (v == "report")
        return InvariantMode::Report;
    return InvariantMode::Off;
}

void checkInvariants()
{
    static const InvariantMode mode = invariantMode();
    if (mode == InvariantMode::Off)
        return;
    Window1 *w = Window1::current();
    if (!w || w->finished() || Module1::GameOver)
        return;
    // The host is held to every rule once its pipeline has settled; a client once its
    // merger queue has run.
    const bool settled = TALLORN_FUZZ_HOST ? w->pipelineSettled()
                                           : w->Mergers.isEmpty() && Module1::NetThreadIsUp != 1 &&
                                                 Module1::NetThreadIsUp != 2;
    if (!settled)
        return;
    const QStringList broken = testsupport::brokenInvariants(
        *w, TALLORN_FUZZ_HOST ? testsupport::InvariantSide::Host : testsupport::InvariantSide::Client);
    if (broken.isEmpty())
        return;
    if (mode == InvariantMode::Abort) {
        std::fprintf(stderr, "Broken invariants:\n  %s\n", qPrintable(broken.join(QStringLiteral("\n  "))));
        std::abort();
    }
    static QSet<QString> reported;
    for (const QString &line : broken) {
        const QString rule = testsupport::invariantRule(line);
        if (reported.contains(rule))
            continue;
        reported.insert(rule);
        std::fprintf(stderr, "INVARIANT BROKEN (%s): %s\n", qPrintable(rule), qPrintable(line));
    }
}


// The application, its settings in a folder of their own, the dialog closer, and a failure
// reaching the error report made a finding.
void startFuzzApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLORN_NO_AUDIO", "1");
    // In memory where the system has it: a Start saves the settings (each with a flush to
    // disk), and the join target presses Start for every input.
    static QTemporaryDir home(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                  ? QStringLiteral("/dev/shm/tallorn-fuzz-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/tallorn-fuzz-XXXXXX"));
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    App::declareFileTypesAndMenus();
    // Kept for the whole run and never destroyed: its post routines would run after the
    // program's other statics are gone.
    static App *app = new App(*argc, *argv);
    App::instance()->Event_Open();
    Module1::myINI->SetPreference(QStringLiteral("Game"), QStringLiteral("FirstRun"), QStringLiteral("Done"));
    frmMain::get().hide();
    static DialogCloser closer;
    app->installEventFilter(&closer);
    // A failure reaching the report is a finding.
    framework::setUnhandledExceptionHandler([](framework::RuntimeException &) -> bool { std::abort(); });
}

} // namespace

// Frees wait in a smaller quarantine than the default 256 MB: a game window's lines free
// little at a time, and the default would have the memory grow for minutes before it
// settles. ASAN_OPTIONS set outside still wins.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=32";
}

// The system's font and event libraries keep caches for the whole run; they are not ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libdbus-1.so\n";
}
