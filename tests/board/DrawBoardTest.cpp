// The board's layers, checked by their pixels against the pieces they are drawn from.
#include "BoardFixture.h"
#include "board/Pictures.h"
#include "framework/PictureStore.h"

#include <QAction>
#include <QListWidget>

namespace {

QRgb blend(QRgb under, QColor tint, int alpha = 191)
{
    // Mixes each channel as (tint × alpha + under × (255 − alpha) + 127) / 255. For example, under
    // 0, tint 255 and alpha 191 give 48832 / 255 = 191.
    auto mix = [alpha](int a, int b) { return (b * alpha + a * (255 - alpha) + 127) / 255; };
    return qRgb(mix(qRed(under), tint.red()), mix(qGreen(under), tint.green()), mix(qBlue(under), tint.blue()));
}

bool near(QRgb a, QRgb b, int tolerance = 2)
{
    // Compares the three colour channels only; alpha is ignored.
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

TEST_F(BoardTest, AnEmptyBoardIsTheBackgroundWithEverySquareNamedInBlack)
{
    // Without names or hints, the whole 601 × 401 picture (12 × 50 + 1 by 8 × 50 + 1) equals the
    // background.
    EXPECT_TRUE(sameAt(board(false, false), QRect(0, 0, 601, 401), w->BoardBackground));
    const QImage named = board(true, false);
    // "1A" starts at x 18, "10A" (three characters) at 15; both sit on the baseline at 30.
    const QRect first = darkBox(named, QRect(2, 2, 46, 46));
    EXPECT_NEAR(first.left(), 18, 1);
    EXPECT_NEAR(first.bottom(), 29, 1);
    const QRect tenth = darkBox(named, QRect(452, 2, 46, 46));
    // 10A's cell starts at x 450, so its name starts 15 pixels into the cell.
    EXPECT_NEAR(tenth.left(), 465, 1);
    EXPECT_NEAR(tenth.bottom(), 29, 1);
    for (qint64 s = 1; s <= 96; ++s) {
        // Square s sits at column (s − 1) % 12 and row (s − 1) / 12. For example, s = 13 is at (0,
        // 50), which is 1B.
        const QPoint at(int(50 * ((s - 1) % 12)), int(50 * ((s - 1) / 12)));
        EXPECT_FALSE(darkBox(named, QRect(at + QPoint(2, 2), QSize(46, 46))).isEmpty()) << "square " << s;
    }
}

TEST_F(BoardTest, CompanyTilesCarryTheLogoOnTheHomeSquareAndTheBadgeFromCMinus2Squares)
{
    struct Case {
        std::initializer_list<const char *> squares;
        bool safe;
    };
    // 12 columns: a company of 10 squares (C - 2) is safe, one of 9 is not.
    for (const Case &c : {Case{{"1B", "2B", "3B", "4B", "5B", "6B", "7B", "8B", "9B", "10B"}, true},
                          Case{{"1B", "2B", "3B", "4B", "5B", "6B", "7B", "8B", "9B"}, false}}) {
        // The built squares and the company's squares are cleared, so the ten from the first case
        // do not stay for the second.
        w->BuiltSquares.clear();
        Module1::gCompanies[3]->RemoveAllSquares();
        own(3, c.squares);
        Module1::gCompanies[3]->HomeSquare = sq("1B");
        const QImage picture = board(true, false);
        // The first 49 × 49 of the tile picture is used, matching the area inside the grid lines.
        const QImage tile = Module1::gCompanies[3]->TilePicture.copy(0, 0, 49, 49);
        // The home square shows the logo drawn one pixel down on the tile.
        const QImage logo = over(tile, Module1::gCompanies[3]->Photo, QPoint(0, 1));
        EXPECT_TRUE(sameAt(picture, QRect(cell("1B") + QPoint(1, 1), QSize(49, 49)), logo)) << "home square";
        // A safe company's other tiles carry the badge placed at (−1, −1); an unsafe one's stay
        // plain.
        const QImage plain = c.safe ? over(tile, w->pSafeBadge, QPoint(-1, -1)) : tile;
        EXPECT_TRUE(sameAt(picture, QRect(cell("4B") + QPoint(1, 1), QSize(49, 49)), plain)) << "safe " << c.safe;
        // The tile leaves the grid line to its left and top and covers the one below it.
        EXPECT_EQ(picture.pixel(cell("4B") + QPoint(0, 20)), qRgb(0, 0, 0));
        EXPECT_EQ(picture.pixel(cell("4B") + QPoint(20, 0)), qRgb(0, 0, 0));
        // The grid line at y 50 takes the tile's last row, row 49, made opaque.
        EXPECT_EQ(picture.pixel(cell("4B") + QPoint(20, 50)),
                  Module1::gCompanies[3]->TilePicture.pixel(19, 49) | 0xff000000u);
    }
}

TEST_F(BoardTest, APlainBuildingDefunctAndBurnMarksGoOverTheirWholeCell)
{
    lay({"5C"}); // laid, owned by no company
    w->isDefunct[sq("7D")] = true;
    // Burn mark 2 is chosen.
    w->isSquareBurned[sq("9E")] = 2;
    const QImage picture = board(false, false);
    EXPECT_TRUE(sameAt(picture, QRect(cell("5C"), QSize(50, 50)), companypic()));
    EXPECT_TRUE(sameAt(picture, QRect(cell("7D"), QSize(50, 50)), pDefunct()));
    const QImage ground = w->BoardBackground.copy(QRect(cell("9E"), QSize(50, 50)));
    // Only the left 50 × 50 of the 100 × 50 burn band is drawn over the cell.
    EXPECT_TRUE(sameAt(picture, QRect(cell("9E"), QSize(50, 50)), over(ground, Module1::pBurns[2].copy(0, 0, 50, 50))));
    // The burn band keeps its mask in its right half and carries it as alpha on the left.
    const QImage band = Module1::pBurns[2];
    EXPECT_EQ(band.size(), QSize(100, 50));
    const QImage strip = burn2();
    // The alpha at p is 255 minus the grey of burn2 at p + (50, 100). For example, a black mask
    // pixel (grey 0) gives a fully opaque pixel.
    for (QPoint p : {QPoint(0, 0), QPoint(25, 25), QPoint(40, 12)})
        EXPECT_EQ(qAlpha(band.pixel(p)), 255 - qGray(strip.pixel(p + QPoint(50, 100))));
}

TEST_F(BoardTest, GardensHangSevenPixelsUpAndLeftInListOrderAndTheirSquaresAreUnnamed)
{
    // Square 17 is at column 16 % 12 = 4 and row 16 / 12 = 1, which is 5B. Square 32 is at column
    // 7 and row 2, which is 8C. The first garden in the list takes pGarden[0] and the second takes
    // pGarden[1].
    Module1::UrbanRenewal = QStringLiteral("@17@32@");
    const QImage picture = board(true, false);
    // 65 = 7 + 50 + 8, so a garden reaches 7 pixels up and left and 8 pixels right and down.
    const QImage around17 = w->BoardBackground.copy(QRect(cell("5B") - QPoint(7, 7), QSize(65, 65)));
    EXPECT_TRUE(sameAt(picture, QRect(cell("5B") - QPoint(7, 7), QSize(65, 65)), over(around17, w->pGarden[0])));
    const QImage around32 = w->BoardBackground.copy(QRect(cell("8C") - QPoint(7, 7), QSize(65, 65)));
    EXPECT_TRUE(sameAt(picture, QRect(cell("8C") - QPoint(7, 7), QSize(65, 65)), over(around32, w->pGarden[1])));
    Module1::UrbanRenewal.clear();
    EXPECT_TRUE(sameAt(board(false, false), QRect(0, 0, 601, 401), w->BoardBackground)) << "no list, no garden";
}

TEST_F(BoardTest, HintsTintTheRackGreenOrBrownWithAConeWhereATileCanNeverBePlayed)
{
    // Every company active; 3D beside a lone building would found an eleventh.
    const char *homes[10] = {"1H", "3H", "5H", "7H", "9H", "11H", "1F", "12F", "6F", "8F"};
    // Each of the ten companies gets a one-square home, so every company is active.
    for (qint64 k = 1; k <= 10; ++k)
        own(k, {homes[k - 1]});
    // 3C is a building no company owns, and 3D touches it.
    lay({"3C"});
    rack({"3D", "10A"});
    MenuBar1::get().mnuShowPlays->setChecked(true);
    w->human->CurrentPhase = 1;
    Module1::CurrentPlayer = 4;
    const QImage picture = board(true, true);
    const QImage ground = w->BoardBackground.copy(QRect(cell("3D") + QPoint(1, 1), QSize(48, 48)));
    QImage brown(48, 48, QImage::Format_ARGB32_Premultiplied);
    // The brown tint is (160, 130, 100) at alpha 191, about 75%.
    brown.fill(QColor(160, 130, 100, 191));
    // A tolerance of 1 allows for rounding in the blend.
    EXPECT_TRUE(sameAt(picture, QRect(cell("3D") + QPoint(1, 1), QSize(48, 48)), over(over(ground, brown), RoadCone()), 1))
        << "brown, cone, and no name";
    const QPoint green = cell("10A") + QPoint(5, 5);
    // A playable rack tile gets the green tint (110, 150, 110) through the same blend.
    EXPECT_TRUE(near(picture.pixel(green), blend(w->BoardBackground.pixel(green), QColor(110, 150, 110))));
    EXPECT_FALSE(darkBox(picture, QRect(cell("10A") + QPoint(12, 16), QSize(28, 16))).isEmpty()) << "named";

    // With one company free the founding tile is fine: green, named.
    Module1::gCompanies[10]->isActive = false;
    const QImage freed = board(true, true);
    const QPoint p = cell("3D") + QPoint(5, 5);
    EXPECT_TRUE(near(freed.pixel(p), blend(w->BoardBackground.pixel(p), QColor(110, 150, 110))));

    // Another seat's turn: brown on every rack tile, no cone, names kept.
    Module1::gCompanies[10]->isActive = true;
    // Seat 4 is the human's; seat 2 on turn marks the whole rack brown.
    Module1::CurrentPlayer = 2;
    const QImage other = board(true, true);
    EXPECT_TRUE(near(other.pixel(p), blend(w->BoardBackground.pixel(p), QColor(160, 130, 100))));
    EXPECT_FALSE(darkBox(other, QRect(cell("3D") + QPoint(12, 16), QSize(28, 16))).isEmpty());

    // Hints off and no Shift: the rack is not marked.
    MenuBar1::get().mnuShowPlays->setChecked(false);
    // ORing in 0xff000000 makes the background pixel opaque so it can be compared with the
    // rendered one.
    EXPECT_EQ(board(false, true).pixel(p), w->BoardBackground.pixel(p) | 0xff000000u);
    // ShowAllSquares brings the marks back even with the hints menu off.
    w->ShowAllSquares = true;
    EXPECT_NE(board(false, true).pixel(p), w->BoardBackground.pixel(p) | 0xff000000u) << "Shift shows them";
}

TEST_F(BoardTest, TheMouseMarkAndTheCanvasCursor)
{
    own(2, {"8E", "9E"});
    rack({"4B"});
    Module1::CurrentPlayer = 4;
    w->human->CurrentPhase = 1;
    // Each call selects the named square and renders a new picture.
    auto marked = [this](const char *label) {
        w->SelectedSquare = sq(label);
        return board(false, true);
    };
    // A playable rack tile: green, the highlight, the pointing hand.
    QImage picture = marked("4B");
    const QImage ground = w->BoardBackground.copy(QRect(cell("4B") + QPoint(1, 1), QSize(48, 48)));
    QImage green(48, 48, QImage::Format_ARGB32_Premultiplied);
    green.fill(QColor(110, 150, 110, 191));
    // The playable tile shows the green tint with the pTileSelecter highlight over it.
    EXPECT_TRUE(sameAt(picture, QRect(cell("4B") + QPoint(1, 1), QSize(48, 48)), over(over(ground, green), w->pTileSelecter), 1));
    EXPECT_EQ(w->Canvas1->cursor().shape(), Qt::PointingHandCursor);
    // A free square not in the rack: red and a black X.
    picture = marked("6F");
    // A free square that is not in the rack gets the red tint (150, 110, 110), with black X pixels
    // at (20, 20) and (15, 34).
    const QPoint red = cell("6F") + QPoint(5, 30);
    EXPECT_TRUE(near(picture.pixel(red), blend(w->BoardBackground.pixel(red), QColor(150, 110, 110))));
    EXPECT_EQ(picture.pixel(cell("6F") + QPoint(20, 20)), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(cell("6F") + QPoint(15, 34)), qRgb(0, 0, 0));
    EXPECT_EQ(w->Canvas1->cursor().shape(), Qt::ArrowCursor);
    // A laid square: nothing.
    const QImage plain = board(false, false);
    EXPECT_TRUE(sameAt(marked("8E"), QRect(cell("8E"), QSize(50, 50)), plain.copy(QRect(cell("8E"), QSize(50, 50)))));
    // Once the tile is laid: opaque brown, with the X off the rack.
    w->human->CurrentPhase = 2;
    picture = marked("4B");
    EXPECT_EQ(picture.pixel(cell("4B") + QPoint(5, 5)), qRgb(160, 130, 100));
    EXPECT_NE(picture.pixel(cell("4B") + QPoint(20, 20)), qRgb(0, 0, 0));
    EXPECT_EQ(w->Canvas1->cursor().shape(), Qt::ArrowCursor);
    picture = marked("6F");
    EXPECT_EQ(picture.pixel(cell("6F") + QPoint(5, 30)), qRgb(160, 130, 100));
    EXPECT_EQ(picture.pixel(cell("6F") + QPoint(20, 20)), qRgb(0, 0, 0));
}

TEST_F(BoardTest, TheBoardIsStretchedOverEveryDestination)
{
    const QImage picture = board(true, true);
    // 12 columns on the 601 x 401 canvas: pixel for pixel.
    QImage canvas(601, 401, QImage::Format_ARGB32);
    {
        QPainter g(&canvas);
        // Drawn onto a canvas the size of the board, the result matches the board picture pixel
        // for pixel.
        w->DrawBoard(&g, true, true);
    }
    EXPECT_TRUE(sameAt(canvas, canvas.rect(), picture));
    // The final score's 50 C x 400 picture is filled whole.
    QImage thumbnail(600, 400, QImage::Format_ARGB32);
    // Magenta marks any pixel left unpainted; the corners and the centre must all be painted.
    thumbnail.fill(Qt::magenta);
    {
        QPainter g(&thumbnail);
        w->DrawBoard(&g, false, false);
    }
    for (QPoint p : {QPoint(599, 399), QPoint(0, 0), QPoint(599, 0), QPoint(300, 200)})
        EXPECT_NE(thumbnail.pixel(p), QColor(Qt::magenta).rgb());

    // 24 columns squeezed into 601: every grid line still shows.
    recreate(24);
    const QImage wide = board(false, false);
    // 24 columns make the board 24 × 50 + 1 = 1201 pixels wide.
    EXPECT_EQ(wide.size(), QSize(1201, 401));
    QImage squeezed(601, 401, QImage::Format_ARGB32);
    {
        QPainter g(&squeezed);
        w->DrawBoard(&g, false, false);
    }
    for (int c = 1; c < 24; ++c) {
        // Grid line c, at x 50c on the board, maps to 50c × 601 / 1201 on the squeezed canvas. For
        // example, c = 12 gives 300.25, rounded to 300. Row y 225 lies inside the board's fifth
        // row, away from any horizontal line.
        const int x = int(std::lround(50.0 * c * 601.0 / 1201.0));
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx)
            darkest = qMin(darkest, qGray(squeezed.pixel(x + dx, 225)));
        EXPECT_LT(darkest, 160) << "grid line " << c;
    }
    QImage full(1201, 401, QImage::Format_ARGB32);
    {
        QPainter g(&full);
        w->DrawBoard(&g, false, false);
    }
    // At full size no scaling takes place, so the drawing equals the board picture.
    EXPECT_TRUE(sameAt(full, full.rect(), wide));
}

TEST_F(BoardTest, AMissingPictureDrawsNothingAndTheRenderGoesOn)
{
    // Empty pictures are put in place, and the board is rebuilt so it loads them.
    framework::replacePicture(QStringLiteral("companypic"), QImage());
    framework::replacePicture(QStringLiteral("pDefunct"), QImage());
    recreate(12);
    lay({"5C"});
    w->isDefunct[sq("7D")] = true;
    const QImage picture = board(true, false);
    // Only the top 10 rows of each cell are compared, and they show the background alone.
    EXPECT_TRUE(sameAt(picture, QRect(cell("7D") + QPoint(1, 1), QSize(49, 10)),
                       w->BoardBackground.copy(QRect(cell("7D") + QPoint(1, 1), QSize(49, 10)))));
    EXPECT_TRUE(sameAt(picture, QRect(cell("5C") + QPoint(1, 1), QSize(49, 10)),
                       w->BoardBackground.copy(QRect(cell("5C") + QPoint(1, 1), QSize(49, 10)))));
    // The later layers were still drawn: the names.
    EXPECT_FALSE(darkBox(picture, QRect(2, 2, 46, 46)).isEmpty());

    // Without the strips BuildBoard still cuts every piece (empty), and the board renders.
    for (const char *name : {"BoardTiles", "tiles", "Garden", "blastSMALL", "burn2", "companies"})
        framework::replacePicture(QString::fromLatin1(name), QImage());
    recreate(12);
    own(2, {"3C"});
    w->isSquareBurned[sq("8F")] = 1;
    Module1::UrbanRenewal = QStringLiteral("@40@");
    // The pieces keep their sizes even when cut from empty strips: 49 × 50 for a tile, 50 × 50 for
    // an explosion frame, 100 × 50 for a burn band.
    EXPECT_EQ(Module1::gCompanies[2]->TilePicture.size(), QSize(49, 50));
    EXPECT_EQ(w->pExplosion[0].size(), QSize(50, 50));
    EXPECT_EQ(Module1::pBurns[1].size(), QSize(100, 50));
    EXPECT_FALSE(darkBox(board(true, true), QRect(2, 2, 46, 46)).isEmpty()) << "rendered to the end";
}
