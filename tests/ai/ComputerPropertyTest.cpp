// Whole seeded games through the real game window, its real timers and dialogs: the test
// plays the local seat through the window's controls, and after every computer turn checks
// what the turn may and may not have done. A failure names its seed; the same seed played
// twice gives the same game log.
//
// With TALLORN_GAME_LOGS set to a folder, every game also writes its whole log there, one
// file per game named by its configuration and seed (scripts/record-games), so two builds
// can be shown to play the same games.
#include "app/MenuBar1.h"
#include "app/iniClass.h"
#include "framework/BevelButton.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <random>

namespace {

// One game setup: the game level, the board's column count, the zoning limit, and the count of
// urban renewals given to the setup slider.
struct Config {
    qint64 level, columns, zoning, renewals;
};

// Lets googletest print a parameter in readable words in its messages.
void PrintTo(const Config &c, std::ostream *os)
{
    *os << "level " << c.level << ", " << c.columns << " columns, zoning limit " << c.zoning << ", " << c.renewals
        << " urban renewals";
}

// Plays one game and checks every computer turn. The test's own choices (which tile to
// lay, which company to found, when to call) come from a generator of its own, so they
// shift none of the game's draws.
class SeededGame : public QObject {
public:
    // `play` tells apart the games of one configuration and seed played more than once.
    SeededGame(Config config, quint64 seed, int play = 0)
        : config(config), seed(seed), playNumber(play), mine(seed * 7919 + 17)
    {
    }

    // Holds up to five entries before the play loop stops. Each entry is prefixed with the
    // computer-turn count at the moment it was found.
    QStringList failures;
    QStringList log;
    // Counts only the ticks that `afterTurnAdvance` judged as a computer seat's turn.
    int computerTurns = 0;
    // Set when such a turn ended with the game over, that is, when a computer called the game.
    bool computerCalled = false;

    void play()
    {
        QTemporaryDir dir;
        frmMain &setup = frmMain::get(); // made first: its opening marks no game as running
        // The generators are seeded before the game state is reset and the window is made. All of
        // the game's own draws therefore follow the seed from the start.
        framework::Random::seedAllGenerators(seed);
        testsupport::resetModule1(config.columns);
        Module1::GameLevel = config.level;
        Module1::gZoningLimit = config.zoning;
        Module1::myINI = framework::makeRef<iniClass>(dir.filePath(QStringLiteral("game.ini")));
        Module1::myINI->SetPreference(QStringLiteral("Game"), QStringLiteral("FirstRun"), QStringLiteral("Done"));
        setup.Slider1->setValue(int(config.renewals));
        setup.Slider2->setValue(0);
        setup.Slider3->setValue(0);
        setup.Slider4->setValue(int(config.zoning));
        setup.Slider5->setValue(int(config.columns));
        setup.Slider6->setValue(6000);
        MenuBar1::get().mnuUseSounds->setChecked(false);

        // Every 3 ms the answerer replies to whatever modal dialog is up. It runs whenever the
        // event loop turns, including inside `waitUntil`, so dialogs opened during computer turns
        // never block the game.
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, this, [this] { answerModal(); });
        answerer.start(3);

        w = Window1::create();
        // Each timer tick is seen twice. The event filter takes a snapshot before the timer
        // handles its event, and the timeout connections check the result once the tick has fired.
        w->Timer1->installEventFilter(this);
        w->Timer2->installEventFilter(this);
        QObject::connect(w->Timer1, &QTimer::timeout, this, [this] { afterTurnAdvance(); });
        QObject::connect(w->Timer2, &QTimer::timeout, this, [this] { afterTurnAdvance(); });

