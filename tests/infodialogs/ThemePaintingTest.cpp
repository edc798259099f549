// The theme's list rows and frames, read back from pictures: both row styles with their
// bevels, rows painted by position (none below the last), the growth chart's top edge,
// and the theme removed (frames and backgrounds gone, row gradients kept).
#include "framework/PictureStore.h"
#include "infodialogs/DialogTheme.h"
#include "infodialogs/frmGrowth.h"
#include "infodialogs/frmStats.h"
#include "support/DialogFixture.h"
#include "gamewindow/CompanyRowGradient.h"
#include "gamewindow/ControlKinds.h"

#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class ThemePaintingTest : public testsupport::DialogFixture {};

// One cell of width W and height 22 painted into a picture of its own.
QImage paintedCell(int W, const QColor &top, const QColor &bottom, DialogTheme::RowStyle style)
{
    QImage cell(W, 22, QImage::Format_RGB32);
    cell.fill(Qt::magenta);
    QPainter g(&cell);
    DialogTheme::paintRowCell(g, QRect(0, 0, W, 22), top, bottom, style);
    return cell;
}

} // namespace

TEST_F(ThemePaintingTest, BothRowStylesGiveTheGradientAndTheBevel)
{
    using DialogTheme::RowStyle;
    const auto [evenTop, evenBottom] = DialogTheme::plainRowColours(0);
    const QImage plain = paintedCell(40, evenTop, evenBottom, RowStyle::Plain);
    EXPECT_EQ(plain.pixelColor(20, 11), QColor(241, 242, 243));
    EXPECT_EQ(plain.pixelColor(20, 1), QColor(251, 252, 253));
    EXPECT_EQ(plain.pixelColor(20, 0), QColor(240, 240, 240)) << "light top";
    EXPECT_EQ(plain.pixelColor(0, 11), QColor(240, 240, 240)) << "light left, plain style only";
    EXPECT_EQ(plain.pixelColor(20, 21), QColor(153, 153, 153)) << "shadow bottom";
    EXPECT_EQ(plain.pixelColor(39, 11), QColor(153, 153, 153)) << "shadow right";
    EXPECT_EQ(DialogTheme::plainRowColours(1), std::make_pair(QColor(234, 255, 236), QColor(211, 230, 213)));
    EXPECT_EQ(DialogTheme::plainRowColours(2), DialogTheme::plainRowColours(0));

    // Company 1, colour (255, 100, 80): its top is lightened but red stays at 255.
    const auto [top, bottom] = DialogTheme::companyRowColours(1);
    EXPECT_EQ(top, QColor(255, 125, 105));
    const QImage company = paintedCell(40, top, bottom, RowStyle::Company);
    EXPECT_EQ(company.pixelColor(20, 11), QColor(255, 112, 92));
    EXPECT_EQ(company.pixelColor(0, 11), QColor(255, 112, 92)) << "no left line in the company style";
    EXPECT_EQ(company.pixelColor(39, 11), QColor(153, 153, 153));
}

TEST_F(ThemePaintingTest, ListsPaintTheirRowsByPositionAndNothingBelowTheLast)
{
    frmStats stats(w);
    stats.resize(stats.size());
    QTreeWidget *list = stats.ListBox1;
    const QImage shot = list->viewport()->grab().toImage();
    for (int r : {0, 4, 9}) {
        const QRect cell = list->visualItemRect(list->topLevelItem(r));
        const auto [top, bottom] = DialogTheme::companyRowColours(r + 1);
        const QColor expected = CompanyRowGradient::lineColour(bottom, top, 1, cell.height());
        EXPECT_EQ(shot.pixelColor(cell.left() + 30, cell.top() + 1), expected) << "row " << r;
    }

    // The ranking list: three rows in room for more; the positions below get nothing.
    auto *ranking = new DesignListBox(&stats);
    ranking->setGeometry(0, 0, 275, 132);
    ranking->setColumnCount(2);
    ranking->RowHeight = 27;
    for (int r = 0; r < 3; ++r)
        new QTreeWidgetItem(ranking, QStringList{QStringLiteral("name"), QStringLiteral("$1")});
    ranking->CellBackgroundPaint = [ranking](QPainter &g, int row, int, const QRect &cell) {
        return DialogTheme::paintPlainRow(g, ranking, row, cell);
    };
    ranking->show();
    const QImage rows = ranking->viewport()->grab().toImage();
    const QRect second = ranking->visualItemRect(ranking->topLevelItem(1));
    const auto [paleTop, paleBottom] = DialogTheme::plainRowColours(1);
    EXPECT_EQ(rows.pixelColor(50, second.top() + 5), CompanyRowGradient::lineColour(paleBottom, paleTop, 5, second.height()))
        << "row 1 is pale green";
    const int below = ranking->visualItemRect(ranking->topLevelItem(2)).bottom() + 10;
    ASSERT_LT(below, rows.height());
    EXPECT_EQ(rows.pixelColor(50, below), ranking->viewport()->palette().color(QPalette::Base))
        << "no row there: the list's own background";
}

TEST_F(ThemePaintingTest, TheGrowthChartHasOnlyItsTopEdgeAndTheThemeRemovedKeepsTheGradients)
{
    const QImage topPiece = framework::pictureNamed(QStringLiteral("bTopCenter"));
    const QImage leftPiece = framework::pictureNamed(QStringLiteral("bLeftCenter"));
    ASSERT_FALSE(topPiece.isNull());
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "theme hidden" : "theme shown");
        hideTheme(hidden);
        openAndAnswer([] { frmGrowth::ShowModal(); }, [&](QWidget *dialog) {
            auto *chart = qobject_cast<frmGrowth *>(dialog);
            EXPECT_EQ(chart->autoFillBackground(), !hidden);
            const QImage shot = chart->grab().toImage();
            const int x = 317;
            EXPECT_EQ(shot.pixelColor(x, 1) == topPiece.pixelColor(x % topPiece.width(), 1), !hidden);
            EXPECT_NE(shot.pixelColor(0, 200), leftPiece.pixelColor(0, 200 % leftPiece.height()))
                << "no left edge";
            if (!hidden)
                EXPECT_EQ(shot.pixelColor(5, 200), QColor(204, 225, 153));
            // The rows keep their gradient either way.
            const QRect cell = chart->ListBox1->visualItemRect(chart->ListBox1->topLevelItem(1));
            const QPoint at = chart->ListBox1->viewport()->mapTo(chart, cell.topLeft() + QPoint(30, 1));
            const auto [paleTop, paleBottom] = DialogTheme::plainRowColours(1);
            EXPECT_EQ(shot.pixelColor(at), CompanyRowGradient::lineColour(paleBottom, paleTop, 1, cell.height()))
                << "odd row, pale green";
            chart->PushButton1->click();
        });
    }
}
