// Whole seeded single-player games, the program started as main() starts it: the set-up
// window's Start is pressed, the local seat plays at once (the first playable rack tile, no
// purchase, End Turn), the computers play as they do for a player, and every modal window is
// answered when the event loop would sleep. Nothing is driven by a timer of our own: each step
// is taken when the loop is about to block, so what the wall clock shows beyond the CPU is the
// time the game itself spends waiting.
//
// Prints, per column count, the wait from End Turn to the local seat's next turn (median, p90,
// max over all turns), the wall and CPU time (getrusage) of the games, and at the end VmHWM
// (/proc/self/status).
//
//     build/bin/bench_whole_game [--games N] [--columns 12,24] [--seed S] [--sounds] [--movies]
//                          [--violations N]
//
//   --games       games per column count (default 5)
//   --columns     the column counts, in order (default 12,24)
//   --sounds      sounds on (default off); without an audio device they are only recorded
//   --movies      the coin flip plays to its end and closes itself (5 s) instead of being
//                 clicked away, so its movie plays whole
//   --violations  the safety-violation slider (default 0): above 0 the game has explosions
//
// The memory figure of a busy game: bench_whole_game --columns 24 --sounds --movies --violations 20
// The program runs offscreen unless QT_QPA_PLATFORM says otherwise, with a fresh HOME and
// XDG folders. Not a test: the figures depend on the machine and its load.
#include "app/App.h"
#include "app/MenuBar1.h"
#include "framework/BevelButton.h"
#include "framework/Random.h"
#include "framework/SoundStore.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "score/frmFinalScore.h"
#include "setup/frmMain.h"
#include "support/TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

QString statusField(const char *name)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return QString::fromLatin1(line.mid(qstrlen(name))).simplified();
    return {};
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

struct Options {
    int games = 5;
    QList<int> columns{12, 24};
    quint64 seed = 1;
    bool sounds = false;
    bool movies = false;
    int violations = 0;
};

// Takes one step whenever the event loop is about to sleep: the step is queued, so it runs in
// the loop (nested or not) that was about to block, never inside the dispatcher's signal.
class Driver : public QObject {
public:
    explicit Driver(Options o) : options(std::move(o)) {}

    void start()
    {
        // A game that waits for something this driver does not do: say what it waits in, and
        // end the game as a player would (End Game), so the run goes on.
        watchdog.setSingleShot(true);
        watchdog.setInterval(10000);
        connect(&watchdog, &QTimer::timeout, this, [this] { stalled(); });
        watchdog.start();
        // Only when there is something to do is a step queued; otherwise the loop sleeps as it
        // would for a player, so the wall clock shows the game's own waits and the CPU figure
        // holds none of ours.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (stepQueued)
                return;
            if (std::function<void()> action = due()) {
                stepQueued = true;
                watchdog.start();
                QMetaObject::invokeMethod(
                    this,
                    [this, action] {
                        stepQueued = false;
                        action();
                    },
                    Qt::QueuedConnection);
            }
        });
    }

