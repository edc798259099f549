// A new game: the reset, the deal in its fixed order, urban renewals, the first player and
// its announcement, the one-time tutorial offer, and a client's wait for the host.
#include "app/iniClass.h"
#include "flow/GameReset.h"
#include "framework/Paths.h"
#include "support/GameBoard.h"
#include "support/LoopbackSeats.h"
#include "support/UrlRecorder.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// Answers the modal windows that open one after another, each with its own answer.
void answerInTurn(QList<std::function<void(QWidget *)>> answers)
{
    // An empty list ends the chain, so a modal that opens after the last answer is not answered
    // here.
    if (answers.isEmpty())
        return;
    // Each call takes one answer off the front and copies the rest into the handler. For example,
    // three answers give three handlers, used in the order the modals open.
    auto first = answers.takeFirst();
    testsupport::answerNextModal([first, answers](QWidget *modal) {
        // The next handler is registered before this modal is answered. A modal opened by the
        // answer, such as the tutorial offer after the coin flip, then already finds its handler.
        answerInTurn(answers);
        first(modal);
    });
}

// Clicks the coin flip away, noting what it said.
std::function<void(QWidget *)> clickCoinFlip(QString *said)
{
    return [said](QWidget *modal) {
        // Every answer made by this helper also checks that the modal really is the coin flip.
        // Without that check, an unexpected box would be clicked away unnoticed.
        EXPECT_EQ(modal->objectName(), QStringLiteral("frmCoinFlip"));
        // The label may be absent, in which case the caller's string is left unchanged.
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("StaticText1")))
            *said = label->text();
        // The coin flip is dismissed by a click on the window itself, not on a button.
        QTest::mouseClick(modal, Qt::LeftButton);
    };
}

// Every test here gets its own settings file and a first run marked done. Slider6 becomes each
// player's starting cash: 7500 in the first test, back to 6000 after the reset. Slider1 set to 3
// gives three urban renewals in a local game.
class NewGameTest : public testsupport::QuietGame {
protected:
    void SetUp() override
    {
        QuietGame::SetUp();
        // The temporary directory must exist before the settings file is placed in it. Otherwise
        // preferences would be written to an unusable path.
        ASSERT_TRUE(settings.isValid());
        // Preferences written during a test go to a file that is removed together with the
        // fixture's temporary directory.
        Module1::myINI = framework::makeRef<iniClass>(settings.filePath(QStringLiteral("game.ini")));
        // With FirstRun already Done, NewGame shows no tutorial offer. The coin flip is then the
        // only modal these tests must answer.
        Module1::myINI->SetPreference(QStringLiteral("Game"), QStringLiteral("FirstRun"), QStringLiteral("Done"));
        frmMain::get().Slider1->setValue(0);
        frmMain::get().Slider6->setValue(6000);
    }
    // Runs NewGame with the local player drawn first by a saved first player.
    QString newGameLocalFirst()
    {
        // A saved startup game with first player 4 names the local seat. The coin flip therefore
        // says "You get to play first." and CurrentPlayer ends at 4.
        Module1::gSavedIsSavedStartupGame = true;
        Module1::gSavedFirstPlayer = 4;
        QString said;
        // Only the coin flip is answered. Any further modal would be left to the test's own
        // handlers.
        answerInTurn({clickCoinFlip(&said)});
        w->NewGame();
        return said;
    }
    QTemporaryDir settings;
};

// Builds a descending inclusive list. For example, range(96, 91) gives 96, 95, 94, 93, 92, 91, and
// a start below the end gives an empty list.
QList<qint64> range(qint64 from, qint64 downTo)
{
    QList<qint64> out;
    for (qint64 s = from; s >= downTo; --s)
        out.append(s);
    return out;
}

} // namespace

