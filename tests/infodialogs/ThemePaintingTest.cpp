// The theme's list rows and frames, read back from pictures: both row styles with their
// bevels, rows painted by position (none below the last), the growth chart's top edge,
// and the theme removed (frames and backgrounds gone, row gradients kept).
#include "framework/PaintCache.h"
#include "framework/PictureStore.h"
#include "infodialogs/DialogTheme.h"
#include "infodialogs/frmGrowth.h"
#include "infodialogs/frmNewCompany.h"
#include "infodialogs/frmStats.h"
#include "stockdialogs/frmBuyStock.h"
#include "support/DialogFixture.h"
#include "gamewindow/CompanyRowGradient.h"
#include "gamewindow/ControlKinds.h"

#include <QDialog>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class ThemePaintingTest : public testsupport::DialogFixture {
protected:
    void TearDown() override
    {
        framework::PaintCache::setKeepsPictures(true);
        framework::restorePictures();
        DialogFixture::TearDown();
    }
};

// The widget as it shows, with its paints kept as pictures or made in place.
QImage shot(QWidget *widget, bool keep)
{
    framework::PaintCache::setKeepsPictures(keep);
    const QImage image = widget->grab().toImage();
    framework::PaintCache::setKeepsPictures(true);
    return image;
}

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
            if (!hidden) {
                EXPECT_EQ(shot.pixelColor(5, 200), QColor(204, 225, 153));
            }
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

// Row cells are drawn once per size and pair of colours and blitted afterwards: each blit
// must give the lines' own pixels, the row and column the lines reach past the cell included,
// whatever cell was kept before it.
TEST_F(ThemePaintingTest, AKeptRowCellGivesThePixelsOfItsLines)
{
    const QColor red(200, 40, 30), pale(240, 120, 110), blue(30, 60, 200), sky(110, 140, 250);
    struct Cell {
        QRect rect;
        QColor base, light;
        bool clipped;
    };
    const Cell cells[] = {
        {QRect(0, 0, 120, 22), red, pale, false},
        {QRect(7, 3, 120, 22), blue, sky, false}, // same size, other colours
        {QRect(0, 0, 120, 22), blue, pale, false}, // only the bottom colour differs
        {QRect(0, 0, 121, 22), red, pale, false}, // one wider
        {QRect(2, 5, 120, 27), red, pale, true},  // taller, clipped as the dialogs' lists clip
        {QRect(0, 0, 120, 22), red, pale, true},
    };
    for (const Cell &c : cells) {
        SCOPED_TRACE(c.rect.width() * 100 + c.rect.height());
        auto painted = [&](bool kept) {
            QImage image(140, 40, QImage::Format_RGB32);
            image.fill(Qt::magenta);
            QPainter g(&image);
            if (c.clipped)
                g.setClipRect(c.rect);
            if (kept)
                CompanyRowGradient::paint(g, c.rect, c.base, c.light);
            else
                CompanyRowGradient::draw(g, c.rect, c.base, c.light);
            return image;
        };
        EXPECT_EQ(painted(true), painted(false));
    }
}

// The dialogs' themed paint is kept per dialog class and size: the kept picture gives the
// pixels of the paint made in place (the frame, the dialog's own fill, its company rows) with
// the theme shown and hidden, and a changed frame picture shows at the next opening.
TEST_F(ThemePaintingTest, KeptDialogPaintsGiveTheSamePixelsAndFollowTheirPictures)
{
    for (qint64 k = 1; k <= 4; ++k) {
        Module1::gCompanies[k]->isActive = true;
        Module1::gCompanies[k]->AddSquare(k * 2);
    }
    Module1::CurrentPlayer = 4;
    w->human->CurrentPhase = 2;
    w->human->Cash = 6000;
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "theme hidden" : "theme shown");
        hideTheme(hidden);
        openAndAnswer([] { frmNewCompany::ShowModal(); }, [&](QWidget *dialog) {
            EXPECT_EQ(shot(dialog, true), shot(dialog, false)) << "new company";
            qobject_cast<QDialog *>(dialog)->done(0);
        });
        w->SetBuyStockButton();
        w->btnBuyStcok_Action();
        frmBuyStock *buy = frmBuyStock::current();
        ASSERT_NE(buy, nullptr);
        ASSERT_GT(buy->ListBox1->topLevelItemCount(), 0);
        EXPECT_EQ(shot(buy, true), shot(buy, false)) << "buy stock";
        delete buy;
    }

    hideTheme(false);
    const QImage topPiece = framework::pictureNamed(QStringLiteral("bTopCenter"));
    QImage plain(topPiece.size(), QImage::Format_ARGB32_Premultiplied);
    plain.fill(QColor(200, 0, 0));
    framework::replacePicture(QStringLiteral("bTopCenter"), plain);
    openAndAnswer([] { frmNewCompany::ShowModal(); }, [&](QWidget *dialog) {
        const QImage kept = shot(dialog, true);
        EXPECT_EQ(kept.pixelColor(dialog->width() / 2, 1), QColor(200, 0, 0));
        EXPECT_EQ(kept, shot(dialog, false));
        qobject_cast<QDialog *>(dialog)->done(0);
    });
}
