// The Stock Trade dialog: its opening (the two companies from Window1::Desolve, the cash,
// the holding, both recorded prices and logos), its buttons, its themed frame, and the
// sale and the trade themselves. Opened by the trade phase after a merger for the local
// player only; each sale or trade is logged, then sent to the other machines.
#include "stockdialogs/frmStockTrade.h"
#include "infodialogs/frmStats.h"
#include "app/App.h"
#include "board/Pictures.h"
#include "framework/Failure.h"
#include "framework/Guard.h"
#include "framework/Money.h"
#include "framework/Numeric.h"
#include "framework/PictureStore.h"
#include "gamewindow/ControlKinds.h"
#include "gamewindow/Window1.h"
#include "infodialogs/DialogTheme.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace {

QPointer<frmStockTrade> openDialog;

// The cash with the mask "$###,###": no digit at all for zero.
QString dollars(qint64 amount)
{
    return QStringLiteral("$") + framework::moneyPattern(amount);
}

// A count as the field shows it: whole numbers as plain digits, others as typed ("1.5").
QString countText(double value)
{
    if (value == double(framework::truncToInteger(value)))
        return QString::number(framework::truncToInteger(value));
    return QString::number(value, 'g', 15);
}

} // namespace

bool frmStockTrade::parseDesolve(const QString &desolve, qint64 &dead, qint64 &keep)
{
    const QStringList pieces = desolve.split(QLatin1Char(','));
    if (pieces.size() < 2)
        return false;
    dead = framework::valInt(pieces[0]);
    keep = framework::valInt(pieces[1]);
    return dead >= 1 && dead <= 10 && keep >= 1 && keep <= 10 && dead != keep;
}

void frmStockTrade::ShowModal()
{
    Window1 *window = Window1::current();
    if (!window)
        framework::raiseNilObject("Window1");
    // The openers always name two companies; anything else would have the dialog sell a
    // company into itself or index past the companies, so it is refused as a failure.
    qint64 dead = 0;
    qint64 keep = 0;
    if (!parseDesolve(window->Desolve, dead, keep))
        throw framework::OutOfBoundsException(QStringLiteral("The Stock Trade dialog was asked for \"") + window->Desolve +
                                                  QStringLiteral("\", which names no dissolved and surviving company."),
                                              framework::kOutOfBoundsErrorNumber);
    // A child of the game window, so it goes when that window goes; held by a guarded
    // pointer for the same reason.
    QPointer<frmStockTrade> dialog = new frmStockTrade(window);
    openDialog = dialog;
    dialog->exec();
    delete dialog.data();
}

frmStockTrade *frmStockTrade::current()
{
    return openDialog.data();
}

frmStockTrade::frmStockTrade(QWidget *parent) : ChoiceDialog(parent, QStringLiteral("frmStockTrade"))
{
    Layout();
    CreateControls();
    Event_Open();
}

void frmStockTrade::Close()
{
    closed = true;
    ChoiceDialog::Close();
}