TEST_F(NewGameTest, ASavedStartupGameDealsItsOrderFromTheEndAndLaysTheRenewalsNext)
{
    // The saved pre-draw lists tiles 1 to 96 in order. The deal takes them from the end of this
    // list.
    QStringList order;
    for (int s = 1; s <= 96; ++s)
        order.append(QString::number(s));
    Module1::gSavedPreDraw = order.join(QLatin1Char(','));
    // Slider1 at 3 asks for three urban renewals, and Slider6 at 7500 sets every player's cash.
    frmMain::get().Slider1->setValue(3);
    frmMain::get().Slider6->setValue(7500);
    // Company 3 is left active from an earlier game. The reset inside NewGame must clear it, as
    // the check on isActive below shows.
    Module1::gCompanies[3]->isActive = true; // left over from an earlier game
    // Left over from a game that ended in the middle of a merger's trade phase.
    Module1::StopPlay = true;
    // NetThreadIsUp 2 and StopPlay on are the state a merger's trade phase leaves while it runs.
    // NewGame must bring both back to idle.
    Module1::NetThreadIsUp = 2;
    Module1::HumanHoldStock = true;

    EXPECT_EQ(newGameLocalFirst(), QStringLiteral("You get to play first."));

    // The local seat is dealt first. With four seats taking six tiles each, 24 tiles go out (96
    // down to 73), then the three renewals (72, 71, 70), so 27 tiles are used, 96 down to 70.
    EXPECT_EQ(w->human->Tiles, range(96, 91));
    // The rack list and its last label show the first and sixth tiles dealt, 96 and 91, in their
    // board names.
    EXPECT_EQ(w->ListBox1->item(0)->text(), QStringLiteral("12H"));
    EXPECT_EQ(w->StaticText7[5]->text(), QStringLiteral("7H"));
    EXPECT_EQ(Module1::gOtherPlayers[1]->myTiles, range(90, 85));
    EXPECT_EQ(Module1::gOtherPlayers[2]->myTiles, range(84, 79));
    EXPECT_EQ(Module1::gOtherPlayers[3]->myTiles, range(78, 73));
    EXPECT_EQ(Module1::UrbanRenewal, QStringLiteral("@72@71@70@"));
    EXPECT_EQ(Module1::UsedTiles, range(96, 70));
    EXPECT_FALSE(Module1::gCompanies[3]->isActive);
    EXPECT_FALSE(Module1::StopPlay);
    EXPECT_EQ(Module1::NetThreadIsUp, 0);
    EXPECT_FALSE(Module1::HumanHoldStock);
    EXPECT_EQ(Module1::CurrentPlayer, 4);
    EXPECT_EQ(w->TIIndex, 4);
    EXPECT_EQ(w->human->CurrentPhase, 1);
    EXPECT_EQ(w->human->Cash, 7500);
    EXPECT_EQ(Module1::gOtherPlayers[2]->Cash, 7500);
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    EXPECT_FALSE(w->PushButton2->isEnabled());
    EXPECT_FALSE(w->PushButton3->isEnabled());
    // All three other seats' labels are shown in a game of four; the network test below hides seat
    // 3's.
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(w->StaticText1[i]->isHidden()) << i;
    // Without time stamps no "Game Start" line is logged, so the log stays empty. The time-stamp
    // test below expects one.
    EXPECT_TRUE(w->GameLog.isEmpty()) << "no opening line without time stamps";
}

