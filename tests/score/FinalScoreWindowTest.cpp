// The final-score window: its views, Close ending the game, the debug-log blocks, the
// thumbnail, and what it does once its game window is gone or another game has begun.
#include "ScoreFixture.h"
#include "framework/DebugLog.h"
#include "gamewindow/ControlKinds.h"
#include "support/QuietWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

namespace {

QByteArray readDebugLog()
{
    QFile f(framework::debugLogPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void writeDebugLog(const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(framework::debugLogPath()).absolutePath());
    QFile f(framework::debugLogPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct ViewState {
    bool thumbnail, log, showGame, showLog, export_;
    QString caption;
    bool operator==(const ViewState &) const = default;
};
ViewState state(const frmFinalScore *s)
{
    return {s->Canvas1->isVisible(), s->EditField1->isVisible(), s->PushButton3->isEnabled(),
            s->PushButton2->isEnabled(), s->btnExport->isVisible(), s->btnExport->text()};
}

} // namespace

TEST_F(ScoreTest, TheViewsSwitchBetweenTheBoardAndTheLogAndTheExportButtonWaitsForTheFirstSwitch)
{
    frmFinalScore *score = callGame();
    ASSERT_TRUE(score);
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(score->windowTitle(), QStringLiteral("Final Score"));
    EXPECT_EQ(score->Content->size(), QSize(696, 628));
    EXPECT_EQ(state(score), (ViewState{true, false, false, true, false, "Export Log"}));
    score->PushButton2->click();
    EXPECT_EQ(state(score), (ViewState{false, true, true, false, true, "Export Log"}));
    score->PushButton3->click();
    EXPECT_EQ(state(score), (ViewState{true, false, false, true, true, "Save Picture"}));
    // Keys and the window manager's close do nothing: only Close ends the game.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(score, key);
    EXPECT_FALSE(score->close());
    EXPECT_TRUE(score->isVisible());
    EXPECT_EQ(Window1::current(), w);
}

TEST_F(ScoreTest, CloseEndsTheGameAndBringsTheSetUpWindowBack)
{
    frmFinalScore *score = callGame();
    ASSERT_TRUE(score);
    QPointer<Window1> game(w);
    QPointer<frmFinalScore> window(score);
    frmMain::get().hide();
    Module1::UrbanRenewal = QStringLiteral("@5@9@");
    score->BevelButton4->click();
    EXPECT_EQ(Window1::current(), nullptr);
    EXPECT_TRUE(frmMain::get().isVisible());
    EXPECT_TRUE(Module1::UrbanRenewal.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(game.isNull());
    EXPECT_TRUE(window.isNull());
    w = nullptr;
}

// Mended: each block rewrote the whole file, so earlier content that was not UTF-8 (an
// older copy's Windows-1252 lines) came back changed; the blocks are appended now.
TEST_F(ScoreTest, WithDebugLoggingEachShowLogAndCloseAppendsTheLogAfterTheEarlierContent)
{
    writeDebugLog("earlier caf\xe9\r");
    frmFinalScore *score = callGame();
    ASSERT_TRUE(score);
    Module1::WriteLogFlag = true;
    score->PushButton2->click();
    score->PushButton3->click();
    score->PushButton2->click();
    const QByteArray block = QByteArray(54, '*') + "\r" + w->GameLogText().toUtf8() + "\r";
    score->BevelButton4->click();
    EXPECT_EQ(readDebugLog(), "earlier caf\xe9\r" + block + block + block);
    w = nullptr;
}

TEST_F(ScoreTest, WithDebugLoggingOffTheDebugLogIsUntouched)
{
    writeDebugLog("earlier\r");
    frmFinalScore *score = callGame();
    score->PushButton2->click();
    score->BevelButton4->click();
    EXPECT_EQ(readDebugLog(), "earlier\r");
    w = nullptr;
}

// Mended: an unwritable log.wri stopped Close (the game could not be ended) and Show Log.
TEST_F(ScoreTest, AnUnwritableDebugLogIsReportedAndTheButtonsStillWork)
{
    frmFinalScore *score = callGame();
    Module1::WriteLogFlag = true;
    QDir().mkpath(framework::debugLogPath()); // a folder where the file should be
    {
        testsupport::MessageBoxRecorder boxes;
        score->PushButton2->click();
        EXPECT_TRUE(score->EditField1->isVisible()) << "Show Log still switches";
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_TRUE(boxes.texts()[0].endsWith(QStringLiteral("frmFinalScore_GameLog")));
        EXPECT_TRUE(boxes.texts().join(' ').contains(QStringLiteral("frmFinalScore.Pushbutton2_Action")));
    }
    testsupport::MessageBoxRecorder boxes;
    Module1::UrbanRenewal = QStringLiteral("@5@");
    QPointer<frmFinalScore> window(score);
    score->BevelButton4->click();
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts()[0].endsWith(QStringLiteral("frmFinalScore_Close")));
    EXPECT_TRUE(boxes.texts().join(' ').contains(QStringLiteral("frmFinalScore.Pushbutton1_Action")));
    EXPECT_TRUE(Module1::UrbanRenewal.isEmpty());
    EXPECT_EQ(Window1::current(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    QDir(framework::debugLogPath()).removeRecursively();
    w = nullptr;
}

// Mended: the window reached for whatever game window was open, or a deleted one.
TEST_F(ScoreTest, OnceItsGameWindowIsGoneTheWindowUsesItsOwnCopiesAndLeavesTheNextGameAlone)
{
    handWorkedTable();
    frmFinalScore *score = callGame();
    const QString copy = score->logCopy;
    // A received call closes the game window at once; the set-up window starts another game.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = testsupport::createQuietWindow();
    EXPECT_EQ(score->gameWindow(), nullptr);
    writeDebugLog("");
    Module1::WriteLogFlag = true;
    score->PushButton2->click();
    EXPECT_EQ(readDebugLog(), QByteArray(54, '*') + "\r" + copy.toUtf8() + "\r") << "the block carries EditField1";
    score->BevelButton4->click();
    EXPECT_EQ(Window1::current(), w) << "another game's window is never touched";
    EXPECT_TRUE(w->isVisible());
}

// Mended: a final-score window left open from an earlier game was reused, without scoring.
TEST_F(ScoreTest, EveryGamesEndMakesItsOwnWindow)
{
    frmFinalScore *first = callGame();
    ASSERT_TRUE(first);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Module1::GameOver = false;
    w = testsupport::createQuietWindow();
    w->human->Cash = 4200;
    w->CallGame(false);
    frmFinalScore *second = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<frmFinalScore *>(top); s && s != first)
            second = s;
    ASSERT_TRUE(second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(second->gameWindow(), w);
    EXPECT_EQ(second->ListBox1->topLevelItem(0)->text(1), QStringLiteral("$4,200"));
}

TEST_F(ScoreTest, TheThumbnailSqueezesTheWholeBoardInto300By200)
{
    for (qint64 columns : {12, 24}) {
        testsupport::deleteTopLevels(QStringLiteral("frmFinalScore"));
        Module1::BoardColumnCount = columns;
        Module1::GameOver = false;
        frmFinalScore *score = callGame();
        ASSERT_TRUE(score);
        ASSERT_EQ(score->pGame.size(), QSize(int(columns * 50), 400));
        QImage shown(300, 200, QImage::Format_RGB32);
        shown.fill(Qt::magenta);
        {
            QPainter g(&shown);
            score->Canvas1_Paint(g);
        }
        EXPECT_NE(shown.pixelColor(1, 1), QColor(Qt::magenta));
        EXPECT_NE(shown.pixelColor(298, 198), QColor(Qt::magenta)) << columns;
    }
}
