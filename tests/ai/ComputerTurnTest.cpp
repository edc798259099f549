// A computer seat's whole turn in the real game window: the play line, the mergers run
// inside the wait before the purchase, calling the game by both roads, the refill, the
// bytes a remote seat receives, and what a failure or the end of the game leaves behind.
#include "gamewindow/GameWindowFixture.h"
#include "model/RuntimeExceptionPlus.h"
#include "support/LoopbackSeats.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {

class ComputerTurn : public GameWindowTest {
protected:
    OtherPlayers &seat1() { return *Module1::gOtherPlayers[1]; }

    void SetUp() override
    {
        GameWindowTest::SetUp();
        Module1::GameOver = false;
        Module1::isHost = true;
        Module1::CurrentPlayer = 1;
        Module1::GameLevel = 1;
        seat1().Cash = 6000;
        w->human->Cash = 6000;
        rack({"12H"}); // the local rack is never empty here
        w->GameLog.clear();
    }
    void TearDown() override
    {
        testsupport::deleteTopLevels(QStringLiteral("frmFinalScore"));
        if (w)
            w->Timer1->stop();
        GameWindowTest::TearDown();
    }
    void computerRack(std::initializer_list<const char *> labels)
    {
        seat1().myTiles.clear();
        for (const char *l : labels) {
            seat1().myTiles.append(sq(l));
            Module1::UsedTiles.append(sq(l));
        }
    }
    // A safe company of ten squares in row A: the game may be called.
    void safeCompanyInRowA() { own(1, {"1A", "2A", "3A", "4A", "5A", "6A", "7A", "8A", "9A", "10A"}); }
    QStringList linesStartingWith(const QString &start) const
    {
        QStringList out;
        for (const QString &line : w->GameLog)
            if (line.startsWith(start))
                out.append(line);
        return out;
    }
    static QString name(qint64 c) { return Module1::gCompanies[c]->Name; }
};

// Closes every modal that opens while it lives (a trade dialog of whichever version is
// built, a message box), noting the object names.
class AnswerEveryModal {
public:
    AnswerEveryModal()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                seen.append(modal->objectName());
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->done(0);
                else
                    modal->close();
            }
        });
        timer.start(5);
    }
    QStringList seen;

private:
    QTimer timer;
};

} // namespace

TEST_F(ComputerTurn, ThePlayIsLoggedLaidAndTheRackRefilledThenTimer1IsArmed)
{
    for (bool indicator : {true, false}) {
        SCOPED_TRACE(indicator);
        w->mnuShowTurnIndicator()->setChecked(indicator);
        computerRack({"6E", "8C"});
        w->TurnCount = 7;
        w->GameLog.clear();
        const qsizetype used = Module1::UsedTiles.size();

        w->Play4Computer();

        ASSERT_EQ(w->GameLog.size(), 1);
        const QString label = Module1::SquareToAN(w->BuiltSquares.last());
        EXPECT_TRUE(label == "6E" || label == "8C");
        EXPECT_EQ(w->GameLog[0], (indicator ? QStringLiteral("7) ") : QString()) + "Computer #1 played " + label);
        EXPECT_EQ(w->TurnCount, 8);
        EXPECT_EQ(seat1().TileCount(), 6);
        EXPECT_EQ(Module1::UsedTiles.size(), used + 5) << "every drawn tile is recorded";
        for (qint64 t : seat1().myTiles)
            EXPECT_TRUE(Module1::UsedTiles.contains(t));
        EXPECT_TRUE(w->Timer1->isActive());
        w->Timer1->stop();
    }
}

