// The final scoring, run once as the final-score window opens: the snapshot of every seat,
// the final bonuses, the sale of the active companies' shares, the closing lines of the
// game log, the ranking, the breakdown table and the pictures of the final board. Nothing
// of it is sent to other machines: the bonuses are paid with ShowFinalScoreFlag set, and
// the closing lines go into the log raw.
#include "score/frmFinalScore.h"
#include "board/Pictures.h"
#include "framework/Failure.h"
#include "framework/Money.h"
#include "gamewindow/ControlKinds.h"
#include "gamewindow/Window1.h"
#include "infodialogs/DialogTheme.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "score/FinalScoreRules.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

frmFinalScore *frmFinalScore::showFor(Window1 *game)
{
    // Always a new window: one left open from an earlier game is never reused, since its
    // scoring would not run for this game.
    auto *window = new frmFinalScore(game);
    try {
        window->Event_Open();
    } catch (...) {
        window->show();
        throw;
    }
    window->show();
    return window;
}

frmFinalScore::frmFinalScore(Window1 *game) : QMainWindow(nullptr), game(game)
{
    Layout();
    CreateControls();
    // Centred on the screen of the game window (the primary screen without one).
    QScreen *screen = game && game->screen() ? game->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        adjustSize();
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void frmFinalScore::ListBox2_Open()
{
    ListBox2->setColumnAlignment(0, Qt::AlignLeft);
    for (int c = 1; c <= 4; ++c)
        ListBox2->setColumnAlignment(c, Qt::AlignHCenter);
    ListBox2->setSortingEnabled(false);
}

void frmFinalScore::Event_Open()
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("frmFinalScore_Open");
    backdrop = FinalScore3D();
    ListBox1->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Score")});
    ListBox1->setColumnAlignment(1, Qt::AlignHCenter);
    ListBox1->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    if (!game)
        framework::raiseNilObject("Window1");
    Window1 &w = *game;
    cHuman &human = *w.human;

    // The snapshot: shares and cash before the final bonuses and the sale.
    for (qint64 seat = 1; seat <= 4; ++seat) {
        auto held = framework::makeRef<OtherPlayers>();
        for (qint64 c = 1; c <= 10; ++c)
            held->StockOwned[c] = seat == 4 ? human.StockOwned[c] : gOtherPlayers[seat]->StockOwned[c];
        held->Cash = seat == 4 ? human.Cash : gOtherPlayers[seat]->Cash;
        StockHeld[seat] = held;
    }
    // The tallies of the game's mergers are wiped: from here they hold the final bonuses.
    for (qint64 seat = 1; seat <= 3; ++seat)
        for (qint64 c = 1; c <= 10; ++c)
            gOtherPlayers[seat]->StockBonus[c] = 0;
    for (qint64 c = 1; c <= 10; ++c)
        human.StockBonus[c] = 0;
    for (qint64 c = 1; c <= 10; ++c)
        if (gCompanies[c]->isActive) {
            ShowFinalScoreFlag = true;
            w.BonusPayout(c);
        }
    for (qint64 seat = 1; seat <= 4; ++seat)
        for (qint64 c = 1; c <= 10; ++c)
            StockHeld[seat]->StockBonus[c] = seat == 4 ? human.StockBonus[c] : gOtherPlayers[seat]->StockBonus[c];

    // The sale: every share of an active company at its price; shares of a company gone
    // from the board are kept and count for nothing.
    auto sell = [](framework::Array<qint64> &owned) {
        qint64 proceeds = 0;
        for (qint64 c = 1; c <= 10; ++c)
            if (gCompanies[c]->isActive) {
                proceeds += owned[c] * gCompanies[c]->TotalCost();
                owned[c] = 0;
            }
        return proceeds;
    };
    QList<FinalScoreRules::Ranked> ranking;
    const qint64 total = sell(human.StockOwned) + human.Cash;
    ranking.append({gOtherPlayers[4]->Name, total});
    human.Cash = total;
    // The closing lines: raw (no time, no turn number) and never relayed.
    w.appendLogLine(QStringLiteral("You ended the game with $") + framework::moneyPattern(total) +
                    QStringLiteral("."));
    for (qint64 seat = 1; seat <= 3; ++seat) {
        OtherPlayers &p = *gOtherPlayers[seat];
        if (p.Type == 3)
            continue;
        // The seat's own cash keeps the final bonuses but not the sale: its final score
        // lives only in its closing line and its ranking row.
        const qint64 sum = sell(p.StockOwned) + p.Cash;
        w.appendLogLine(p.Name + QStringLiteral(" ended the game with $") + framework::moneyPattern(sum) +
                        QStringLiteral("."));
        FinalScoreRules::insertRanked(ranking, p.Name, sum);
    }
    for (const FinalScoreRules::Ranked &entry : ranking) {
        auto *row = new QTreeWidgetItem(ListBox1, QStringList{entry.name});
        row->setText(1, QStringLiteral("$") + framework::moneyPattern(entry.score));
    }
    w.ShowHumanStock();
    w.ShowOtherStock();
    logCopy = w.GameLogText();
    EditField1->setPlainText(logCopy);
    FillValues();

    const QSize size(int(BoardColumnCount * 50), 400);
    pGame = QImage(size, QImage::Format_RGB32);
    {
        QPainter g(&pGame);
        w.DrawBoard(&g, false, false);
    }
    pNamed = QImage(size, QImage::Format_RGB32);
    {
        QPainter g(&pNamed);
        w.DrawBoard(&g, true, false);
    }
    Canvas1->update();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmFinalScore.Open"));
}

void frmFinalScore::FillValues()
{
    using namespace Module1;
    ListBox2->setHeaderLabels({QStringLiteral("Corporation"), QStringLiteral("You"), gOtherPlayers[1]->Name,
                               gOtherPlayers[2]->Name, gOtherPlayers[3]->Name});
    for (int c = 0; c < 5; ++c)
        ListBox2->headerItem()->setTextAlignment(c, (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    // Column 1 is the local player, then seats 1, 2, 3.
    static constexpr qint64 seatOfColumn[5] = {0, 4, 1, 2, 3};
    for (qint64 c = 1; c <= 10; ++c) {
        const Company &company = *gCompanies[c];
        auto *row = new QTreeWidgetItem(ListBox2, QStringList{company.Name});
        row->setData(0, Qt::UserRole, QString::number(c));
        for (int column = 1; column <= 4; ++column) {
            const OtherPlayers &held = *StockHeld[seatOfColumn[column]];
            row->setText(column, FinalScoreRules::breakdownCell(held.StockOwned[c], company.TotalCost(),
                                                                held.StockBonus[c], company.isActive));
        }
    }
    auto *cash = new QTreeWidgetItem(ListBox2, QStringList{QStringLiteral("Cash")});
    for (int column = 1; column <= 4; ++column)
        cash->setText(column, QStringLiteral("$") + framework::moneyPattern(StockHeld[seatOfColumn[column]]->Cash));
}

bool frmFinalScore::ListBox1_CellBackgroundPaint(QPainter &g, int row, int, const QRect &cell)
{
    return DialogTheme::paintPlainRow(g, ListBox1, row, cell);
}

bool frmFinalScore::ListBox2_CellBackgroundPaint(QPainter &g, int row, int, const QRect &cell)
{
    // Rows 0 to 9 are the companies; row 10 is the "Cash" row.
    return DialogTheme::paintCompanyRow(g, ListBox2, row, cell, 10);
}