        // After 40 local turns the local player calls the game. This keeps a game that never ends
        // on its own within a bounded run.
        const int bound = 40;
        int localTurns = 0;
        while (!Module1::GameOver && failures.size() < 5) {
            // If the game neither ends nor returns to the local seat within 20 seconds, this
            // counts as a stall.
            if (!testsupport::waitUntil([this] { return Module1::GameOver || localTurnReady(); }, 20000)) {
                failures.append(QStringLiteral("the game stalled"));
                break;
            }
            if (Module1::GameOver)
                break;
            if (++localTurns > bound) {
                w->CallGame(false); // the End Game menu item
                break;
            }
            // With TALLORN_SCREENSHOTS set to a folder, a picture of the game in its ninth round.
            const QString folder = qEnvironmentVariable("TALLORN_SCREENSHOTS");
            if (localTurns == 9 && !folder.isEmpty())
                w->grab().save(QStringLiteral("%1/computer-game-%2.png").arg(folder).arg(seed));
            playLocalTurn();
        }
        // The log is copied before the window is deleted; `writeLog` and the caller both read this
        // copy.
        log = w->GameLog;
        writeLog();
        answerer.stop();
        // The final-score windows are removed before the game window is deleted. The ini reference
        // is dropped last, while its temporary folder still exists.
        testsupport::deleteTopLevels(QStringLiteral("frmFinalScore"));
        delete w;
        Module1::myINI.reset();
    }

protected:
    // Returns false, so the timer still receives every event the filter has looked at.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && w && (watched == w->Timer1 || watched == w->Timer2))
            beforeTurnAdvance(watched == w->Timer2);
        return false;
    }

