// End Game in a lost-connection window while a game dialog is open on that machine, clicked as
// a player clicks it: through the window system, where a modal dialog blocks every window it
// does not own. The window climbs over the dialog, and its End Game closes the dialog as the
// dialog's own Cancel would (the Stock Trade's Done keeps the shares, Buy Stock's Cancel buys
// nothing), then ends the game on the board as it stands. A choice the host's game still waits
// for (its own survivor of a tie) cannot be closed that way: the window says to choose there
// first, until that window closes, and End Game ends the game once the choice is made.
#include "net/NetFixture.h"
#include "net/frmDropped.h"
#include "stockdialogs/frmBuyStock.h"
#include "stockdialogs/frmCompanyPicker.h"
#include "stockdialogs/frmStockTrade.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace testsupport;

namespace {

// A press of the button as the window system delivers it: refused while a modal window that
// does not own the button's window is open.
void clickThroughTheWindowSystem(QWidget *button)
{
    QWidget *top = button->window();
    ASSERT_NE(top->windowHandle(), nullptr);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
}

// The local player's turn, its tile laid: its Buy Stock button opens the dialog, which returns
// at once.
QWidget *openBuyStock(Window1 *w)
{
    Module1::CurrentPlayer = 4;
    w->human->CurrentPhase = 2;
    w->human->Cash = 5000;
    w->SetBuyStockButton();
    EXPECT_TRUE(w->btnBuyStcok->isEnabled());
    QTest::mouseClick(w->btnBuyStcok, Qt::LeftButton);
    EXPECT_NE(frmBuyStock::current(), nullptr);
    return frmBuyStock::current();
}

bool finalScoreShown()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmFinalScore") && top->isVisible())
            return true;
    return false;
}

enum class Open { BuyStock, StockTrade, SurvivorChoice };

struct DialogCase {
    const char *name;
    Open open;
};
void PrintTo(const DialogCase &c, std::ostream *os)
{
    *os << c.name;
}

// The host with seat 1 Ann's raw machine and seats 2 and 3 computers; its pump runs. Ann's tile
// 7A, if she lays it, joins Saffron Row (2: 4A-6A) with Thistlecombe (7: 8A-11A).
class HostDialogOpen : public GameBoard, public ::testing::WithParamInterface<DialogCase> {
protected:
    std::unique_ptr<RawPeer> ann;

    void SetUp() override
    {
        GameBoard::SetUp();
        ASSERT_TRUE(hostListensFor({{1, "Ann"}}));
        ann = seatedPeer(1);
        ASSERT_NE(ann, nullptr);
        ann->answerDoMerger = true;
        frmMain::get().Timer3->start();
        w->show();
    }
    void TearDown() override
    {
        closeFinalScores(w);
        frmMain::get().ReEnableForm();
        ann.reset();
        GameBoard::TearDown();
    }
};

} // namespace

