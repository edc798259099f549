// The game window's part in the application shell: its View options kept in game.ini, its
// Close, its keys, its themed background and its menus.
#include "GameWindowFixture.h"
#include "app/App.h"
#include "app/iniClass.h"
#include "framework/PaintCache.h"
#include "infodialogs/frmGrowth.h"
#include "support/LoopbackSeats.h"

#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace std::string_literals;

namespace {

// A game window after the program's real start-up (all option items exist), with its own
// settings file.
class ShellTest : public GameWindowTest {
protected:
    void SetUp() override
    {
        App::instance()->Event_Open();
        GameWindowTest::SetUp();
        frmMain::get().hide();
        ini = framework::makeRef<iniClass>(dir.filePath("game.ini"));
        Module1::myINI = ini;
    }
    std::string iniBytes() const
    {
        QFile f(ini->iniFileName);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<none>"s;
    }
    void writeIni(const QByteArray &bytes)
    {
        QFile f(ini->iniFileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
    framework::Ref<iniClass> ini;
};

QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace

TEST_F(ShellTest, ViewOptionsAreStoredAtCloseAndReadAtTheNextOpen)
{
    w->mnuShowPlays()->trigger();
    EXPECT_TRUE(w->mnuShowPlays()->isChecked());
    EXPECT_FALSE(w->mnuShowTurnIndicator()->isChecked());
    EXPECT_EQ(iniBytes(), "<none>"); // the menus only flip the marks
    frmMain::get().PushButton1->setEnabled(false);
    w->close();
    EXPECT_EQ(iniBytes(), "[Options]\rShowPlays=1\rShowTurnNum=0\r"s);
    EXPECT_TRUE(frmMain::get().isVisible());
    EXPECT_TRUE(frmMain::get().PushButton1->isEnabled()); // ReEnableForm
    EXPECT_EQ(Window1::current(), nullptr);

    writeIni("[Options]\rShowPlays=0\rShowTurnNum=2\r");
    Window1 *next = testsupport::createQuietWindow();
    EXPECT_FALSE(next->mnuShowPlays()->isChecked());
    EXPECT_TRUE(next->mnuShowTurnIndicator()->isChecked());
    delete next;
}

TEST_F(ShellTest, ACloseRequestForAClosedGamesWindowDoesNothing)
{
    w->close();
    const std::string stored = iniBytes();
    Window1 *next = testsupport::createQuietWindow();
    frmMain::get().hide();
    next->mnuShowPlays()->setChecked(!next->mnuShowPlays()->isChecked());
    w->close(); // the finished game's window, closed already
    EXPECT_EQ(iniBytes(), stored);
    EXPECT_EQ(Window1::current(), next);
    EXPECT_TRUE(next->isVisible());
    EXPECT_FALSE(frmMain::get().isVisible());
    delete next;
}

TEST_F(ShellTest, KeysPushTheTurnButtonsOnlyWhileEnabled)
{
    Module1::NetThreadIsUp = 3; // End Turn then only counts the turn, so a push shows as +1
    struct Case {
        const char *text;
        int key;
        bool buyEnabled, endEnabled;
        int boxes;       // Buy Stock's "nothing on offer" box
        int turns;       // End Turn pushes
        bool buyAfter;
    };
    const Case cases[] = {
        {"B", Qt::Key_B, true, true, 1, 0, false},   {"b", Qt::Key_B, true, true, 1, 0, false},
        {"B", Qt::Key_B, false, true, 0, 0, false},  {"P", Qt::Key_P, true, true, 0, 1, true},
        {"p", Qt::Key_P, true, true, 0, 1, true},    {" ", Qt::Key_Space, true, true, 0, 1, true},
        {"p", Qt::Key_P, true, false, 0, 0, true},   {" ", Qt::Key_Space, true, false, 0, 0, true},
        {"x", Qt::Key_X, true, true, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("key '") + c.text + "' buy " + (c.buyEnabled ? "on" : "off") + " end " +
                     (c.endEnabled ? "on" : "off"));
        w->btnBuyStcok->setEnabled(c.buyEnabled);
        w->PushButton2->setEnabled(c.endEnabled);
        const qint64 turns = w->human->TurnCount;
        testsupport::MessageBoxRecorder boxes;
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
        QCoreApplication::sendEvent(w, &press);
        EXPECT_TRUE(press.isAccepted());
        // The same key while the company list or a button has the keyboard acts once more.
        for (QWidget *focused : {static_cast<QWidget *>(w->Listbox3), static_cast<QWidget *>(w->btnBuyStcok)}) {
            w->btnBuyStcok->setEnabled(c.buyEnabled);
            QKeyEvent again(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
            QCoreApplication::sendEvent(focused, &again);
        }
        EXPECT_EQ(boxes.texts().size(), 3 * c.boxes);
        EXPECT_EQ(w->human->TurnCount - turns, 3 * c.turns);
        EXPECT_EQ(w->btnBuyStcok->isEnabled(), c.buyAfter);
        EXPECT_TRUE(w->Event_KeyDown(QStringLiteral("z")));
    }
}

TEST_F(ShellTest, SpaceEndsTheTurnWhileTheLogHasTheKeyboard)
{
    // The read-only log would take a space to scroll itself a page.
    Module1::NetThreadIsUp = 3; // End Turn then only counts the turn
    for (int n = 0; n < 40; ++n)
        w->appendLogLine(QStringLiteral("You bought 3 shares of ") + Module1::gCompanies[1 + n % 10]->Name);
    w->EditField2->verticalScrollBar()->setValue(0);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->EditField2->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(QApplication::focusWidget(), w->EditField2);

    w->PushButton2->setEnabled(true);
    const qint64 turns = w->human->TurnCount;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(w->human->TurnCount, turns + 1);
    EXPECT_EQ(w->EditField2->verticalScrollBar()->value(), 0) << "the log did not scroll";
    // With End Turn off the space does nothing at all.
    w->PushButton2->setEnabled(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(w->human->TurnCount, turns + 1);
}

TEST_F(ShellTest, ThemedBackgroundPixelsAtDesignSize)
{
    QImage image(776, 529, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        QPainter g(&image);
        w->Event_Paint(g, 776, 529);
    }
    const QColor edge(83, 135, 20);
    // The window's vertical gradient.
    EXPECT_EQ(at(image, 300, 0), QColor(235, 255, 205));
    EXPECT_EQ(at(image, 300, 528), QColor(204, 225, 153));
    // The right panel (x 607 to 771): top edge, the ramp, row 194 at the second colour and
    // rows past it darker on the same straight ramp.
    EXPECT_EQ(at(image, 676, 0), edge);
    EXPECT_EQ(at(image, 676, 1), QColor(228, 254, 163));
    EXPECT_EQ(at(image, 676, 194), QColor(179, 209, 114));
    EXPECT_EQ(at(image, 676, 315), QColor(147, 180, 82));
    EXPECT_EQ(at(image, 607, 200), edge); // its left edge
    EXPECT_NE(at(image, 676, 316), QColor(147, 180, 82));
    // The left panel (rows 409 to 523).
    EXPECT_EQ(at(image, 100, 409), edge);
    EXPECT_EQ(at(image, 100, 410), QColor(228, 254, 163));
    EXPECT_EQ(at(image, 100, 523), QColor(179, 209, 114));
    EXPECT_EQ(at(image, 3, 450), edge);

    App::setHideTheme(true);
    QImage hidden(776, 529, QImage::Format_RGB32);
    hidden.fill(Qt::magenta);
    {
        QPainter g(&hidden);
        w->Event_Paint(g, 776, 529);
    }
    QImage untouched(776, 529, QImage::Format_RGB32);
    untouched.fill(Qt::magenta);
    EXPECT_EQ(hidden, untouched);
}

// The background is drawn once and blitted: a blit must give the pixels of the drawing made
// in place, at the design size and after a resize, with the theme shown and hidden.
TEST_F(ShellTest, TheKeptBackgroundGivesTheSamePixelsAsDrawingInPlace)
{
    auto shot = [&](bool keep) {
        framework::PaintCache::setKeepsPictures(keep);
        const QImage image = w->grab().toImage();
        framework::PaintCache::setKeepsPictures(true);
        return image;
    };
    const QColor edge(83, 135, 20);
    for (bool hidden : {false, true}) {
        App::setHideTheme(hidden);
        for (QSize content : {QSize(776, 529), QSize(930, 640), QSize(776, 529)}) {
            SCOPED_TRACE((hidden ? "theme hidden, "s : "theme shown, "s) + std::to_string(content.width()));
            w->resize(content + QSize(0, w->menuBar()->height()));
            QCoreApplication::processEvents();
            ASSERT_EQ(w->Content->size(), content);
            const QImage kept = shot(true);
            EXPECT_EQ(kept, shot(false));
            // A second paint at the same size blits what the first drew.
            const int drawings = w->backgroundCache.drawings();
            EXPECT_EQ(shot(true), kept);
            EXPECT_EQ(w->backgroundCache.drawings(), drawings);
            // The left panel's top edge sits 120 rows above the content's bottom.
            const QPoint panel = w->Content->mapTo(w, QPoint(100, content.height() - 120));
            EXPECT_EQ(kept.pixelColor(panel) == edge, !hidden);
        }
    }
}

TEST_F(ShellTest, MenuRefreshBySeat)
{
    struct Case {
        const char *name;
        bool isHost;
        qint64 gameType;
        bool level, safetyMenu, safetyItem, defunctItem, afk;
    };
    const Case cases[] = {
        {"single player", true, 0, true, true, true, true, false},
        {"network host", true, 2, true, false, false, false, true},
        {"network client", false, 2, false, false, false, false, true},
    };
    MenuBar1 &bar = MenuBar1::get();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Module1::isHost = c.isHost;
        Module1::GameType = c.gameType;
        ASSERT_EQ(bar.frontWindow(), w);
        bar.refresh();
        EXPECT_EQ(bar.find("mnuLevel")->isEnabled(), c.level);
        EXPECT_EQ(bar.find("mnuSaftyVols")->isEnabled(), c.safetyMenu);
        EXPECT_EQ(mnuSaftyLevel(20)->isEnabled(), c.safetyItem);
        EXPECT_EQ(mnuDefunctLevel(5)->isEnabled(), c.defunctItem);
        EXPECT_TRUE(bar.find("mnuDefunct")->isEnabled());
        EXPECT_EQ(bar.find("mnuNetworkSendAFK")->isEnabled(), c.afk);
        EXPECT_FALSE(bar.find("mnuColumnsM")->isEnabled());
        EXPECT_FALSE(bar.find("mnuRenewalsM")->isEnabled());
        EXPECT_FALSE(bar.find("mnuOpenSavedSetup")->isEnabled());
        EXPECT_FALSE(bar.find("mnuSaveSetup")->isEnabled());
        EXPECT_FALSE(mnuZoningLimit7()->isEnabled());
        EXPECT_TRUE(bar.find("mnuEndGame")->isEnabled());
        EXPECT_TRUE(bar.find("mnuAbout")->isEnabled());
    }
}

TEST_F(ShellTest, OptionItemsActOnTheSetUpWindowsSliders)
{
    mnuSaftyLevel(20)->trigger();
    EXPECT_EQ(frmMain::get().Slider2->value(), 20);
    mnuDefunctLevel(3)->trigger();
    EXPECT_EQ(frmMain::get().Slider3->value(), 3);
    EXPECT_TRUE(mnuDefunctLevel(3)->isChecked());
    // The game window's refresh leaves the defunct marks alone.
    frmMain::get().Slider3->setValue(0);
    MenuBar1::get().refresh();
    EXPECT_TRUE(mnuDefunctLevel(3)->isChecked());
    w->SelectedCompany = 7;
    int chartCompany = -1;
    testsupport::closeNextGrowthChart(&chartCompany);
    w->mnuViewGrowth()->trigger();
    EXPECT_EQ(w->SelectedCompany, 1);
    EXPECT_EQ(chartCompany, 1) << "View Growth Charts opens on company 1";
    const bool sounds = w->mnuUseSounds()->isChecked();
    w->mnuUseSounds()->trigger();
    EXPECT_NE(w->mnuUseSounds()->isChecked(), sounds);
}

TEST_F(ShellTest, ALevelChosenInOneGameHoldsInTheNext)
{
    mnuTheLevel(1)->trigger();
    EXPECT_EQ(Module1::GameLevel, 1);
    w->close();
    Window1 *next = testsupport::createQuietWindow();
    frmMain::get().hide();
    EXPECT_EQ(Module1::GameLevel, 1);
    EXPECT_TRUE(next->mnuTheLevel(1)->isChecked());
    EXPECT_FALSE(next->mnuTheLevel(2)->isChecked());
    delete next;
}

TEST_F(ShellTest, EndGameCallsTheGameOnAnyTurn)
{
    Module1::CurrentPlayer = 2;
    w->mnuEndGame()->trigger();
    EXPECT_TRUE(Module1::GameOver);
}

TEST_F(ShellTest, TheAwayLineReachesTheHost)
{
    Module1::isHost = false;
    Module1::GameType = 2;
    testsupport::LoopbackSeats host({1});
    ASSERT_TRUE(host.allConnected());
    MenuBar1::get().refresh();
    ASSERT_TRUE(w->mnuNetworkSendAFK()->isEnabled());
    w->mnuNetworkSendAFK()->trigger();
    EXPECT_TRUE(host.lines(1).contains("TextOut@You is AFK.@"));
    EXPECT_TRUE(w->EditField2->toPlainText().contains("You is AFK."));
}