private:
    // A snapshot of the seat expected to move next. `valid` stays false for a new-game tick and
    // once the game is over.
    struct Before {
        bool valid = false;
        qint64 current = 0;
        qint64 seat = 0;
        QList<qint64> rack;
        QHash<qint64, qint64> codes;
        QSet<qint64> built;
        qint64 cash = 0;
        qsizetype logSize = 0;
    };

    Config config;
    quint64 seed;
    int playNumber;
    std::mt19937_64 mine;
    Window1 *w = nullptr;
    Before before;

    // Writes nothing unless the variable is set. For example, level 3, 12 columns, zoning 10, 4
    // renewals, seed 4242 and play 1 give
    // "level3_12columns_zoning10_renewals4-seed4242-play1.log".
    void writeLog() const
    {
        const QString folder = qEnvironmentVariable("TALLORN_GAME_LOGS");
        if (folder.isEmpty())
            return;
        QString name = QStringLiteral("level%1_%2columns_zoning%3_renewals%4-seed%5")
                           .arg(config.level)
                           .arg(config.columns)
                           .arg(config.zoning)
                           .arg(config.renewals)
                           .arg(seed);
        if (playNumber > 0)
            name += QStringLiteral("-play%1").arg(playNumber);
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(name + QStringLiteral(".log")));
        // A file that cannot be written adds a test failure but leaves the game result alone.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ADD_FAILURE() << "cannot write " << file.fileName().toStdString();
            return;
        }
        for (const QString &line : log)
            file.write(line.toUtf8() + '\n');
        // Failures are added after the log lines, so two logs compare equal only if their failures
        // match too.
        if (!failures.isEmpty())
            file.write("# failures: " + failures.join(QStringLiteral("; ")).toUtf8() + '\n');
    }

    void fail(const QString &what) { failures.append(QStringLiteral("turn %1: %2").arg(computerTurns).arg(what)); }

    // The local player is seat 4. Its turn is ready in phase 1 with no merger pending, no network
    // work running, Timer1 stopped and no modal dialog open.
    bool localTurnReady() const
    {
        return Module1::CurrentPlayer == 4 && w->human->CurrentPhase == 1 && w->Mergers.isEmpty() &&
               Module1::NetThreadIsUp == 0 && !w->Timer1->isActive() && !QApplication::activeModalWidget();
    }
    bool settled() const
    {
        return w->Mergers.isEmpty() && Module1::NetThreadIsUp == 0 && !QApplication::activeModalWidget();
    }

    // Plays the local seat through its controls. The steps are: lay a tile whose code is from 1 to
    // 19, wait for phase 2, then either click PushButton3 or end the turn with PushButton2.
    void playLocalTurn()
    {
        QList<int> playable;
        for (int i = 0; i < w->ListBox1->count(); ++i) {
            const qint64 code = w->CheckValidPlay(Module1::ANtoSquare(w->ListBox1->item(i)->text()));
            if (code >= 1 && code <= 19)
                playable.append(i);
        }
        if (!playable.isEmpty()) {
            // The tile is drawn from the test's generator modulo the count. For example, with
            // three playable tiles and a draw of 10, 10 % 3 = 1 picks the second.
            const int i = playable[int(mine() % quint64(playable.size()))];
            QTest::mouseClick(w->StaticText7[size_t(i)], Qt::LeftButton);
            testsupport::waitUntil([this] { return Module1::GameOver || (settled() && w->human->CurrentPhase == 2); }, 20000);
        }
        if (Module1::GameOver)
            return;
        testsupport::waitUntil([this] { return Module1::GameOver || settled(); }, 20000);
        if (Module1::GameOver)
            return;
        // When PushButton3 is enabled, it is clicked on one draw in three, and that click ends the
        // local turn here.
        if (w->PushButton3->isEnabled() && mine() % 3 == 0) {
            QTest::mouseClick(w->PushButton3, Qt::LeftButton);
            return;
        }
        // If PushButton2 never becomes enabled within 5 seconds, the local player calls the game.
        if (!testsupport::waitUntil([this] { return Module1::GameOver || w->PushButton2->isEnabled(); }, 5000)) {
            w->CallGame(false); // nothing left to do this turn: the local player ends the game
            return;
        }
        if (!Module1::GameOver)
            QTest::mouseClick(w->PushButton2, Qt::LeftButton);
    }

    // Answers whatever modal is up, a company choice with a company of the game's own draw.
    void answerModal()
    {
        // The index offered to each modal comes from the test's generator, taken modulo the count
        // of choices.
        testsupport::answerGameModal([this](int count) { return int(mine() % quint64(count)); });
    }

    void beforeTurnAdvance(bool newGame)
    {
        // Clears the snapshot on every tick, so a stale one is never checked against a later turn.
        before = Before();
        if (newGame || Module1::GameOver)
            return;
        before.valid = true;
        before.current = Module1::CurrentPlayer;
        // Predicts the next seat by wrapping 4 back to 1 and skipping a single Type 3 seat. For
        // example, if the current seat is 3 and seat 4 is Type 3, the next seat is 1.
        qint64 next = Module1::CurrentPlayer + 1 > 4 ? 1 : Module1::CurrentPlayer + 1;
        if (Module1::gOtherPlayers[next]->Type == 3)
            next = next + 1 > 4 ? 1 : next + 1;
        before.seat = next;
        const OtherPlayers &s = *Module1::gOtherPlayers[next];
        before.rack = s.myTiles;
        // Each rack tile's code is taken now, before the turn, because laying tiles changes the
        // codes.
        for (qint64 t : before.rack)
            before.codes[t] = w->CheckValidPlay(t);
        for (qint64 b : w->BuiltSquares)
            before.built.insert(b);
        before.cash = s.Cash;
        before.logSize = w->GameLog.size();
    }

    // `checkTable` runs on every tick. The turn checks run only when play moved to the predicted
    // seat and that seat has Type 1; everything logged or laid since the snapshot is then judged
    // as its turn.
    void afterTurnAdvance()
    {
        checkTable();
        if (!before.valid)
            return;
        const bool advanced = Module1::CurrentPlayer != before.current || Module1::GameOver;
        if (!advanced || before.seat != Module1::CurrentPlayer || Module1::gOtherPlayers[before.seat]->Type != 1)
            return;
        ++computerTurns;
        if (Module1::GameOver)
            computerCalled = true;
        const OtherPlayers &s = *Module1::gOtherPlayers[before.seat];
        const QStringList lines = w->GameLog.mid(before.logSize);

        QList<qint64> laid;
        for (qint64 b : w->BuiltSquares)
            if (!before.built.contains(b))
                laid.append(b);
        // At most one new square may appear. Each laid tile must come from the rack and must have
        // had a code from 1 to 19.
        if (laid.size() > 1)
            fail(QStringLiteral("laid %1 tiles").arg(laid.size()));
        for (qint64 t : laid) {
            if (!before.rack.contains(t))
                fail(QStringLiteral("laid %1, not from its rack").arg(Module1::SquareToAN(t)));
            else if (before.codes[t] < 1 || before.codes[t] > 19)
                fail(QStringLiteral("laid %1 with code %2").arg(Module1::SquareToAN(t)).arg(before.codes[t]));
        }
        // A turn that lays nothing must log the exact "Unable to find a valid play for" line with
        // the seat's name.
        if (laid.isEmpty() && !Module1::GameOver &&
            !lines.contains(QStringLiteral("Unable to find a valid play for ") + s.Name))
            fail(QStringLiteral("laid nothing and did not say so"));
        // A tile may leave the rack without being laid only if its code was 20.
        for (qint64 t : before.rack)
            if (!s.myTiles.contains(t) && !laid.contains(t) && before.codes[t] != 20)
                fail(QStringLiteral("threw away %1 with code %2").arg(Module1::SquareToAN(t)).arg(before.codes[t]));

        if (s.myTiles.size() > 6)
            fail(QStringLiteral("holds %1 tiles").arg(s.myTiles.size()));
        // Gathers every tile held anywhere else: built squares, the other seats among 1 to 3, and
        // the local player's tiles.
        QSet<qint64> elsewhere;
        for (qint64 b : w->BuiltSquares)
            elsewhere.insert(b);
        for (qint64 k = 1; k <= 3; ++k)
            if (k != before.seat)
                for (qint64 t : Module1::gOtherPlayers[k]->myTiles)
                    elsewhere.insert(t);
        for (qint64 t : w->human->Tiles)
            elsewhere.insert(t);
        QSet<qint64> mineTiles;
        for (qint64 t : s.myTiles) {
            // Each rack tile must be unique, held nowhere else, already drawn, and on the board.
            // With 12 columns the board runs from 1 to 96 (8 × 12).
            if (mineTiles.contains(t) || elsewhere.contains(t) || !Module1::UsedTiles.contains(t) || t < 1 ||
                t > 8 * Module1::BoardColumnCount)
                fail(QStringLiteral("rack tile %1 is not its own").arg(t));
            mineTiles.insert(t);
        }

        // Reads lines of the form "<name> bought <n> shares of <company>". A company name that
        // matches none of 1 to 10 leaves `c` at 0, and that is reported as a failure.
        const QString prefix = s.Name + QStringLiteral(" bought ");
        qint64 shares = 0;
        qint64 spent = 0;
        bool merged = false;
        for (const QString &line : lines) {
            if (line.contains(QStringLiteral(" is being merged into ")))
                merged = true;
            if (!line.startsWith(prefix))
                continue;
            const QStringList parts = line.mid(prefix.size()).split(QStringLiteral(" shares of "));
            const qint64 n = parts.value(0).toLongLong();
            qint64 c = 0;
            for (qint64 k = 1; k <= 10; ++k)
                if (Module1::gCompanies[k]->Name == parts.value(1))
                    c = k;
            shares += n;
            if (c == 0 || !Module1::gCompanies[c]->isActive || c > Module1::gZoningLimit)
                fail(QStringLiteral("bought shares of an inactive or blocked company: ") + line);
            else
                spent += n * Module1::gCompanies[c]->TotalCost();
        }
        // Purchases over the whole turn are capped at three shares.
        if (shares > 3)
            fail(QStringLiteral("bought %1 shares").arg(shares));
        // Without a merger in the turn no bonus or sale moved its cash, and without the end
        // of the game no final payout: it paid the price.
        if (!merged && !Module1::GameOver && s.Cash != before.cash - spent)
            fail(QStringLiteral("cash %1 after %2, spending %3").arg(s.Cash).arg(before.cash).arg(spent));
    }

    // Every share is somewhere: with the bank or a player (the local player's in `human`).
    void checkTable()
    {
        // Cash may never go negative, whether for the local player or for seats 1 to 3.
        if (w->human->Cash < 0)
            fail(QStringLiteral("the local player's cash is negative"));
        for (qint64 k = 1; k <= 3; ++k)
            if (Module1::gOtherPlayers[k]->Cash < 0)
                fail(QStringLiteral("seat %1's cash is negative").arg(k));
        // Once the game has been called, the final score has sold every active company's
        // shares: they are with nobody.
        if (Module1::GameOver)
            return;
        // Every company's shares held by the bank, the local player and seats 1 to 3 must total
        // 25, or 0 above the zoning limit. For example, with zoning 6 the totals for companies 7
        // to 10 must be 0.
        for (qint64 c = 1; c <= 10; ++c) {
            qint64 total = Module1::gCompanies[c]->RemainingStock + w->human->StockOwned[c];
            for (qint64 k = 1; k <= 3; ++k)
                total += Module1::gOtherPlayers[k]->StockOwned[c];
            const qint64 expected = c > Module1::gZoningLimit ? 0 : 25;
            if (total != expected)
                fail(QStringLiteral("company %1 accounts for %2 shares").arg(c).arg(total));
        }
    }
};

