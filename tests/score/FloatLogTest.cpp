// The floating game log: its place kept in game.ini and the bounds it opens within, the
// lines it mirrors, the scroll rule, and that it outlives the game window.
#include "ScoreFixture.h"
#include "app/iniClass.h"
#include "score/frmLogFloat.h"
#include "support/LogView.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class FloatLogTest : public ScoreTest {
protected:
    QTemporaryDir settings;
    void SetUp() override
    {
        ScoreTest::SetUp();
        Module1::myINI = framework::makeRef<iniClass>(settings.filePath(QStringLiteral("game.ini")));
    }
    void TearDown() override
    {
        delete frmLogFloat::current();
        ScoreTest::TearDown();
        Module1::myINI.reset();
    }
    void store(const char *top, const char *left, const char *width, const char *height)
    {
        const QString s = QStringLiteral("FloatLog");
        Module1::myINI->SetPreference(s, QStringLiteral("Top"), QString::fromLatin1(top));
        Module1::myINI->SetPreference(s, QStringLiteral("Left"), QString::fromLatin1(left));
        Module1::myINI->SetPreference(s, QStringLiteral("Width"), QString::fromLatin1(width));
        Module1::myINI->SetPreference(s, QStringLiteral("Height"), QString::fromLatin1(height));
    }
    static QString stored(const char *key)
    {
        QString value;
        Module1::myINI->GetPreference(QStringLiteral("FloatLog"), QString::fromLatin1(key), value);
        return value;
    }
};

} // namespace

