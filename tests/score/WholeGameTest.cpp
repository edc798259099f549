// A whole seeded single-player game through the real windows: Start in the set-up window,
// the coin flip, three computer players, the local player's tiles laid and turns ended
// through the game window's controls and its dialogs, the game called, the final score
// checked against the final cash, and Close back to the set-up window. With
// TALLORN_SCREENSHOTS set to a folder, the final-score window is saved there.
#include "ScoreFixture.h"
#include "app/iniClass.h"
#include "framework/BevelButton.h"
#include "framework/Money.h"
#include "gamewindow/ControlKinds.h"
#include "score/frmLogFloat.h"

#include <QDialog>
#include <QEventLoop>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <limits>
#include <random>
#include <time.h>


TEST(WholeGameToFinalScore, FromStartToTheRankingAndBackToTheSetUpWindow)
{
    testsupport::resetModule1(12);
    QTemporaryDir settings;
    Module1::myINI = framework::makeRef<iniClass>(settings.filePath(QStringLiteral("game.ini")));
    Module1::myINI->SetPreference(QStringLiteral("Game"), QStringLiteral("FirstRun"), QStringLiteral("Done"));
    MenuBar1::get().mnuUseSounds->setChecked(false);
    frmMain &setup = frmMain::get();
    setup.Slider1->setValue(0);
    setup.Slider2->setValue(0);
    setup.Slider3->setValue(0);
    setup.Slider4->setValue(10);
    setup.Slider5->setValue(12);
    setup.Slider6->setValue(6000);
    setup.show();

    std::mt19937 pick(7);
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout,
                     [&pick] { testsupport::answerGameModal([&pick](int n) { return int(pick() % unsigned(n)); }); });
    answerer.start(5);

    setup.PushButton1->click();
    Window1 *w = Window1::current();
    ASSERT_TRUE(w);
    auto localTurn = [w] {
        return Module1::GameOver || (Module1::CurrentPlayer == 4 && w->human->CurrentPhase == 1 &&
                                     w->Mergers.isEmpty() && Module1::NetThreadIsUp == 0 &&
                                     !w->Timer1->isActive() && !QApplication::activeModalWidget());
    };
    int turns = 0;
    while (!Module1::GameOver) {
        ASSERT_TRUE(testsupport::waitUntil(localTurn, 30000)) << "the game stalled";
        if (Module1::GameOver)
            break;
        if (++turns > 30 || w->PushButton3->isEnabled()) {
            w->PushButton3->isEnabled() ? w->PushButton3->click() : w->mnuEndGame()->trigger();
            break;
        }
        // The first playable tile of the rack, clicked on its rack label.
        for (int i = 0; i < w->ListBox1->count(); ++i) {
            const qint64 code = w->CheckValidPlay(Module1::ANtoSquare(w->ListBox1->item(i)->text()));
            if (code >= 1 && code <= 19) {
                QTest::mouseClick(w->StaticText7[size_t(i)], Qt::LeftButton);
                break;
            }
        }
        testsupport::waitUntil([w] {
            return Module1::GameOver || (w->Mergers.isEmpty() && Module1::NetThreadIsUp == 0 &&
                                         !QApplication::activeModalWidget() && w->PushButton2->isEnabled());
        });
        if (!Module1::GameOver && w->PushButton2->isEnabled())
            w->PushButton2->click();
    }
    answerer.stop();
    frmFinalScore *score = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<frmFinalScore *>(top); s && s->isVisible())
            score = s;
    ASSERT_TRUE(score);
    EXPECT_GT(turns, 3);
    std::printf("whole game: %d local turns, %lld log lines\n", turns, (long long)w->GameLog.size());
    EXPECT_TRUE(w->isHidden());

    // The ranking matches the final cash: the local player's score is its cash, each
    // opponent's the one its closing line states, best first.
    const QString cash = QStringLiteral("$") + framework::moneyPattern(w->human->Cash);
    qint64 previous = std::numeric_limits<qint64>::max();
    QStringList ranked;
    for (int r = 0; r < score->ListBox1->topLevelItemCount(); ++r) {
        const QString name = score->ListBox1->topLevelItem(r)->text(0);
        const QString shown = score->ListBox1->topLevelItem(r)->text(1);
        ranked.append(name);
        const qint64 value = QString(shown).remove(QLatin1Char('$')).remove(QLatin1Char(',')).toLongLong();
        EXPECT_LE(value, previous) << "best first";
        previous = value;
        if (name == QStringLiteral("You"))
            EXPECT_EQ(shown, cash);
        else
            EXPECT_TRUE(w->GameLog.contains(name + QStringLiteral(" ended the game with ") + shown + QLatin1Char('.')))
                << name.toStdString();
    }
    qint64 playing = 1;
    for (qint64 seat = 1; seat <= 3; ++seat)
        playing += Module1::gOtherPlayers[seat]->Type != 3 ? 1 : 0;
    EXPECT_EQ(ranked.size(), playing) << "every playing seat is ranked";
    EXPECT_GE(playing, 3);
    EXPECT_EQ(w->GameLog.last().left(3) == QStringLiteral("You") ? 0 : 1, 1) << "the seats' lines follow yours";

    const QString folder = qEnvironmentVariable("TALLORN_SCREENSHOTS");
    if (!folder.isEmpty()) {
        score->grab().save(QDir(folder).filePath(QStringLiteral("frmFinalScore-game.png")));
        score->PushButton2->click();
        score->grab().save(QDir(folder).filePath(QStringLiteral("frmFinalScore-log.png")));
    }
    QPointer<frmFinalScore> window(score);
    score->BevelButton4->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window1::current(), nullptr);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(setup.isVisible()) << "back to the set-up window";
    EXPECT_TRUE(setup.PushButton1->isEnabled());
    Module1::myINI.reset();
}