class ComputerGames : public ::testing::TestWithParam<Config> {};

TEST_P(ComputerGames, EveryComputerTurnKeepsTheRules)
{
    const Config config = GetParam();
    int turns = 0, mergers = 0, computerCalls = 0, discards = 0;
#ifdef TALLORN_SANITIZED
    // Sanitized builds play 2 seeds per configuration, and other builds play 8.
    quint64 games = 2;
#else
    quint64 games = 8;
#endif
    // TALLORN_GAMES=n plays only the first n seeds: a profile of one game
    // (scripts/callgrind-background).
    if (const int only = qEnvironmentVariableIntValue("TALLORN_GAMES"); only > 0 && quint64(only) < games)
        games = quint64(only);
    for (quint64 seed = 1; seed <= games; ++seed) {
        // The game seed mixes the loop seed with the level and the column count. For example, loop
        // seed 3 at level 2 with 12 columns gives 3000 + 212 = 3212, which is the number shown on
        // failure.
        SeededGame game(config, seed * 1000 + quint64(config.level * 100 + config.columns));
        game.play();
        turns += game.computerTurns;
        mergers += int(game.log.filter(QStringLiteral(" is being merged into ")).size());
        discards += int(game.log.filter(QStringLiteral(" discards the unusable property: ")).size());
        computerCalls += game.computerCalled ? 1 : 0;
        // Each game must have more than six computer turns, and the configuration as a whole must
        // see at least one merger.
        EXPECT_GT(game.computerTurns, 6) << "seed " << seed;
        EXPECT_TRUE(game.failures.isEmpty())
            << "seed " << seed * 1000 + quint64(config.level * 100 + config.columns) << ": "
            << game.failures.join(QStringLiteral("; ")).toStdString();
    }
    // What the games went through, for whoever reads the test's output.
    RecordProperty("computerTurns", turns);
    RecordProperty("mergers", mergers);
    RecordProperty("discards", discards);
    RecordProperty("gamesCalledByAComputer", computerCalls);
    EXPECT_GT(mergers, 0);
}