TEST_F(NewGameTest, ARemoteSeatHearsItsSixTilesBeforeTheFirstPlayerAndANetworkGameHasNoRenewals)
{
    // GameType 2 is the network game here. Seat 1 is remote (Type 2) and seat 3 has Type 3, which
    // in this three-player game is dealt nothing.
    Module1::GameType = 2;
    Module1::NumberOfPlayers = 3;
    Module1::gOtherPlayers[1]->Type = 2;
    Module1::gOtherPlayers[3]->Type = 3;
    // The StartingPlayer message carries this UID of the local seat, not its seat number.
    Module1::gOtherPlayers[4]->UID = 4242;
    frmMain::get().Slider1->setValue(5);
    // Only seat 1 gets a loopback connection, so only its received lines can be checked.
    testsupport::LoopbackSeats seats({1});
    ASSERT_TRUE(seats.allConnected());

    newGameLocalFirst();

    QStringList expected;
    for (qint64 t : Module1::gOtherPlayers[1]->myTiles)
        expected.append(QStringLiteral("DrawTile@%1@").arg(t));
    ASSERT_EQ(expected.size(), 6);
    expected.append(QStringLiteral("StartingPlayer@4242@"));
    EXPECT_EQ(seats.lines(1), expected);
    EXPECT_TRUE(Module1::gOtherPlayers[3]->myTiles.isEmpty());
    EXPECT_TRUE(Module1::UrbanRenewal.isEmpty());
    // Three playing seats with six tiles each give 18 used tiles. Slider1 at 5 adds no renewals in
    // a network game.
    EXPECT_EQ(Module1::UsedTiles.size(), 18);
    EXPECT_TRUE(w->StaticText1[3]->isHidden());
    EXPECT_FALSE(w->StaticText1[2]->isHidden());
}

TEST_F(NewGameTest, TheCompaniesAboveTheZoningLimitAreBlockedForTheGame)
{
    // With a zoning limit of 7, companies 8 to 10 are marked active with no stock left, so they
    // can never be founded. Companies 1 to 7 stay inactive with 25 shares each.
    Module1::gZoningLimit = 7;
    newGameLocalFirst();
    for (qint64 k = 1; k <= 10; ++k) {
        EXPECT_EQ(Module1::gCompanies[k]->isActive, k > 7) << k;
        EXPECT_EQ(Module1::gCompanies[k]->RemainingStock, k > 7 ? 0 : 25) << k;
        EXPECT_TRUE(Module1::gCompanies[k]->mySquares.isEmpty());
    }
}