// The cost of an idle game: a real game window waiting for the local player after its coin
// flip, with the floating log open, measured over three seconds of process CPU time. Slow,
// so it runs only when TALLORN_IDLE_CPU is set.
TEST(IdleGame, AWaitingGameWithTheFloatingLogOpenUsesAtMostOnePercentOfACore)
{
    if (qEnvironmentVariableIsEmpty("TALLORN_IDLE_CPU"))
        GTEST_SKIP() << "TALLORN_IDLE_CPU is not set";
    testsupport::resetModule1(12);
    QTemporaryDir settings;
    Module1::myINI = framework::makeRef<iniClass>(settings.filePath(QStringLiteral("game.ini")));
    Module1::myINI->SetPreference(QStringLiteral("Game"), QStringLiteral("FirstRun"), QStringLiteral("Done"));
    Module1::gSavedIsSavedStartupGame = false;
    frmMain::get().Slider1->setValue(0);
    std::mt19937 pick(3);
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout,
                     [&pick] { testsupport::answerGameModal([&pick](int n) { return int(pick() % unsigned(n)); }); });
    answerer.start(5);
    frmMain::get().PushButton1->click();
    Window1 *w = Window1::current();
    ASSERT_TRUE(testsupport::waitUntil(
        [w] { return Module1::CurrentPlayer == 4 && w->human->CurrentPhase == 1 && !QApplication::activeModalWidget(); },
        30000));
    answerer.stop();
    w->mnuShowFloat()->trigger();
    auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    const double start = cpu();
    QEventLoop idle;
    QTimer::singleShot(3000, &idle, &QEventLoop::quit);
    idle.exec();
    const double share = (cpu() - start) / 3.0;
    std::printf("idle game with the floating log: %.2f %% of a core\n", share * 100.0);
    EXPECT_LE(share, 0.01);
    delete frmLogFloat::current();
    delete w;
    Module1::myINI.reset();
}