void frmStockTrade::Event_Open()
{
    using namespace Module1;
    QString step;
    try {
        GlobalErrorLocation = QStringLiteral("frmStockTrade_Open");
        // The theme colour whatever App::HideTheme says: here the switch only hides the border.
        DialogTheme::setBackColor(this, DialogTheme::backColor, true);
        Window1 &window = gameWindow();
        const cHuman &human = *window.human;

        step = QStringLiteral("1");
        window.Canvas1->repaint();
        window.ShowHumanStock();

        step = QStringLiteral("2");
        if (!parseDesolve(window.Desolve, oindex, nindex))
            framework::raiseOutOfBounds(oindex, 10);
        lblCash->setText(dollars(human.Cash));

        const Company &dead = *gCompanies[oindex];
        const Company &keep = *gCompanies[nindex];
        step = QStringLiteral("3");
        StaticText3->setText(QStringLiteral("Number of shares to sell/trade of ") + dead.Name + QStringLiteral(":"));
        StaticText10->setText(dead.Name + QStringLiteral(" is being dissolved and merged into ") + keep.Name +
                              QStringLiteral("!"));

        step = QStringLiteral("4");
        StaticText1->setText(QStringLiteral("Stock holdings for ") + dead.Name + QStringLiteral(":"));
        StaticText2->setText(QString::number(human.StockOwned[oindex]));
        StaticText6->setText(dead.Name + QStringLiteral(" current stock value:"));
        StaticText7->setText(QString::number(dead.OldCost));

        step = QStringLiteral("5");
        StaticText4->setText(QStringLiteral("Stock remaining in ") + keep.Name + QStringLiteral(":"));
        StaticText5->setText(QString::number(keep.RemainingStock));
        StaticText8->setText(keep.Name + QStringLiteral(" future stock value:"));
        StaticText9->setText(QString::number(keep.OldCost));

        step = QStringLiteral("6");
        if (keep.RemainingStock == 0) {
            BevelButton2->setEnabled(false);
            BevelButton4->setEnabled(false);
            EditField1->setText(StaticText2->text());
        }

        step = QStringLiteral("7");
        if (human.StockOwned[oindex] == 1) {
            BevelButton2->setEnabled(false);
            BevelButton4->setEnabled(false);
            EditField1->setText(QStringLiteral("1"));
        }

        step = QStringLiteral("8");
        closedLogo = QImage(48, 48, QImage::Format_ARGB32_Premultiplied);
        closedLogo.fill(Qt::transparent);
        {
            QPainter g(&closedLogo);
            g.drawImage(0, 0, companyPhoto(oindex));
            g.drawImage(0, 0, framework::pictureNamed(QStringLiteral("ClosedSign")));
        }
        survivorLogo = companyPhoto(nindex);
        Canvas1->update();
        Canvas2->update();
        EditField1->setFocus();
        EditField1->selectAll();
    } catch (framework::RuntimeException &e) {
        RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmStockTrade.Open.") + step);
    }
}

void frmStockTrade::Event_Paint(QPainter &g)
{
    if (App::HideTheme())
        return;
    using DialogTheme::Corner;
    using DialogTheme::Edge;
    const QSize area = size();
    DialogTheme::tileEdge(g, QStringLiteral("bTopCenter"), Edge::Top, area);
    DialogTheme::tileEdge(g, QStringLiteral("bBottomCenter"), Edge::Bottom, area);
    DialogTheme::tileEdge(g, QStringLiteral("bLeftCenter"), Edge::Left, area);
    DialogTheme::tileEdge(g, QStringLiteral("bRightCenter"), Edge::Right, area);
    DialogTheme::drawCorner(g, QStringLiteral("bUpperLeft"), Corner::UpperLeft, area);
    DialogTheme::drawCorner(g, QStringLiteral("bUpperRight"), Corner::UpperRight, area);
    DialogTheme::drawCorner(g, QStringLiteral("bLowerLeft"), Corner::LowerLeft, area);
    DialogTheme::drawCorner(g, QStringLiteral("bLowerRight"), Corner::LowerRight, area);
}

void frmStockTrade::paintEvent(QPaintEvent *)
{
    framework::guarded([&] {
        QPainter g(this);
        DialogTheme::paintDialog(g, this, [this](QPainter &p) { Event_Paint(p); });
    });
}

void frmStockTrade::Event_Close()
{
}

// ---- the buttons ----
// Once the game is over each of them only closes the dialog, which leaves the shares held
// (Corporation Information still opens).

void frmStockTrade::BevelButton1_Action()
{
    if (closeIfGameOver())
        return;
    doSell();
}

void frmStockTrade::BevelButton5_Action()
{
    if (closeIfGameOver())
        return;
    EditField1->setText(QString::number(gameWindow().human->StockOwned[oindex]));
    doSell();
}

void frmStockTrade::BevelButton2_Action()
{
    if (closeIfGameOver())
        return;
    DoTrade();
}

void frmStockTrade::BevelButton4_Action()
{
    if (closeIfGameOver())
        return;
    Window1 &window = gameWindow();
    const qint64 h = window.human->StockOwned[oindex];
    qint64 n = h % 2 == 0 ? h : h - 1;
    const qint64 remaining = Module1::gCompanies[nindex]->RemainingStock;
    if (n / 2 > remaining)
        n = 2 * remaining;
    EditField1->setText(QString::number(n));
    QPointer<frmStockTrade> self(this);
    DoTrade();
    if (!self || closed)
        return;
    if (gameWindow().human->StockOwned[oindex] >= 1) {
        BevelButton2->setEnabled(false);
        BevelButton4->setEnabled(false);
    }
}