// Guards the fault where End Game in the lost-connection window did nothing while the host's
// own game dialog was open (the dialog, modal, blocked the window shown after it), and said
// nothing about why.
TEST_P(HostDialogOpen, EndGameInTheLostConnectionWindowClosesTheDialogAndEndsTheGame)
{
    const DialogCase &c = GetParam();
    bool clicked = false;
    bool endedAtOnce = false;
    QString toldFirst;
    QString noteOutlived;
    auto endGameOverTheDialog = [&](QWidget *dialog) {
        // Ann's machine is lost while the dialog is open; End Game in the host's window.
        frmClientDropped *d = loseSeat(*ann);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        // On a real display, the window as the screen shows it: above the dialog.
        saveScreenshot(d, (std::string("frmClientDropped_over_") + c.name + ".png").c_str());
        clickThroughTheWindowSystem(d->PushButton1);
        clicked = true;
        endedAtOnce = Module1::GameOver;
        if (c.open == Open::SurvivorChoice) {
            // The host's own tile waits for this choice: nothing ends, and the window says so.
            toldFirst = d->findChild<QLabel *>(QStringLiteral("CloseFirst")) ? d->findChild<QLabel *>(QStringLiteral("CloseFirst"))->text()
                                                                               : QString();
            ASSERT_TRUE(dialog->isVisible());
            saveScreenshot(d, "frmClientDropped_choose_first.png");
            clickThroughTheWindowSystem(qobject_cast<frmCompanyPicker *>(dialog)->findChild<QAbstractButton *>(
                QStringLiteral("BevelButton1")));
            ASSERT_TRUE(waitUntil([&] { return !dialog->isVisible(); }));
            // The line went with the window it named.
            const QLabel *note = d->findChild<QLabel *>(QStringLiteral("CloseFirst"));
            noteOutlived = note && note->isVisible() ? note->text() : QString();
            saveScreenshot(d, "frmClientDropped_after_the_choice.png");
            clickThroughTheWindowSystem(d->PushButton1);
        }
    };

    switch (c.open) {
    case Open::BuyStock:
        // The host's turn, its tile laid: Buy Stock is open (it returns at once).
        own(2, {"4A", "5A", "6A"});
        endGameOverTheDialog(openBuyStock(w));
        break;
    case Open::StockTrade:
        // Ann's merger; the host's player decides last, in his Stock Trade dialog.
        own(2, {"4A", "5A", "6A"});
        own(7, {"8A", "9A", "10A", "11A"});
        Module1::UsedTiles.append(sq("7A"));
        seat(1).myTiles = {sq("7A")};
        seat(1).StockOwned[2] = 2;
        w->human->StockOwned[2] = 2;
        Module1::CurrentPlayer = 1;
        answerNextModal([&](QWidget *modal) {
            ASSERT_NE(qobject_cast<frmStockTrade *>(modal), nullptr);
            endGameOverTheDialog(modal);
        });
        ann->send("TextOut@Ann played 7A@\rPlaySquare@7@\rSetSquare2Company@7@6@\rSetSquare2Company@7@7@\r"
                  "Ask4Merger@101@7@7@2\r");
        break;
    case Open::SurvivorChoice:
        // The host's tile 7A joins two companies of two squares: he chooses the survivor.
        own(2, {"5A", "6A"});
        own(7, {"8A", "9A"});
        Module1::CurrentPlayer = 4;
        w->human->CurrentPhase = 1;
        rack({"7A"});
        answerNextModal([&](QWidget *modal) {
            ASSERT_NE(qobject_cast<frmCompanyPicker *>(modal), nullptr);
            endGameOverTheDialog(modal);
        });
        QTest::mouseClick(w->StaticText7[0], Qt::LeftButton);
        break;
    }
    ASSERT_TRUE(waitUntil([&] { return clicked && Module1::GameOver; }, 30000));
    EXPECT_TRUE(finalScoreShown());
    EXPECT_EQ(frmClientDropped::current(), nullptr);
    EXPECT_EQ(frmBuyStock::current(), nullptr);
    EXPECT_EQ(frmStockTrade::current(), nullptr);
    EXPECT_TRUE(w->seatGivenUp(1));
    switch (c.open) {
    case Open::BuyStock:
        EXPECT_TRUE(endedAtOnce);
        EXPECT_EQ(w->human->StockOwned[2], 0) << "Cancel buys nothing";
        break;
    case Open::StockTrade:
        EXPECT_FALSE(company(2).isActive) << "the merger under way runs to its end";
        EXPECT_EQ(w->human->StockOwned[2], 2) << "Done: the shares kept";
        break;
    case Open::SurvivorChoice:
        EXPECT_FALSE(endedAtOnce);
        EXPECT_EQ(toldFirst, QStringLiteral("First choose in the \"Merger\" window; then End Game ends the game."));
        EXPECT_EQ(noteOutlived, QString()) << "the note outlived the window it named";
        EXPECT_EQ(company(2).isActive + company(7).isActive, 1) << "the merger chosen has run";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, HostDialogOpen,
                         ::testing::Values(DialogCase{"BuyStock", Open::BuyStock}, DialogCase{"StockTrade", Open::StockTrade},
                                           DialogCase{"SurvivorChoice", Open::SurvivorChoice}),
                         [](const ::testing::TestParamInfo<DialogCase> &info) { return std::string(info.param.name); });

namespace {

// A client whose host is lost while its own game dialog is open.
class ClientDialogOpen : public ClientInGame, public ::testing::WithParamInterface<DialogCase> {};

} // namespace

// Guards the faults where End Game in the lost-host window did nothing while the client's game
// dialog was open, and where a game ended under the Stock Trade dialog never ran that dialog's
// merger here: the dissolved company stayed active, its bonuses paid twice.
TEST_P(ClientDialogOpen, EndGameInTheLostHostWindowClosesTheDialogAndScoresTheBoardAsItStands)
{
    const DialogCase &c = GetParam();
    bool clicked = false;
    auto endGameOverTheDialog = [&](QWidget *dialog) {
        // The host is lost: the game waits behind the lost-host window.
        frmMain::get().connectionLost();
        frmHostDropped *d = frmHostDropped::current();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        saveScreenshot(d, (std::string("frmHostDropped_over_") + c.name + ".png").c_str());
        clickThroughTheWindowSystem(d->PushButton1);
        clicked = true;
    };
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A", "10A", "11A"});
    if (c.open == Open::BuyStock) {
        endGameOverTheDialog(openBuyStock(w));
    } else {
        // Another seat's 7A merges Saffron Row into Thistlecombe; this player holds three
        // shares of it and its Stock Trade dialog is open.
        lay({"7A"});
        w->human->StockOwned[2] = 3;
        Module1::CurrentPlayer = 3;
        extract("StopPlay@");
        answerNextModal(endGameOverTheDialog);
        extract("DoMerger@7@7@2@900@400@");
    }
    ASSERT_TRUE(waitUntil([&] { return clicked && Module1::GameOver; }, 30000));
    EXPECT_TRUE(finalScoreShown());
    EXPECT_EQ(frmHostDropped::current(), nullptr);
    EXPECT_EQ(frmBuyStock::current(), nullptr);
    EXPECT_TRUE(waitUntil([] { return frmStockTrade::current() == nullptr; }));
    if (c.open == Open::StockTrade) {
        EXPECT_FALSE(company(2).isActive) << "its merger carried out";
        for (const char *label : {"4A", "5A", "6A", "7A"})
            EXPECT_TRUE(company(7).ContainsSquare(sq(label))) << label;
        EXPECT_EQ(w->human->StockOwned[2], 3) << "kept";
        EXPECT_FALSE(host->lines(1).contains(QStringLiteral("TradeDone@"))) << "a game that ended decides nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ClientDialogOpen,
                         ::testing::Values(DialogCase{"BuyStock", Open::BuyStock}, DialogCase{"StockTrade", Open::StockTrade}),
                         [](const ::testing::TestParamInfo<DialogCase> &info) { return std::string(info.param.name); });

namespace {

enum class Ends { HostLost, ReturnRefused };

// The dialog open: the Stock Trade of another seat's merger, or a choice of the client's own
// tile (the survivor of a tie, the company it founds).
enum class Dialog { StockTrade, Tie, NewCompany };

struct AloneCase {
    const char *name;
    Dialog open;
    Ends ends;
};
void PrintTo(const AloneCase &c, std::ostream *os)
{
    *os << c.name;
}

// A client that ends its game on its own while one of its game dialogs is open: its host lost
// (the End Game of its lost-host window) or its return refused (the host ended the game).
class ClientEndsAloneOverADialog : public ClientInGame, public ::testing::WithParamInterface<AloneCase> {};

// The game's dialogs visible now (a message box aside).
QStringList openGameDialogs()
{
    QStringList open;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isModal() && !qobject_cast<QMessageBox *>(top))
            open << top->objectName();
    return open;
}

} // namespace

// Whichever way a client ends on its own, one routine ends it: the merger it was paid for is
// carried out once, the game is called, and every game dialog closes without acting for the
// player; no dialog stands over the final score, nothing of its decision goes to the host.
// Guards the faults where a refused return left the Stock Trade, tie or new-company dialog
// open over the final score (its buttons still on), only the lost-host window closing them,
// and where a game ended under the Stock Trade dialog never ran its merger here (the company
// stayed active: its end bonuses paid and its shares sold after its merger bonus).
TEST_P(ClientEndsAloneOverADialog, NoGameDialogOutlivesItsEndAndNoneDecidesForThePlayer)
{
    const AloneCase &c = GetParam();
    QPointer<QWidget> dialog;
    QStringList openUnderTheBox;
    QString box;
    qsizetype sentBefore = -1;
    bool ended = false;
    bool leftOpen = false;
    auto endOverTheDialog = [&](QWidget *modal) {
        dialog = modal;
        sentBefore = host->lines(1).size();
        // The host is lost; then the player ends the game, or the return is refused.
        frmMain::get().connectionLost();
        ASSERT_NE(frmHostDropped::current(), nullptr);
        if (c.ends == Ends::HostLost) {
            clickThroughTheWindowSystem(frmHostDropped::current()->PushButton1);
        } else {
            answerNextModal([&](QWidget *refusal) {
                box = qobject_cast<QMessageBox *>(refusal) ? qobject_cast<QMessageBox *>(refusal)->text() : QString();
                openUnderTheBox = openGameDialogs();
                qobject_cast<QDialog *>(refusal)->done(0);
            });
            frmMain::get().endGameRefused(QStringLiteral("the host ended the game"));
        }
        ended = Module1::GameOver;
        // The end closes the dialog at once; one left open is closed here, so the test fails
        // and goes on.
        leftOpen = modal->isVisible();
        if (leftOpen)
            qobject_cast<QDialog *>(modal)->done(0);
    };
    answerNextModal(endOverTheDialog);
    if (c.open == Dialog::StockTrade) {
        // Another seat's 7A merges Saffron Row into Thistlecombe; this player holds three of its
        // shares and $1,000, and is paid its $3,000 bonus before it decides.
        own(2, {"4A", "5A", "6A"});
        own(7, {"8A", "9A", "10A", "11A"});
        lay({"7A"});
        w->human->StockOwned[2] = 3;
        w->human->Cash = 1000;
        Module1::CurrentPlayer = 3;
        for (const char *line : {"PayOut@404@3000@", "StopPlay@", "DoMerger@7@7@2@900@400@"})
            extract(line);
    } else {
        // This player's own tile: 7A joins two companies of two squares (a tie: it chooses the
        // survivor), or 6C lies beside the lone 5C (it chooses the company to found).
        if (c.open == Dialog::NewCompany) {
            lay({"5C"});
        } else {
            own(2, {"5A", "6A"});
            own(7, {"8A", "9A"});
        }
        Module1::CurrentPlayer = 4;
        w->human->CurrentPhase = 1;
        rack({c.open == Dialog::NewCompany ? "6C" : "7A"});
        QTest::mouseClick(w->StaticText7[0], Qt::LeftButton);
    }
    ASSERT_TRUE(waitUntil([&] { return ended && (!dialog || !dialog->isVisible()); }, 30000));
    EXPECT_FALSE(leftOpen) << "the dialog stayed open over the ended game";
    EXPECT_TRUE(finalScoreShown());
    EXPECT_EQ(openGameDialogs(), QStringList()) << "over the final score";
    // Found first: a screenshot on a real display runs the event loop, in which closed windows
    // are deleted.
    QPointer<QWidget> score;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmFinalScore") && top->isVisible())
            score = top;
    if (score)
        saveScreenshot(score, (std::string("frmFinalScore_alone_") + c.name + ".png").c_str());
    EXPECT_EQ(frmHostDropped::current(), nullptr);
    if (c.ends == Ends::ReturnRefused) {
        EXPECT_EQ(box, QStringLiteral("The game cannot resume: the host ended the game."));
        EXPECT_EQ(openUnderTheBox, QStringList()) << "the refusal's box stood over a game dialog";
    }
    // Nothing decided for the player: no line of a decision or a move after the dialog opened.
    const QStringList sent = host->lines(1).mid(sentBefore);
    for (const QString &line : sent)
        for (const char *move : {"TradeDone@", "StockBought@", "FoundCompany@", "SetSquare2Company@", "Ask4Merger@",
                                 "NextTurn@"})
            EXPECT_FALSE(line.startsWith(QLatin1String(move))) << line.toStdString();
    EXPECT_EQ(w->GameLog.filter(QStringLiteral("is done deciding")).size(), 0);
    switch (c.open) {
    case Dialog::StockTrade:
        EXPECT_FALSE(company(2).isActive) << "its merger carried out";
        EXPECT_EQ(w->human->StockOwned[2], 3) << "kept";
        EXPECT_EQ(w->human->Cash, 4000) << "the merger's bonus once, and no sale";
        for (const QString &line : w->GameLog)
            EXPECT_FALSE(line.contains(QLatin1String("for the sale of ") + company(2).Name)) << line.toStdString();
        break;
    case Dialog::Tie:
        EXPECT_TRUE(company(2).isActive && company(7).isActive) << "no survivor chosen for the player";
        break;
    case Dialog::NewCompany:
        EXPECT_EQ(w->GetCompanyFromSquare(sq("6C")), 0) << "no company founded for the player";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ClientEndsAloneOverADialog,
    ::testing::Values(AloneCase{"StockTradeHostLost", Dialog::StockTrade, Ends::HostLost},
                      AloneCase{"StockTradeRefused", Dialog::StockTrade, Ends::ReturnRefused},
                      AloneCase{"TieHostLost", Dialog::Tie, Ends::HostLost},
                      AloneCase{"TieRefused", Dialog::Tie, Ends::ReturnRefused},
                      AloneCase{"NewCompanyHostLost", Dialog::NewCompany, Ends::HostLost},
                      AloneCase{"NewCompanyRefused", Dialog::NewCompany, Ends::ReturnRefused}),
    [](const ::testing::TestParamInfo<AloneCase> &info) { return std::string(info.param.name); });