TEST_F(NewGameTest, TheTutorialIsOfferedOncePerSettingsFileWhicheverButton)
{
    testsupport::UrlRecorder desktop;
    for (const QString &button : {QStringLiteral("Show Tutorial"), QStringLiteral("Start Game")}) {
        // A fresh settings file for each button means each pass starts as a true first run.
        QTemporaryDir fresh;
        Module1::myINI = framework::makeRef<iniClass>(fresh.filePath(QStringLiteral("game.ini")));
        desktop.opened.clear();
        QString said;
        QStringList offerButtons, afterwards;
        // Two modals are answered in turn: first the coin flip, then the first-run offer.
        answerInTurn({clickCoinFlip(&said),
                      [&](QWidget *modal) {
                          auto *box = qobject_cast<QMessageBox *>(modal);
                          ASSERT_TRUE(box);
                          EXPECT_EQ(box->icon(), QMessageBox::Question);
                          EXPECT_EQ(box->text(), QStringLiteral("This is your first time playing Tallorn. Would you "
                                                                "like to see a brief tutorial on how to play?"));
                          // Both buttons are recorded before either is clicked, so the offer's
                          // button order is checked whichever one the pass presses.
                          for (QAbstractButton *b : box->buttons())
                              offerButtons.append(b->text());
                          for (QAbstractButton *b : box->buttons())
                              if (b->text() == button)
                                  b->click();
                          // Only "Start Game" leads to a note naming the Help menu, so only then
                          // is a third handler added.
                          if (button == QStringLiteral("Start Game"))
                              answerInTurn({[&](QWidget *note) {
                                  afterwards.append(qobject_cast<QMessageBox *>(note)->text());
                                  qobject_cast<QMessageBox *>(note)->done(0);
                              }});
                      }});
        Module1::gSavedIsSavedStartupGame = true;
        Module1::gSavedFirstPlayer = 4;
        w->NewGame();
        EXPECT_EQ(offerButtons, (QStringList{"Show Tutorial", "Start Game"}));
        QString value;
        Module1::myINI->GetPreference(QStringLiteral("Game"), QStringLiteral("FirstRun"), value);
        // FirstRun becomes Done after either answer, which is what keeps the next game from asking
        // again.
        EXPECT_EQ(value, QStringLiteral("Done")) << button.toStdString();
        if (button == QStringLiteral("Show Tutorial")) {
            ASSERT_EQ(desktop.opened.size(), 1);
            // "Show Tutorial" opens exactly one URL, the tutorial page under the help folder.
            EXPECT_TRUE(desktop.opened[0].path().endsWith(QStringLiteral("/help/Tutorial.html")));
        } else {
            EXPECT_EQ(afterwards, QStringList{"The tutorial can be viewed at any time by choosing Show Tutorial from "
                                              "the Help menu."});
        }

        // The next game with the same settings file offers nothing.
        testsupport::MessageBoxRecorder boxes;
        // Same settings file: only the coin flip appears, and the recorder sees no message box.
        answerInTurn({clickCoinFlip(&said)});
        w->NewGame();
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
}

// Help pages that are there but that the desktop cannot open (the offscreen platform opens
// nothing): Help > Rules and Help > Show Tutorial in the set-up window and in the game
// window, and the first-run offer's "Show Tutorial", each name the page in a stop box.
TEST_F(NewGameTest, EveryWayToAHelpPageNamesAPageTheDesktopCannotOpen)
{
    QTemporaryDir program;
    // The program folder is moved into a temporary directory so the help pages written below exist
    // at the path the game looks up.
    framework::overrideExecutableFolder(program.path() + QStringLiteral("/bin"));
    QString pages[2];
    const QString names[2] = {QStringLiteral("index.html"), QStringLiteral("Tutorial.html")};
    for (int i = 0; i < 2; ++i) {
        pages[i] = program.path() + QStringLiteral("/bin/help/") + names[i];
        QDir().mkpath(QFileInfo(pages[i]).absolutePath());
        QFile page(pages[i]);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Tallorn</body></html>");
    }
    // The stop box names the full path of the page that could not be opened.
    const QString rulesBox = "No program to open the help page was found: " + pages[0];
    const QString tutorialBox = "No program to open the help page was found: " + pages[1];

    MenuBar1 &bar = MenuBar1::get();
    // The set-up window and the game window are tried in turn. Only the one under test is made
    // visible, so the menu bar treats it as the front window.
    for (QWidget *front : {static_cast<QWidget *>(&frmMain::get()), static_cast<QWidget *>(w)}) {
        frmMain::get().setVisible(front != w);
        w->setVisible(front == w);
        ASSERT_EQ(bar.frontWindow(), front);
        testsupport::MessageBoxRecorder boxes;
        bar.find(QStringLiteral("mnuRules"))->trigger();
        bar.find(QStringLiteral("mnuTutorial"))->trigger();
        EXPECT_EQ(boxes.texts(), (QStringList{rulesBox, tutorialBox})) << front->objectName().toStdString();
        EXPECT_EQ(boxes.icons(), (QList<QMessageBox::Icon>{QMessageBox::Critical, QMessageBox::Critical}));
    }

    // The first-run offer's "Show Tutorial".
    Module1::myINI = framework::makeRef<iniClass>(settings.filePath(QStringLiteral("fresh.ini")));
    QString said, shown;
    // Starting from NoIcon makes the icon check fail if no stop box ever appears.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    answerInTurn({clickCoinFlip(&said), [&](QWidget *modal) {
                      auto *offer = qobject_cast<QMessageBox *>(modal);
                      ASSERT_TRUE(offer);
                      // The stop box's handler is registered before "Show Tutorial" is clicked,
                      // because that click is what opens the stop box.
                      answerInTurn({[&](QWidget *box) {
                          auto *stop = qobject_cast<QMessageBox *>(box);
                          ASSERT_TRUE(stop);
                          shown = stop->text();
                          icon = stop->icon();
                          stop->done(0);
                      }});
                      for (QAbstractButton *b : offer->buttons())
                          if (b->text() == QLatin1String("Show Tutorial"))
                              QTest::mouseClick(b, Qt::LeftButton);
                  }});
    Module1::gSavedIsSavedStartupGame = true;
    Module1::gSavedFirstPlayer = 4;
    w->NewGame();
    EXPECT_EQ(shown, tutorialBox);
    EXPECT_EQ(icon, QMessageBox::Critical);
    // An empty folder ends the override, so later tests look for help pages in the usual place.
    framework::overrideExecutableFolder(QString());
}