void frmStockTrade::BevelButton3_Action()
{
    if (closeIfGameOver())
        return;
    gameWindow().ShowHumanStock();
    Event_Close();
    Close();
}

void frmStockTrade::BevelButton6_Action()
{
    // The company information list over this dialog; the decision waits until it closes.
    frmStats::ShowModal(this);
}

// ---- the sale and the trade ----

void frmStockTrade::doSell()
{
    using namespace Module1;
    QPointer<frmStockTrade> self(this);
    Window1 &window = gameWindow();
    cHuman &human = *window.human;
    Company &dead = *gCompanies[oindex];
    // Shares are whole: the count is truncated before any use, so a typed "2.5" sells 2
    // here and on every other machine, and "3abc" sells and logs 3.
    const qint64 n = framework::valInt(EditField1->text());
    const qint64 held = human.StockOwned[oindex];
    bool sold = false;
    if (n < 0 || n > held) {
        ShowMessageBox(QStringLiteral("You do not own this many shares of stock"), 2);
        // The box runs the event loop, in which the game may have been called.
        if (!self || closeIfGameOver())
            return;
    } else {
        human.Cash += dead.OldCost * n;
        human.StockOwned[oindex] = held - n;
        dead.RemainingStock += n;
        StaticText2->setText(QString::number(human.StockOwned[oindex]));
        window.Add2List(gOtherPlayers[4]->Name + QStringLiteral(" sold ") + QString::number(n) +
                            QStringLiteral(" shares of ") + dead.Name,
                        -1);
        lblCash->setText(dollars(human.Cash));
        sold = true;
    }
    window.ShowHumanStock();
    if (sold)
        GameMessages::sendGameMessage(QStringLiteral("StockBought") + sep + QString::number(gOtherPlayers[4]->UID) + sep +
                                      QString::number(-n) + sep + QString::number(oindex) + sep +
                                      QString::number(dead.OldCost) + sep + EOL);
    if (human.StockOwned[oindex] == 0)
        Close();
    else
        EditField1->setText(QString::number(human.StockOwned[oindex]));
}

void frmStockTrade::DoTrade()
{
    using namespace Module1;
    Window1 &window = gameWindow();
    cHuman &human = *window.human;
    Company &dead = *gCompanies[oindex];
    Company &keep = *gCompanies[nindex];
    const double n = framework::val(EditField1->text());
    if (n < 2) {
        ShowMessageBox(QStringLiteral("You may not trade less than 2 shares of stock."), 0);
        return;
    }
    const qint64 a = framework::truncToInteger(n / 2);
    if (double(a) != n / 2) {
        QPointer<frmStockTrade> self(this);
        ShowMessageBox(QStringLiteral("You must trade an even number of stock."), 2);
        if (self)
            EditField1->setText(countText(n - 1));
        return;
    }
    if (keep.RemainingStock < a) {
        ShowMessageBox(QStringLiteral("Not enough stock remaining in ") + keep.Name +
                           QStringLiteral(" to complete this trade."),
                       2);
        return;
    }
    const qint64 held = human.StockOwned[oindex];
    if (2 * a > held) {
        ShowMessageBox(QStringLiteral("You do not own this many shares of stock"), 2);
        return;
    }

    human.StockOwned[nindex] = human.StockOwned[nindex] + a;
    keep.RemainingStock -= a;
    dead.RemainingStock += 2 * a;
    human.StockOwned[oindex] = held - 2 * a;
    window.ShowHumanStock();
    StaticText2->setText(QString::number(human.StockOwned[oindex]));
    StaticText5->setText(QString::number(keep.RemainingStock));
    // The counts actually moved, as digits: whatever was typed never reaches the log or the wire.
    window.Add2List(gOtherPlayers[4]->Name + QStringLiteral(" traded ") + QString::number(2 * a) +
                        QStringLiteral(" shares of  ") + dead.Name + QStringLiteral(" for ") + QString::number(a) +
                        QStringLiteral(" shares of ") + keep.Name,
                    -1);
    GameMessages::sendGameMessage(QStringLiteral("StockTraded") + sep + QString::number(gOtherPlayers[4]->UID) + sep +
                                  QString::number(oindex) + sep + QString::number(2 * a) + sep +
                                  QString::number(nindex) + sep + EOL);
    if (human.StockOwned[oindex] == 0)
        Close();
    else
        EditField1->setText(QString::number(human.StockOwned[oindex]));
}