TEST_F(FloatLogTest, ItOpensWithinItsBoundsAndKeepsItsPlaceOnClose)
{
    struct Case {
        const char *top, *left, *width, *height;
        QRect expected;
    };
    const Case cases[] = {
        {"5", "-30", "2000", "1500", QRect(0, 20, 1024, 1024)},
        {"100", "50", "100", "80", QRect(50, 100, 100, 80)},
        {"0", "10", "", "", QRect(10, 20, 64, 64)},   // a present top of 0; a missing size: 64 x 64
        {"x", "10", "200", "200", QRect(10, 20, 200, 200)}, // not a number reads as 0
    };
    for (const Case &c : cases) {
        store(c.top, c.left, c.width, c.height);
        frmLogFloat *log = frmLogFloat::get();
        EXPECT_TRUE(Module1::floatlogup);
        EXPECT_EQ(QRect(log->pos(), log->size()), c.expected) << c.top << " " << c.left;
        delete log;
        EXPECT_FALSE(Module1::floatlogup);
    }
    // No FloatLog section: 300 x 300 at the platform's place, within the bounds.
    QFile::remove(settings.filePath(QStringLiteral("game.ini")));
    frmLogFloat *log = frmLogFloat::get();
    EXPECT_EQ(log->size(), QSize(300, 300));
    EXPECT_GE(log->y(), 20);
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Game Log"));
    EXPECT_TRUE(log->windowFlags() & Qt::Tool);
    log->move(40, 60);
    log->resize(250, 180);
    log->PushButton1->click();
    EXPECT_FALSE(Module1::floatlogup);
    EXPECT_EQ((QStringList{stored("Top"), stored("Left"), stored("Width"), stored("Height")}),
              (QStringList{"60", "40", "250", "180"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmLogFloat::current(), nullptr);
}

// Mended: a place stored on a screen since removed opened the window where nobody sees it.
TEST_F(FloatLogTest, APlaceOnNoScreenMovesOntoThePrimaryScreen)
{
    store("30000", "30000", "200", "200");
    frmLogFloat *log = frmLogFloat::get();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().intersects(QRect(log->pos(), log->size())));
}

TEST_F(FloatLogTest, ItMirrorsTheLogAndOutlivesTheGameWindow)
{
    w->appendLogLine(QStringLiteral("before"));
    w->mnuShowFloat()->trigger();
    frmLogFloat *log = frmLogFloat::current();
    ASSERT_TRUE(log);
    EXPECT_EQ(log->EditField1->toPlainText(), QStringLiteral("before\n"));
    w->Add2List(QStringLiteral("Computer #1 played 5C"), -1);
    handWorkedTable();
    frmFinalScore *score = callGame();
    ASSERT_TRUE(score);
    EXPECT_EQ(log->EditField1->toPlainText(), w->GameLogText().replace(QLatin1Char('\r'), QLatin1Char('\n')))
        << "the called game, its holdings, the bonuses and the closing lines, in order";
    if (const QString folder = qEnvironmentVariable("TALLORN_SCREENSHOTS"); !folder.isEmpty())
        log->grab().save(folder + QStringLiteral("/frmLogFloat.png"));
    score->BevelButton4->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = nullptr;
    EXPECT_EQ(frmLogFloat::current(), log) << "the floating log outlives the game";
    EXPECT_TRUE(Module1::floatlogup);
}

// Fault guarded: the scroll counted the text's line ends, while the area scrolls by the lines
// it shows; once merger and bonus lines wrapped, the newest lines stayed below the view.
// Mended: a 250 ms timer copied the whole text to see whether it had changed; each change of
// the text now scrolls as it is made, and no timer of the window runs.
TEST_F(FloatLogTest, EachChangeOfTheTextShowsTheNewestWrappingLineWithNoTimer)
{
    w->mnuShowFloat()->trigger();
    frmLogFloat *log = frmLogFloat::current();
    ASSERT_TRUE(log && log->isVisible());
    for (const QTimer *timer : log->findChildren<QTimer *>())
        EXPECT_FALSE(timer->isActive()) << "the idle floating log runs " << timer->objectName().toStdString();
    QPlainTextEdit *area = log->EditField1;
    ASSERT_EQ(area->size(), QSize(300, 260));
    for (int merger = 0; merger < 8; ++merger) {
        writeMergerLines(1 + merger % 5, 6 + merger % 5);
        ASSERT_TRUE(testsupport::newestLineShown(area)) << "after merger " << merger + 1;
    }
    EXPECT_GT(area->document()->lineCount(), area->document()->blockCount() + 10) << "the bonus lines wrap";
    // The player scrolls up: while no text arrives the view stays; the next line brings
    // the end back.
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    w->Add2List(QStringLiteral("Computer #2 played 11H"), -1);
    EXPECT_TRUE(testsupport::newestLineShown(area));
    // View's item copies the log afresh: the end in view at once.
    bar->setValue(0);
    w->mnuShowFloat()->trigger();
    EXPECT_TRUE(testsupport::newestLineShown(area));
    // A new game's text replaces it all: shown from its first line.
    log->setLogText(QStringLiteral("Game Start\r"));
    EXPECT_EQ(area->toPlainText(), QStringLiteral("Game Start\n"));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(testsupport::newestLineShown(area));
}

// Fault guarded: with fewer than seven lines in view, six lines above the end put the end
// below the view.
TEST_F(FloatLogTest, ResizedSmallItStillShowsTheNewestLine)
{
    w->mnuShowFloat()->trigger();
    frmLogFloat *log = frmLogFloat::current();
    ASSERT_TRUE(log && log->isVisible());
    QPlainTextEdit *area = log->EditField1;
    for (int merger = 0; merger < 5; ++merger)
        writeMergerLines(1 + merger, 7);
    ASSERT_TRUE(testsupport::newestLineShown(area));
    for (const QSize size : {QSize(180, 110), QSize(64, 64), QSize(240, 140)}) {
        log->resize(size);
        ASSERT_EQ(log->size(), size);
        EXPECT_TRUE(testsupport::newestLineShown(area)) << "resized to " << size.width() << " x " << size.height();
        writeMergerLines(3, 8);
        EXPECT_TRUE(testsupport::newestLineShown(area)) << "a merger at " << size.width() << " x " << size.height();
    }
}

TEST_F(FloatLogTest, ANewGameReplacesAnEarlierGamesTextWithItsOwnLines)
{
    Module1::myINI->SetPreference(QStringLiteral("Game"), QStringLiteral("FirstRun"), QStringLiteral("Done"));
    frmMain::get().Slider1->setValue(0);
    frmLogFloat *log = frmLogFloat::get();
    log->setLogText(QStringLiteral("an earlier game\r"));
    Module1::UseTimeStamps = true;
    Module1::gSavedIsSavedStartupGame = true;
    Module1::gSavedFirstPlayer = 4;
    testsupport::answerNextModal([](QWidget *flip) { QTest::mouseClick(flip, Qt::LeftButton); });
    w->NewGame();
    ASSERT_EQ(w->GameLog.size(), 1);
    EXPECT_TRUE(w->GameLog[0].startsWith(QStringLiteral("Game Start - ")));
    EXPECT_EQ(log->EditField1->toPlainText(), w->GameLog[0] + QLatin1Char('\n'));
}