private:
    Options options;
    bool stepQueued = false;
    int columnIndex = 0;
    int gamesPlayed = 0; // in this column count
    bool inGame = false;
    bool endTurnPressed = false;
    QElapsedTimer sinceEndTurn;
    std::vector<double> waits;
    QElapsedTimer wall;
    double cpuAtStart = 0;
    int localTurns = 0;
    QPointer<QWidget> lastCoinFlip;
    int heads = 0, tails = 0;
    QTimer watchdog;
    int stalls = 0;

    void stalled()
    {
        ++stalls;
        Window1 *w = Window1::current();
        QWidget *modal = QApplication::activeModalWidget();
        std::fprintf(stderr,
                     "bench_whole_game: nothing to do for 10 s: seat %lld, phase %lld, game over %d, modal %s, "
                     "End Turn %s, Timer1 %s, mergers %lld, NetThreadIsUp %lld; ending the game\n",
                     qlonglong(Module1::CurrentPlayer), w ? qlonglong(w->human->CurrentPhase) : -1LL,
                     int(Module1::GameOver), modal ? qPrintable(modal->objectName()) : "none",
                     w && w->PushButton2->isEnabled() ? "enabled" : "disabled",
                     w && w->Timer1->isActive() ? "active" : "idle", w ? qlonglong(w->Mergers.size()) : -1LL,
                     qlonglong(Module1::NetThreadIsUp));
        if (w && !Module1::GameOver)
            w->CallGame(false);
        watchdog.start();
    }

    // The step due now, or none while the game is busy or waiting on its own timers. Reads the
    // state only; the step itself runs from the event loop.
    std::function<void()> due()
    {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (modal->objectName() == QStringLiteral("frmCoinFlip")) {
                if (modal != lastCoinFlip) {
                    lastCoinFlip = modal;
                    // The local player's flip shows heads, a computer's tails.
                    ++(Module1::CoinFlipMessage.startsWith(QLatin1String("You"), Qt::CaseInsensitive) ? heads : tails);
                }
                if (options.movies)
                    return {}; // it closes itself once its movie has played
            }
            return [] { testsupport::answerGameModal([](int) { return 0; }); };
        }
        if (!inGame)
            return frmMain::exists() && frmMain::get().isVisible() ? std::function<void()>([this] { startGame(); })
                                                                     : nullptr;
        if (Module1::GameOver) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *score = qobject_cast<frmFinalScore *>(top); score && score->isVisible())
                    return [this, score = QPointer<frmFinalScore>(score)] { finishGame(score); };
            return {};
        }
        Window1 *w = Window1::current();
        if (!w || !w->Mergers.isEmpty() || Module1::NetThreadIsUp != 0 || Module1::CurrentPlayer != 4)
            return {};
        if (w->human->CurrentPhase == 1 && !w->Timer1->isActive()) {
            int tile = -1;
            for (int i = 0; i < w->ListBox1->count() && tile < 0; ++i) {
                const qint64 code = w->CheckValidPlay(Module1::ANtoSquare(w->ListBox1->item(i)->text()));
                if (code >= 1 && code <= 19)
                    tile = i;
            }
            // No tile can be laid: End Turn once the game offers it.
            if (tile < 0 && !endTurnPressed && !w->PushButton2->isEnabled())
                return {};
            return [this, w = QPointer<Window1>(w), tile] {
                if (!w)
                    return;
                if (endTurnPressed) {
                    waits.push_back(double(sinceEndTurn.nsecsElapsed()) / 1e6);
                    endTurnPressed = false;
                }
                if (tile >= 0)
                    QTest::mouseClick(w->StaticText7[size_t(tile)], Qt::LeftButton);
                else if (w->PushButton2->isEnabled())
                    endTurn(w);
            };
        }
        if (w->human->CurrentPhase == 2 && w->PushButton2->isEnabled())
            return [this, w = QPointer<Window1>(w)] {
                if (w)
                    endTurn(w);
            };
        return {};
    }

    void endTurn(Window1 *w)
    {
        if (++localTurns > 60) { // a game that will not end: the End Game menu item
            w->CallGame(false);
            return;
        }
        endTurnPressed = true;
        sinceEndTurn.start();
        QTest::mouseClick(w->PushButton2, Qt::LeftButton);
    }

    void startGame()
    {
        if (gamesPlayed == 0) {
            waits.clear();
            wall.start();
            cpuAtStart = cpuSeconds();
        }
        frmMain &setup = frmMain::get();
        setup.Slider2->setValue(options.violations);
        setup.Slider5->setValue(options.columns[columnIndex]);
        MenuBar1::get().mnuUseSounds->setChecked(options.sounds);
        framework::Random::seedAllGenerators(options.seed + quint64(columnIndex) * 1000 + quint64(gamesPlayed));
        inGame = true;
        endTurnPressed = false;
        localTurns = 0;
        QTest::mouseClick(setup.PushButton1, Qt::LeftButton);
    }

    // The final score window's Close ends the game and brings the set-up window back.
    void finishGame(frmFinalScore *score)
    {
        if (!score)
            return;
        inGame = false;
        endTurnPressed = false;
        score->PressCloseButton();
        if (++gamesPlayed == options.games)
            report();
    }

    void report()
    {
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        const double cpu = cpuSeconds() - cpuAtStart;
        std::printf("%d columns, %d games: wall %.2f s, CPU %.2f s (wall / CPU %.2f); End Turn -> next local "
                    "turn over %zu turns: median %.1f ms, p90 %.1f ms, max %.1f ms\n",
                    options.columns[columnIndex], options.games, seconds, cpu, cpu > 0 ? seconds / cpu : 0,
                    waits.size(), percentile(waits, 0.5), percentile(waits, 0.9),
                    waits.empty() ? 0 : *std::max_element(waits.begin(), waits.end()));
        std::fflush(stdout);
        gamesPlayed = 0;
        if (++columnIndex == options.columns.size()) {
            int booms = 0;
            for (const framework::PlayedSound &s : framework::playedSounds())
                booms += s.fileName == QStringLiteral("boom.wav");
            std::printf("VmHWM %s (VmRSS %s); sounds %s, explosions heard %d, coin flips %d heads and %d tails (%s)%s\n",
                        qPrintable(statusField("VmHWM:")), qPrintable(statusField("VmRSS:")),
                        options.sounds ? "on" : "off", booms, heads, tails,
                        options.movies ? "played whole" : "clicked away",
                        stalls ? qPrintable(QStringLiteral("; %1 games stalled (see stderr)").arg(stalls)) : "");
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, [] { qApp->exit(0); });
        }
    }
};

Options parse(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--games" && hasValue)
            o.games = std::max(1, QByteArray(argv[++i]).toInt());
        else if (a == "--columns" && hasValue) {
            o.columns.clear();
            for (const QByteArray &c : QByteArray(argv[++i]).split(','))
                o.columns.append(std::clamp(c.toInt(), 12, 24));
        } else if (a == "--seed" && hasValue)
            o.seed = QByteArray(argv[++i]).toULongLong();
        else if (a == "--violations" && hasValue)
            o.violations = std::clamp(QByteArray(argv[++i]).toInt(), 0, 20);
        else if (a == "--sounds")
            o.sounds = true;
        else if (a == "--movies")
            o.movies = true;
        else {
            std::fprintf(stderr, "bench_whole_game: unknown argument %s (see the top of bench/whole_game.cpp)\n", a.data());
            std::exit(2);
        }
    }
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = parse(argc, argv);
    QTemporaryDir home;
    for (const char *dir : {"/.config", "/.cache", "/.local/share/Tallorn", "/run"})
        QDir().mkpath(home.path() + QLatin1String(dir));
    QFile::setPermissions(home.path() + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                     QFileDevice::ExeOwner);
    QFile ini(home.path() + QStringLiteral("/.local/share/Tallorn/game.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Game]\rFirstRun=Done\r");
    ini.close();
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/run")).toLocal8Bit());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // As main() does.
    int qtArgc = 1;
    App::declareFileTypesAndMenus();
    App app(qtArgc, argv);
    app.queueStartUp();
    Driver driver(options);
    driver.start();
    return app.exec();
}
