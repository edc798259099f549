// Dialogs of a game that another machine calls while they are open: a client's host calls the
// game, its line arriving over loopback. Such a dialog changes, logs and sends nothing: each
// of its buttons only closes it, an open Buy Stock dialog gives way to the final score, and
// Corporation Information still opens, on the game the dialog belongs to.
#include "infodialogs/frmNewCompany.h"
#include "net/NetFixture.h"
#include "stockdialogs/frmBuyStock.h"
#include "stockdialogs/frmCompanyPicker.h"
#include "stockdialogs/frmMultiMerge.h"
#include "stockdialogs/frmStockTrade.h"
#include "support/DialogFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

using namespace testsupport;

// A client whose host calls the game: cash $6,000, company 2 on the board, three shares of
// it held, company 3 dissolved into company 7 with four shares of it held.
class CalledGame : public ClientNet {
protected:
    void SetUp() override
    {
        ClientNet::SetUp();
        Module1::GameOver = false;
        w->firstPlayerKnown = true; // the game has begun
        Module1::CurrentPlayer = 4;
        w->human->CurrentPhase = 2;
        w->human->Cash = 6000;
        own(2, {"4A", "5A"});
        w->human->StockOwned[2] = 3;
        w->human->StockOwned[3] = 4;
        company(3).OldCost = 600;
        company(7).OldCost = 900;
        company(3).RemainingStock = 10;
        company(7).RemainingStock = 20;
    }
    void TearDown() override
    {
        closeFinalScores(w);
        delete frmBuyStock::current();
        ClientNet::TearDown();
    }

    // The host sends "CallGame" and the message pump hears it: the final score opens (and
    // scores the holdings) and the game window is no longer the current one.
    void callFromTheHost()
    {
        host->send(1, "CallGame@\r");
        frmMain::get().Timer3->start();
        ASSERT_TRUE(waitUntil([] { return Module1::GameOver && Window1::current() == nullptr; }));
        atCall = snapshot();
    }

    // What a dialog could change: cash, holdings, bank stock, the log and the choices it
    // leaves in the game window.
    struct Game {
        qint64 cash;
        QList<qint64> held, bank;
        QStringList log;
        QString desolve;
        qint64 selected;
    };
    Game snapshot() const
    {
        Game g{w->human->Cash, {}, {}, w->GameLog, w->Desolve, w->SelectedCompany};
        for (qint64 k = 1; k <= 10; ++k) {
            g.held.append(w->human->StockOwned[k]);
            g.bank.append(company(k).RemainingStock);
        }
        return g;
    }

    // The game as the call left it, and nothing sent to the host at all.
    void expectUnchangedSinceTheCall()
    {
        const Game now = snapshot();
        EXPECT_EQ(now.cash, atCall.cash);
        EXPECT_EQ(now.held, atCall.held);
        EXPECT_EQ(now.bank, atCall.bank);
        EXPECT_EQ(now.log, atCall.log);
        EXPECT_EQ(now.desolve, atCall.desolve);
        EXPECT_EQ(now.selected, atCall.selected);
        EXPECT_TRUE(host->lines(1).isEmpty());
    }

    Game atCall{};
};

TEST_F(CalledGame, AnOpenBuyStockDialogGivesWayToTheFinalScoreAndBuysNothing)
{
    w->SetBuyStockButton();
    ASSERT_TRUE(w->btnBuyStcok->isEnabled());
    QTest::mouseClick(w->btnBuyStcok, Qt::LeftButton);
    QPointer<frmBuyStock> dialog = frmBuyStock::current();
    ASSERT_TRUE(dialog && dialog->isVisible());
    dialog->ListBox1->setCurrentItem(dialog->ListBox1->topLevelItem(0));
    dialog->PopupMenu1->setCurrentIndex(0);
    ASSERT_TRUE(dialog->BevelButton1->isEnabled());

    callFromTheHost();
    EXPECT_EQ(frmBuyStock::current(), nullptr) << "closed as the final score opened";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing stands over the final score";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A dialog still up would get the player's press.
    if (dialog && dialog->isVisible())
        QTest::mouseClick(dialog->BevelButton1, Qt::LeftButton);
    expectUnchangedSinceTheCall();
}