TEST_F(NewGameTest, AClientOnlyResetsAndKeepsCallGameDarkUntilTheFirstPlayerIsKnown)
{
    // A network client only resets. It deals nothing and shows no coin flip; it waits for the
    // host.
    Module1::isHost = false;
    Module1::GameType = 2;
    testsupport::ModalWatcher watcher;
    w->NewGame();
    EXPECT_FALSE(watcher.sawModal()) << "a client announces nothing itself";
    EXPECT_TRUE(Module1::UsedTiles.isEmpty());
    EXPECT_EQ(w->ListBox1->count(), 0);
    // 4 is the seat the reset sets as current, as the reset test below also expects.
    EXPECT_EQ(Module1::CurrentPlayer, 4);
    // An empty rack on the local seat's turn would satisfy the end test; it must not light
    // Call Game before the host has dealt and named the first player.
    w->UpdateTurnButtons();
    EXPECT_FALSE(w->PushButton3->isEnabled());
    // Once the first player is known, the same empty rack on the local turn lights Call Game.
    w->firstPlayerKnown = true;
    w->UpdateTurnButtons();
    EXPECT_TRUE(w->PushButton3->isEnabled());
}

TEST_F(NewGameTest, TheOpeningLineFollowsAComputersFirstTurnWithTimeStampsOn)
{
    Module1::UseTimeStamps = true;
    Module1::gSavedIsSavedStartupGame = true;
    // Seat 1 as saved first player makes a computer open the game inside NewGame.
    Module1::gSavedFirstPlayer = 1;
    QString said;
    answerInTurn({clickCoinFlip(&said)});
    w->NewGame();
    EXPECT_EQ(said, QStringLiteral("Computer #1 gets to play first."));
    ASSERT_GE(w->GameLog.size(), 2);
    // The computer's play is logged before the time-stamped "Game Start - " line.
    EXPECT_TRUE(w->GameLog.first().startsWith(QStringLiteral("Computer #1 played "))) << w->GameLog.first().toStdString();
    EXPECT_TRUE(w->GameLog.last().startsWith(QStringLiteral("Game Start - ")));
    EXPECT_TRUE(w->Timer1->isActive()) << "the computer's turn hands on to the turn advance";
}


// Guards the first player's own generator: drawn from the game's generator, the first player
// would shift every tile dealt after it.
TEST_F(NewGameTest, DrawingTheFirstPlayerShiftsNoTileDraw)
{
    // With seats 1 to 3 of Type 3, the local seat is the only one left to draw as first player.
    // Both runs therefore start with seat 4.
    for (qint64 k = 1; k <= 3; ++k)
        Module1::gOtherPlayers[k]->Type = 3;
    // The same deal twice, the local player first both times: once named by a saved game,
    // once drawn (the only seat that plays).
    auto nextTileDrawAfter = [&](bool saved) {
        // Reseeding the game's generator with the same value makes both runs draw identical tiles.
        Module1::r = framework::makeRef<framework::Random>(4711);
        Module1::gSavedIsSavedStartupGame = saved;
        Module1::gSavedFirstPlayer = saved ? 4 : -1;
        QString said;
        answerInTurn({clickCoinFlip(&said)});
        w->NewGame();
        EXPECT_EQ(Module1::CurrentPlayer, 4);
        // The value after the deal matches only if drawing the first player took nothing from the
        // game's generator.
        return Module1::r->InRange(1, 1000000000);
    };
    EXPECT_EQ(nextTileDrawAfter(true), nextTileDrawAfter(false));
}

