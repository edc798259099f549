// The picture catalogue as the board and the other windows cut it, and the pieces the
// game window prepares from it once.
#include "BoardFixture.h"
#include "board/Pictures.h"
#include "framework/PictureStore.h"

#include <QSet>
#include <QSlider>
#include <cstdio>

namespace {

// This is the WCAG relative luminance. Each sRGB channel is linearised and then weighted, so black
// gives 0 and white gives 1.
double luminance(QRgb c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

// This is the WCAG contrast ratio, running from 1 to 21. For example, white on black gives (1 +
// 0.05) / (0 + 0.05) = 21.
double contrast(double a, double b)
{
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

// The mean luminance of the area where a square's name is written.
double nameArea(const QImage &cell)
{
    // The area spans x 14 to 36 and y 17 to 31, which is 23 × 15 = 345 pixels.
    double sum = 0;
    int n = 0;
    for (int y = 17; y <= 31; ++y)
        for (int x = 14; x <= 36; ++x, ++n)
            sum += luminance(cell.pixel(x, y));
    return sum / n;
}

// This is the plain average luminance over every pixel of the picture.
double meanLuminance(const QImage &picture)
{
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            sum += luminance(picture.pixel(x, y));
    return sum / (picture.width() * picture.height());
}

} // namespace

// Each entry pairs a catalogue function with the size its users cut from it. For example, tiles is
// 490 = 10 × 49 wide, and companies is 480 = 10 × 48 wide.
TEST(Pictures, EveryPictureOfTheCatalogueHasTheSizeItsUsersCut)
{
    const struct {
        QImage (*picture)();
        QSize size;
    } catalogue[] = {
        {pDefunct, {50, 50}},     {companypic, {50, 50}},       {RoadCone, {48, 48}},
        {tiles, {490, 50}},       {BoardTiles, {250, 50}},      {Garden, {195, 65}},
        {blastSMALL, {256, 2816}}, {burn2, {100, 150}},          {companies, {480, 48}},
        {safebadge, {100, 50}},   {TileSelector, {96, 48}},     {TurnIndicator, {20, 20}},
        {TurnNotIndicator, {20, 20}}, {GameOptions, {120, 30}}, {aboutpic3, {128, 128}},
        {MakerLogo2x1, {140, 36}}, {FinalScore3D, {696, 628}},  {address_book24, {24, 24}},
        {bTopCenter, {16, 10}},   {bBottomCenter, {16, 10}},    {bLeftCenter, {10, 16}},
        {bRightCenter, {10, 16}}, {bUpperLeft, {20, 20}},       {bUpperRight, {20, 20}},
        {bLowerLeft, {20, 20}},   {bLowerRight, {20, 20}},
    };
    for (const auto &entry : catalogue)
        EXPECT_EQ(entry.picture().size(), entry.size);
    // The same object at every call: found once, kept.
    EXPECT_EQ(tiles().cacheKey(), tiles().cacheKey());
}

TEST(Pictures, MasksBecomeAlphaWhenCutAndAMissingPictureCutsToAnEmptyPiece)
{
    // The safe badge strip is 100 × 50: the left half is the picture and the right half is its
    // mask.
    const QImage strip = safebadge();
    const QImage badge = cutWithMask(strip, QRect(0, 0, 50, 50), QRect(50, 0, 50, 50));
    EXPECT_EQ(badge.format(), QImage::Format_ARGB32_Premultiplied);
    // Alpha is 255 minus the mask's gray, so a black mask pixel gives an opaque pixel and a white
    // one gives a transparent pixel.
    for (QPoint p : {QPoint(0, 0), QPoint(39, 14), QPoint(10, 40), QPoint(31, 5)})
        EXPECT_EQ(qAlpha(badge.pixel(p)), 255 - qGray(strip.pixel(p + QPoint(50, 0))));
    // A null source still gives a piece of the requested size, fully transparent (pixel value 0).
    const QImage none = cutWithMask(QImage(), QRect(0, 0, 50, 50), QRect(50, 0, 50, 50));
    EXPECT_EQ(none.size(), QSize(50, 50));
    EXPECT_EQ(none.pixel(25, 25), 0u);
    // cutPiece also keeps the requested 9 × 7 size for a null source.
    EXPECT_EQ(cutPiece(QImage(), QRect(0, 0, 9, 7)).size(), QSize(9, 7));
    // Past the strip's edge the piece is transparent too.
    EXPECT_EQ(qAlpha(cutWithMask(strip, QRect(40, 0, 20, 20), QRect(90, 0, 20, 20)).pixel(15, 5)), 0);
}

TEST_F(BoardTest, BuildBoardCutsTheBackgroundTilesGardensFramesAndBurns)
{
    // The board is 12 × 50 + 1 by 8 × 50 + 1. The extra pixel holds the closing grid line on each
    // side.
    EXPECT_EQ(w->BoardBackground.size(), QSize(601, 401));
    // C + 1 vertical and 9 horizontal grid lines, black.
    for (int x = 0; x <= 600; x += 50)
        EXPECT_EQ(w->BoardBackground.pixel(x, 222), qRgb(0, 0, 0)) << x;
    // x = 333 lies between two vertical lines, so only the horizontal lines are tested here.
    for (int y = 0; y <= 400; y += 50)
        EXPECT_EQ(w->BoardBackground.pixel(333, y), qRgb(0, 0, 0)) << y;
    // Companies 1 to 10 each get a 49 × 50 tile and a 48 × 48 logo, one slot of each strip.
    for (qint64 k = 1; k <= 10; ++k) {
        EXPECT_EQ(Module1::gCompanies[k]->TilePicture.size(), QSize(49, 50));
        EXPECT_EQ(Module1::gCompanies[k]->Photo.size(), QSize(48, 48));
    }
    // Company 0 gets no pictures.
    EXPECT_TRUE(Module1::gCompanies[0]->TilePicture.isNull());
    EXPECT_TRUE(Module1::gCompanies[0]->Photo.isNull());
    EXPECT_EQ(w->pSafeBadge.size(), QSize(50, 50));
    EXPECT_EQ(w->pTileSelecter.size(), QSize(48, 48));
    EXPECT_EQ(w->pSafeBadge.format(), QImage::Format_ARGB32_Premultiplied);
    // 2816 / 128 = 22 frames from the strip and a 23rd from below it, which is empty.
    for (int k = 0; k <= 22; ++k)
        EXPECT_EQ(w->pExplosion[k].size(), QSize(50, 50)) << k;
    // Frame 22 lies below the strip, so it is transparent. Frame 8 lies inside the strip, so it is
    // drawn with opaque pixels.
    EXPECT_EQ(qAlpha(w->pExplosion[22].pixel(25, 25)), 0);
    EXPECT_GT(qAlpha(w->pExplosion[8].pixel(25, 25)), 100) << "a frame of the strip is drawn";
    // burn2 is 100 × 150, which gives three bands of 100 × 50.
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(Module1::pBurns[j].size(), QSize(100, 50));
    // Squares 0 to 96 all start unburned, marked -1.
    for (qint64 s = 0; s <= 96; ++s)
        EXPECT_EQ(w->isSquareBurned[s], -1);
    // No urban renewals still makes one garden.
    EXPECT_EQ(w->pGarden[0].size(), QSize(65, 65));
    EXPECT_TRUE(w->pGarden[1].isNull());
}

TEST_F(BoardTest, FortyRenewalsGiveFortyOneGardensAndTheMosaicFollowsTheSeed)
{
    // A slider value of 40 means 40 urban renewals, which the next window turns into 41 gardens.
    frmMain::get().Slider1->setValue(40);
    const QImage firstMosaic = w->BoardBackground;
    // A burned square is set before rebuilding, so the test can check that BuildBoard clears it.
    w->isSquareBurned[30] = 2;
    recreate(12);
    for (int k = 0; k <= 40; ++k)
        EXPECT_EQ(w->pGarden[k].size(), QSize(65, 65)) << k;
    // Seeded alike, the new window lays the same mosaic (a seeded game replays its board);
    // one more window from the same sequence lays another.
    EXPECT_TRUE(w->BoardBackground == firstMosaic) << "the same seed, the same mosaic";
    // The mosaic is copied before BuildBoard runs again, which draws the next value from the same
    // seeded sequence.
    const QImage replayed = w->BoardBackground;
    w->BuildBoard();
    EXPECT_FALSE(w->BoardBackground == replayed) << "the next generator, another mosaic";
    // BuildBoard resets every square's burn mark to -1.
    EXPECT_EQ(w->isSquareBurned[30], -1);
    // Pure white is transparent in a garden: its corners show the board through.
    EXPECT_EQ(qAlpha(w->pGarden[3].pixel(0, 0)), 0);
    recreate(24);
    // At 24 columns the width is 24 × 50 + 1 = 1201.
    EXPECT_EQ(w->BoardBackground.size(), QSize(1201, 401));
}

TEST_F(BoardTest, ATallExplosionStripGivesAtMost23Frames)
{
    // The strip has 30 frames of 128 rows. Only 23 frames fit in pExplosion, and frame 22 now
    // comes from inside the strip, so it is opaque.
    QImage tall(256, 128 * 30, QImage::Format_RGB32);
    tall.fill(Qt::black);
    framework::replacePicture(QStringLiteral("blastSMALL"), tall);
    w->BuildBoard(); // would index pExplosion(23) and beyond
    EXPECT_EQ(w->pExplosion.size(), 23);
    EXPECT_EQ(qAlpha(w->pExplosion[22].pixel(20, 20)), 255);
}

TEST_F(BoardTest, InitializeShowsTheCanvasWhateverPictureIsMissingAndSaysSoOnce)
{
    // These three strips are replaced with null images, so every cut from them gives an empty
    // piece.
    framework::replacePicture(QStringLiteral("companies"), QImage());
    framework::replacePicture(QStringLiteral("safebadge"), QImage());
    framework::replacePicture(QStringLiteral("TileSelector"), QImage());
    w->Canvas1->hide();
    w->Initialize();
    EXPECT_TRUE(w->Canvas1->isVisible());
    EXPECT_EQ(w->pSafeBadge.size(), QSize(50, 50)) << "an empty piece";
    EXPECT_EQ(qAlpha(w->pSafeBadge.pixel(40, 10)), 0);
    // A failing step: the seat record is gone.
    Module1::gOtherPlayers[4] = framework::Ref<OtherPlayers>();
    w->Canvas1->hide();
    ::testing::internal::CaptureStderr();
    w->Initialize();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(w->Canvas1->isVisible());
    EXPECT_NE(said.find("preparing the board pictures stopped"), std::string::npos);
    // The search looks for a second "preparing" after the first one. Finding none proves the
    // message was written only once.
    EXPECT_EQ(said.find("preparing", said.find("preparing") + 1), std::string::npos) << "once";
}

TEST_F(BoardTest, EveryGameWindowSharesThePiecesCutOnceAndKeepsNoStrip)
{
    frmMain::get().Slider1->setValue(40);
    recreate(12);
    // The pieces are kept from the 12-column window so they can be compared with the pieces in the
    // 24-column window.
    const QImage frame = w->pExplosion[8], badge = w->pSafeBadge, highlight = w->pTileSelecter;
    const QImage tile = Module1::gCompanies[3]->TilePicture, logo = Module1::gCompanies[3]->Photo;
    const QImage burn = Module1::pBurns[1];
    QSet<qint64> gardens;
    for (int k = 0; k <= 40; ++k)
        gardens.insert(w->pGarden[k].cacheKey());
    recreate(24);
    // The second window (another game, another board size) holds the same pictures, not copies.
    const struct {
        const char *what;
        QImage first, second;
    } shared[] = {
        {"explosion frame", frame, w->pExplosion[8]},     {"safe badge", badge, w->pSafeBadge},
        {"tile highlight", highlight, w->pTileSelecter},  {"tile", tile, Module1::gCompanies[3]->TilePicture},
        {"logo", logo, Module1::gCompanies[3]->Photo},    {"burn band", burn, Module1::pBurns[1]},
    };
    for (const auto &piece : shared) {
        EXPECT_EQ(piece.second.cacheKey(), piece.first.cacheKey()) << piece.what;
        // Equal constBits pointers show that both images share one pixel buffer.
        EXPECT_EQ(piece.second.constBits(), piece.first.constBits()) << piece.what;
    }
    // 82 gardens in two windows, all among the three variants.
    for (int k = 0; k <= 40; ++k)
        gardens.insert(w->pGarden[k].cacheKey());
    // The 41 keys from each window, 82 in all, collapse to at most three distinct keys.
    EXPECT_LE(gardens.size(), 3);
    // The strips themselves are not kept once cut, even one a caller loaded in between.
    EXPECT_EQ(tiles().size(), QSize(490, 50));
    EXPECT_EQ(pDefunct().size(), QSize(50, 50));
    w->BuildBoard();
    for (const char *strip :
         {"companies", "safebadge", "TileSelector", "BoardTiles", "tiles", "Garden", "blastSMALL", "burn2"})
        EXPECT_FALSE(framework::pictureKept(QString::fromLatin1(strip))) << strip;
    // pDefunct is drawn whole and never cut, so it stays kept.
    EXPECT_TRUE(framework::pictureKept(QStringLiteral("pDefunct"))) << "a picture drawn whole stays";
}

TEST_F(BoardTest, AReplacedStripIsCutAgainAndTheRealOneComesBackWhenRestored)
{
    const QImage real = w->pExplosion[8];
    // Each 128-row frame is red on the left half and has a black right half. The black right half
    // is the mask, so the cut frame is opaque red.
    QImage red(256, 2816, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (int y = 0; y < red.height(); y += 128)
        for (int x = 128; x < 256; ++x)
            for (int dy = 0; dy < 128; ++dy)
                red.setPixel(x, y + dy, qRgb(0, 0, 0));
    framework::replacePicture(QStringLiteral("blastSMALL"), red);
    recreate(12);
    EXPECT_EQ(w->pExplosion[8].pixel(25, 25), qRgb(255, 0, 0));
    EXPECT_NE(w->pExplosion[8].cacheKey(), real.cacheKey());
    // After restoring, the real strip is cut again and its pixels equal the frame saved at the
    // start.
    framework::restorePictures();
    recreate(12);
    EXPECT_TRUE(w->pExplosion[8] == real) << "the real strip cut again";
}

TEST(Readability, APlainBuildingStandsApartFromEveryCompanyTile)
{
    // The plain building and each company tile must differ in mean luminance by a contrast ratio
    // of at least 2.
    const double building = meanLuminance(companypic());
    const QImage strip = tiles();
    for (int i = 1; i <= 10; ++i) {
        // Tile i is cut from the right end of the strip: i = 1 starts at x = 441 and i = 10 starts
        // at x = 0.
        const double tile = meanLuminance(strip.copy(strip.width() - 49 * i, 0, 49, 50));
        EXPECT_GE(contrast(building, tile), 2.0) << "company " << i;
    }
}

TEST(Readability, SquareNamesKeepAContrastOfThreeToOneOnEveryBackground)
{
    const QImage lots = BoardTiles();
    const QImage burns = burn2();
    QList<QPair<QString, QImage>> grounds;
    for (int v = 0; v < 5; ++v) {
        // Five lot variants sit side by side, each 50 wide, in the 250-wide strip.
        const QImage lot = lots.copy(50 * v, 0, 50, 50).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        grounds.append({QStringLiteral("lot %1").arg(v), lot});
        for (int j = 0; j < 3; ++j) {
            QImage burned = lot;
            QPainter p(&burned);
            // Burn band j is at y = 50j, with its mask in the right half at x = 50.
            p.drawImage(0, 0, cutWithMask(burns, QRect(0, 50 * j, 50, 50), QRect(50, 50 * j, 50, 50)));
            p.end();
            grounds.append({QStringLiteral("burn %1 on lot %2").arg(j).arg(v), burned});
        }
        for (QColor tint : {QColor(110, 150, 110), QColor(160, 130, 100), QColor(150, 110, 110)}) {
            QImage tinted = lot;
            QPainter p(&tinted);
            // An alpha of 191 is about 75% opacity.
            tint.setAlpha(191);
            // The fill starts at (1, 1), so the grid line on the top and left edges stays visible.
            p.fillRect(1, 1, 49, 49, tint);
            p.end();
            grounds.append({QStringLiteral("tint %1 on lot %2").arg(tint.name()).arg(v), tinted});
        }
    }
    grounds.append({QStringLiteral("defunct"), pDefunct()});
    for (const auto &[what, ground] : grounds)
        EXPECT_GE(contrast(nameArea(ground), 0.0), 3.0) << what.toStdString();
}