struct TradeCase {
    const char *button;
    const char *typed;
};
void PrintTo(const TradeCase &c, std::ostream *os)
{
    *os << c.button << " with \"" << c.typed << '"';
}

class StockTradeAfterTheCall : public CalledGame, public ::testing::WithParamInterface<TradeCase> {};

TEST_P(StockTradeAfterTheCall, TheButtonOnlyClosesTheDialogAndTheSharesStayHeld)
{
    w->Desolve = QStringLiteral("3,7");
    const bool opened = DialogFixture::openAndAnswer([] { frmStockTrade::ShowModal(); }, [&](QWidget *modal) {
        auto *d = qobject_cast<frmStockTrade *>(modal);
        ASSERT_NE(d, nullptr);
        d->EditField1->setText(QString::fromLatin1(GetParam().typed));
        callFromTheHost();
        auto *button = d->findChild<QAbstractButton *>(QString::fromLatin1(GetParam().button));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(d->isClosed());
        if (!d->isClosed())
            d->Close();
    });
    EXPECT_TRUE(opened);
    expectUnchangedSinceTheCall();
}

INSTANTIATE_TEST_SUITE_P(Buttons, StockTradeAfterTheCall,
                         ::testing::Values(TradeCase{"BevelButton1", "2"},  // Sell
                                           TradeCase{"BevelButton5", "0"},  // Sell All
                                           TradeCase{"BevelButton2", "2"},  // Trade
                                           TradeCase{"BevelButton4", "0"}), // Trade Max
                         [](const auto &info) { return std::string(info.param.button); });

struct ChoiceCase {
    const char *dialog;
    void (*show)();
    const char *candidates; // Window1::Desolve as the opener writes it
    const char *information;
    const char *choice; // the button that decides: a company, or Done
};
void PrintTo(const ChoiceCase &c, std::ostream *os)
{
    *os << c.dialog;
}

class ChoiceAfterTheCall : public CalledGame, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceAfterTheCall, CorporationInformationOpensOnItsGameAndTheChoiceOnlyCloses)
{
    const ChoiceCase &c = GetParam();
    w->Desolve = QString::fromLatin1(c.candidates);
    const bool opened = DialogFixture::openAndAnswer(c.show, [&](QWidget *d) {
        ASSERT_EQ(d->objectName(), QString::fromLatin1(c.dialog));
        callFromTheHost();
        // The list opens over the dialog, on the game it belongs to, without a failure report.
        MessageBoxRecorder report;
        QStringList shares;
        EXPECT_TRUE(DialogFixture::openCompanyInformation(
            d->findChild<QAbstractButton *>(QString::fromLatin1(c.information)), &shares));
        EXPECT_EQ(shares.value(2), QStringLiteral("4")) << "this game's holding of company 3";
        EXPECT_TRUE(report.texts().isEmpty()) << report.texts().join(u'|').toStdString();

        QAbstractButton *choice = QString::fromLatin1(c.choice) == QLatin1String("BevelButton1")
                                      ? DialogFixture::companyButton(d, 1)
                                      : d->findChild<QAbstractButton *>(QString::fromLatin1(c.choice));
        ASSERT_NE(choice, nullptr);
        QTest::mouseClick(choice, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        if (d->isVisible())
            static_cast<QDialog *>(d)->done(0);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(w->Desolve, QString::fromLatin1(c.candidates));
    EXPECT_FALSE(company(1).isActive);
    expectUnchangedSinceTheCall();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ChoiceAfterTheCall,
    ::testing::Values(ChoiceCase{"frmNewCompany", &frmNewCompany::ShowModal, "", "BevelButton2", "BevelButton1"},
                      ChoiceCase{"frmCompanyPicker", &frmCompanyPicker::ShowModal, "2,5", "BevelButton2", "BevelButton1"},
                      ChoiceCase{"frmMultiMerge", &frmMultiMerge::ShowModal, "2,5,6,", "BevelButton2", "BevelButton1"},
                      ChoiceCase{"frmStockTrade", &frmStockTrade::ShowModal, "3,7", "BevelButton6", "BevelButton3"}),
    [](const auto &info) { return std::string(info.param.dialog); });