TEST_F(NewGameTest, TheResetTakesAWindowThatHasPlayedBackToTheStartOfAGame)
{
    // The network fuzz targets reuse one window for every input through this reset: what a
    // played window holds of its game must not reach the next one.
    own(2, {"4A", "5A", "6A"});
    // OldSize is set so the reset's clearing of it can be checked, along with squares, stock and
    // cash.
    Module1::gCompanies[2]->OldSize = 5;
    rack({"7A", "9C"});
    Module1::gOtherPlayers[2]->AddTile(sq("1H"));
    w->human->StockOwned[2] = 3;
    Module1::gOtherPlayers[1]->StockOwned[2] = 4;
    Module1::gCompanies[2]->RemainingStock = 18;
    w->human->Cash = 123;
    Module1::gOtherPlayers[3]->Cash = 0;
    w->Add2List(QStringLiteral("Ann played 7A"), -1);
    w->Mergers.append(QStringLiteral("7@2@7@101@0"));
    w->Desolve = QStringLiteral("7");
    w->StockBoughtThisTurn = 2;
    w->TurnCount = 9;
    w->turnSerial = 4;
    w->firstPlayerKnown = true;
    Module1::CurrentPlayer = 2;
    Module1::StopPlay = true;
    Module1::NetThreadIsUp = 2;

    // The reset is called directly, not through NewGame, so nothing is dealt and no modal opens.
    GameReset::resetGame(*w);

    for (qint64 k = 1; k <= 10; ++k) {
        EXPECT_FALSE(Module1::gCompanies[k]->isActive) << k;
        EXPECT_TRUE(Module1::gCompanies[k]->mySquares.isEmpty()) << k;
        EXPECT_EQ(Module1::gCompanies[k]->OldSize, 0) << k;
        EXPECT_EQ(Module1::gCompanies[k]->RemainingStock, 25) << k;
        EXPECT_EQ(w->human->StockOwned[k], 0) << k;
        for (qint64 s = 1; s <= 3; ++s)
            EXPECT_EQ(Module1::gOtherPlayers[s]->StockOwned[k], 0) << k;
    }
    // 6000 is the Slider6 value from SetUp, so the reset takes starting cash from the slider.
    EXPECT_EQ(w->human->Cash, 6000);
    for (qint64 s = 1; s <= 4; ++s)
        EXPECT_EQ(Module1::gOtherPlayers[s]->Cash, 6000) << s;
    EXPECT_TRUE(w->human->Tiles.isEmpty());
    EXPECT_EQ(w->ListBox1->count(), 0);
    EXPECT_TRUE(Module1::gOtherPlayers[2]->myTiles.isEmpty());
    EXPECT_TRUE(Module1::UsedTiles.isEmpty());
    EXPECT_TRUE(w->BuiltSquares.isEmpty());
    EXPECT_TRUE(w->GameLog.isEmpty());
    EXPECT_TRUE(w->Mergers.isEmpty());
    EXPECT_TRUE(w->Desolve.isEmpty());
    EXPECT_EQ(w->StockBoughtThisTurn, 0);
    // The turn count restarts at 1, while the serial and the held state (firstPlayerKnown) go back
    // to their empty values.
    EXPECT_EQ(w->TurnCount, 1);
    EXPECT_EQ(w->turnSerial, 0);
    EXPECT_FALSE(w->firstPlayerKnown);
    EXPECT_EQ(Module1::CurrentPlayer, 4);
    EXPECT_EQ(w->human->CurrentPhase, 1);
    EXPECT_FALSE(Module1::StopPlay);
    EXPECT_EQ(Module1::NetThreadIsUp, 0);
    EXPECT_FALSE(w->PushButton2->isEnabled());
}