// Test names hold the level, columns and zoning but not the renewals. Those three values alone
// keep the nine names distinct, for example "level1_12columns_zoning10".
INSTANTIATE_TEST_SUITE_P(Levels, ComputerGames,
                         ::testing::Values(Config{1, 12, 10, 0}, Config{2, 12, 10, 4}, Config{3, 12, 10, 6},
                                           Config{1, 24, 10, 0}, Config{2, 24, 10, 0}, Config{3, 24, 10, 8},
                                           Config{1, 12, 6, 0}, Config{2, 16, 5, 3}, Config{3, 12, 7, 5}),
                         [](const auto &info) {
                             const Config &c = info.param;
                             return "level" + std::to_string(c.level) + "_" + std::to_string(c.columns) + "columns_zoning" +
                                    std::to_string(c.zoning);
                         });

TEST(ComputerGameReplay, TheSameSeedPlaysTheSameGame)
{
    for (Config config : {Config{3, 12, 10, 4}, Config{2, 24, 7, 0}}) {
        // Both games use seed 4242. The play numbers 1 and 2 keep their log files apart, and the
        // two logs must match line for line.
        SeededGame first(config, 4242, 1), second(config, 4242, 2);
        first.play();
        second.play();
        EXPECT_TRUE(first.failures.isEmpty()) << first.failures.join(QStringLiteral("; ")).toStdString();
        EXPECT_GT(first.computerTurns, 6);
        EXPECT_EQ(first.log, second.log);
    }
}

} // namespace