TEST_F(ComputerTurn, MergersRunInsideTheWaitBeforeThePurchase)
{
    own(1, {"1A", "2A", "3A"});
    own(2, {"5A", "6A"});
    // The local player holds shares of the company that goes: whichever trade phase is
    // built, his decision is taken inside the computer's wait.
    w->human->StockOwned[2] = 2;
    Module1::gCompanies[2]->RemainingStock = 23;
    computerRack({"4A"});
    w->Timer3->start();
    AnswerEveryModal answers;

    w->Play4Computer();

    EXPECT_TRUE(w->Mergers.isEmpty());
    EXPECT_FALSE(Module1::gCompanies[2]->isActive);
    EXPECT_EQ(squaresOf(1).size(), 6);
    const qsizetype merged = w->GameLog.indexOf(name(2) + " is being merged into " + name(1));
    const QStringList bought = linesStartingWith("Computer #1 bought ");
    ASSERT_GE(merged, 1);
    ASSERT_EQ(bought.size(), 1);
    EXPECT_LT(merged, w->GameLog.indexOf(bought[0])) << "the purchase waits for the merger";
    EXPECT_EQ(bought[0], "Computer #1 bought 3 shares of " + name(1));
    EXPECT_EQ(seat1().StockOwned[1], 3);
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(ComputerTurn, WithNoPlayableTileAndAnEndableGameItCallsTheGameAfterItsBox)
{
    safeCompanyInRowA();
    computerRack({});
    const qsizetype used = Module1::UsedTiles.size();
    bool overWhileBoxShown = true;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    testsupport::answerNextModal([&](QWidget *modal) {
        overWhileBoxShown = Module1::GameOver;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            text = box->text();
            icon = box->icon();
        }
        qobject_cast<QDialog *>(modal)->done(0);
    });

    w->Play4Computer();

    EXPECT_EQ(text, QStringLiteral("Computer #1 calls the game."));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_FALSE(overWhileBoxShown) << "the game is called once the box is closed";
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_EQ(w->GameLog.value(0), QStringLiteral("The game has been called."));
    EXPECT_TRUE(linesStartingWith("Computer #1 bought").isEmpty());
    EXPECT_EQ(seat1().TileCount(), 0) << "no refill";
    EXPECT_EQ(Module1::UsedTiles.size(), used);
    EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(ComputerTurn, WithNoPlayableTileOtherwiseItSaysSoStillBuysRefillsAndArmsTimer1)
{
    // Two safe companies around row B make 1B unplayable for good; a small third company
    // keeps the game from being callable.
    safeCompanyInRowA();
    own(2, {"1C", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C"});
    own(3, {"1E", "2E"});
    computerRack({"1B"});
    testsupport::ModalWatcher noBox;

    w->Play4Computer();

    ASSERT_GE(w->GameLog.size(), 3);
    EXPECT_EQ(w->GameLog[0], QStringLiteral("Computer #1 discards the unusable property: 1B"));
    EXPECT_EQ(w->GameLog[1], QStringLiteral("Unable to find a valid play for Computer #1"));
    EXPECT_EQ(w->GameLog[2], "Computer #1 bought 3 shares of " + name(3));
    EXPECT_FALSE(noBox.sawModal());
    EXPECT_EQ(seat1().TileCount(), 6) << "the discarded tile is replaced in the same turn";
    EXPECT_FALSE(seat1().myTiles.contains(sq("1B")));
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_FALSE(Module1::GameOver);
}

TEST_F(ComputerTurn, ItCallsTheGameOnlyWhenItLeadsTheLocalPlayerByMoreThanSevenThousand)
{
    safeCompanyInRowA();
    const qint64 price = Module1::gCompanies[1]->TotalCost();
    w->human->StockOwned[1] = 2;
    w->human->Cash = 1000;
    Module1::gCompanies[1]->RemainingStock = 23;
    const qint64 humanWorth = 1000 + 2 * price;
    // Shares of a company that is gone count nothing.
    w->human->StockOwned[5] = 4;
    seat1().StockOwned[6] = 4;

    for (qint64 lead : {7000, 7001}) {
        SCOPED_TRACE(lead);
        computerRack({"6E"});
        seat1().Cash = humanWorth + lead; // the purchase turns cash into shares at their price
        seat1().StockOwned[1] = 0;
        Module1::gCompanies[1]->RemainingStock = 23;
        w->GameLog.clear();
        testsupport::MessageBoxRecorder boxes;

        w->Play4Computer();

        EXPECT_EQ(linesStartingWith("Computer #1 bought 3 shares of ").size(), 1);
        if (lead == 7000) {
            EXPECT_TRUE(boxes.texts().isEmpty());
            EXPECT_FALSE(Module1::GameOver);
            EXPECT_EQ(seat1().TileCount(), 6);
            EXPECT_TRUE(w->Timer1->isActive());
            w->Timer1->stop();
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{"Computer #1 calls the game."});
            EXPECT_TRUE(Module1::GameOver);
            EXPECT_EQ(seat1().TileCount(), 0);
            EXPECT_FALSE(w->Timer1->isActive());
        }
    }
}

TEST_F(ComputerTurn, ARefillThatMeetsAnEmptyPoolStopsThereAndStillArmsTimer1)
{
    computerRack({"6E"});
    for (qint64 s = 1; s <= 96; ++s)
        if (!Module1::UsedTiles.contains(s) && s != sq("11G") && s != sq("3C"))
            Module1::UsedTiles.append(s);

    w->Play4Computer();

    QList<qint64> tiles = seat1().myTiles;
    std::sort(tiles.begin(), tiles.end());
    EXPECT_EQ(tiles, (QList<qint64>{sq("3C"), sq("11G")}));
    EXPECT_EQ(Module1::UsedTiles.size(), 96);
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(ComputerTurn, TheRefillPassesOverADrawOfNoSquare)
{
    computerRack({"6E"});
    // A saved start-up order is dealt from its end: 12H is already in the local rack, so
    // its piece gives no square and the refill draws on.
    Module1::gSavedIsSavedStartupGame = true;
    QStringList order;
    for (const char *l : {"1H", "2H", "3H", "4H", "5H", "6H", "12H"})
        order.append(QString::number(sq(l)));
    Module1::gSavedPreDraw = order.join(',');

    w->Play4Computer();

    EXPECT_EQ(seat1().myTiles, list({"6H", "5H", "4H", "3H", "2H", "1H"}));
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(ComputerTurn, ARemoteSeatReceivesThePlayAndAPurchaseSplitOverTwoCompanies)
{
    Module1::GameType = 2;
    Module1::gOtherPlayers[2]->Type = 2;
    for (qint64 s = 1; s <= 4; ++s)
        Module1::gOtherPlayers[s]->UID = 100 + s;
    testsupport::LoopbackSeats seats({2});
    ASSERT_TRUE(seats.allConnected());
    // Both score 5 at level 1: two shares of 7 (all the bank has), then one of 4.
    own(7, {"1A", "2A"});
    own(4, {"1E", "2E"});
    seat1().StockOwned[7] = 1;
    seat1().StockOwned[4] = 1;
    Module1::gCompanies[7]->RemainingStock = 2;
    Module1::gCompanies[4]->RemainingStock = 20;
    seat1().Cash = 2600;
    computerRack({"8G"});
    const qint64 p7 = Module1::gCompanies[7]->TotalCost(), p4 = Module1::gCompanies[4]->TotalCost();

    w->Play4Computer();

    const QByteArray expected = "TextOut@Computer #1 played 8G@\r"
                                "PlaySquare@" + QByteArray::number(sq("8G")) + "@\r"
                                "TextOut@Computer #1 bought 2 shares of " + name(7).toLatin1() + "@\r"
                                "StockBought@101@2@7@" + QByteArray::number(p7) + "@\r"
                                "TextOut@Computer #1 bought 1 shares of " + name(4).toLatin1() + "@\r"
                                "StockBought@101@1@4@" + QByteArray::number(p4) + "@\r";
    EXPECT_EQ(seats.received(2), expected);
    EXPECT_EQ(seat1().Cash, 2600 - 2 * p7 - p4);
    EXPECT_EQ(Module1::gCompanies[7]->RemainingStock, 0);
    EXPECT_EQ(Module1::gCompanies[4]->RemainingStock, 19);
}

// Guards the fault where a failure in the middle of the rack's reordering lost the tiles
// already taken off it: the rack is built aside and swapped in whole, so a seat whose rack
// refuses tiles still holds every tile it was dealt but the one it laid.
TEST_F(ComputerTurn, AFailureAfterTheChoiceLosesNoTile)
{
    struct RefusingRack : OtherPlayers {
        void AddTile(qint64) override { throw framework::RuntimeException(QStringLiteral("rack refused")); }
    };
    auto refusing = framework::makeRef<RefusingRack>();
    refusing->Type = 1;
    refusing->Name = QStringLiteral("Computer #1");
    refusing->Cash = 6000;
    Module1::gOtherPlayers[1] = refusing;
    computerRack({"3C", "6E", "8G", "10B", "4F", "9D"});
    const QList<qint64> dealt = seat1().myTiles;

    QString trace;
    try {
        w->Play4Computer(); // fails at the refill's first tile
    } catch (framework::RuntimeException &e) {
        trace = RuntimeExceptionPlus::stackTrace(e);
    }
    EXPECT_TRUE(trace.contains(QStringLiteral("Window1.Play4Computer"))) << trace.toStdString();

    QList<qint64> accounted = seat1().myTiles;
    accounted.append(w->BuiltSquares.last());
    std::sort(accounted.begin(), accounted.end());
    QList<qint64> all = dealt;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(accounted, all);
    EXPECT_EQ(seat1().TileCount(), 5);
}

// Guards the fault where a failure between a purchase's steps left the shares taken from
// the bank but not paid for: a price is read once, and bank stock, holding and cash change
// together.
TEST_F(ComputerTurn, APurchaseIsNeverHalfApplied)
{
    struct PriceFailsOnThirdReading : Company {
        mutable int readings = 0;
        qint64 TotalCost() const override
        {
            if (++readings > 2)
                throw framework::RuntimeException(QStringLiteral("price unavailable"));
            return Company::TotalCost();
        }
    };
    auto flaky = framework::makeRef<PriceFailsOnThirdReading>();
    const Company &plain = *Module1::gCompanies[5];
    flaky->Name = plain.Name;
    flaky->BaseCost = plain.BaseCost;
    flaky->BaseMajor = plain.BaseMajor;
    flaky->RemainingStock = 25;
    Module1::gCompanies[5] = flaky;
    own(5, {"1A", "2A"});

    try {
        w->ChooseStock4Computer();
    } catch (const framework::RuntimeException &) {
    }
    const qint64 held = seat1().StockOwned[5];
    EXPECT_EQ(flaky->RemainingStock + held, 25);
    EXPECT_EQ(seat1().Cash + held * 300, 6000);
}

// End Game during the computer's merger wait is held until that merger has run (bonuses
// and trade phase), then made once the loop goes idle; the turn buys nothing, draws
// nothing and arms no timer. Guards the faults where the game was scored with the merger still to come and
// where the turn went on after the end.
TEST_F(ComputerTurn, EndGameDuringTheWaitIsMadeAfterTheMergerAndEndsTheTurn)
{
    own(1, {"1A", "2A", "3A"});
    own(2, {"5A", "6A"});
    seat1().StockOwned[2] = 2;
    computerRack({"4A", "6E", "8G", "10B", "4F", "9D"});
    w->Timer3->start();
    Module1::netFlag = false; // a remote answer is awaited: the queued merger cannot run yet
    bool heldWhileAwaited = false;
    QTimer::singleShot(0, w, [&] {
        w->mnuEndGame()->trigger();
        heldWhileAwaited = w->callHeld() && !Module1::GameOver;
        Module1::netFlag = true; // the answer arrives
    });
    AnswerEveryModal answers;

    w->Play4Computer();
    ASSERT_TRUE(testsupport::waitUntil([] { return Module1::GameOver; }));

    EXPECT_TRUE(heldWhileAwaited);
    EXPECT_FALSE(Module1::gCompanies[2]->isActive);
    const qsizetype merged = w->GameLog.indexOf(name(2) + QStringLiteral(" is being merged into ") + name(1));
    const qsizetype called = w->GameLog.indexOf(QStringLiteral("The game has been called."));
    ASSERT_GE(merged, 0);
    EXPECT_GT(called, merged);
    EXPECT_TRUE(linesStartingWith("Computer #1 bought").isEmpty());
    EXPECT_EQ(seat1().TileCount(), 5) << "no refill";
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_FALSE(w->Timer3->isActive());
}

TEST_F(ComputerTurn, AWindowClosedDuringTheWaitIsNotTouchedAgain)
{
    own(1, {"1A", "2A", "3A"});
    own(2, {"5A", "6A"});
    computerRack({"4A", "6E"});
    w->Timer3->start();
    Module1::netFlag = false;
    // A received "CallGame": the game is called and the board window closed.
    QTimer::singleShot(50, w, [this] {
        w->CallGame(true);
        w->close();
    });
    QTimer release;
    release.setSingleShot(true);
    QObject::connect(&release, &QTimer::timeout, [] { Module1::netFlag = true; });
    release.start(3000);
    QPointer<Window1> watched(w);

    w->Play4Computer();

    EXPECT_EQ(seat1().TileCount(), 1) << "no refill";
    // Whether the closed window is deleted inside the wait or only once the turn has
    // returned depends on the event loop's nesting; either way the turn leaves it alone.
    if (watched) {
        EXPECT_FALSE(w->Timer1->isActive());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    w = watched.data();
}
