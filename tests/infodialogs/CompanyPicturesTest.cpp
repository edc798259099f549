// The company logos the dialogs show: cut from the program's own logo strip.
#include "board/Pictures.h"
#include "model/Module1.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(CompanyPictures, EachCompanyGetsItsOwnLogoWithWhiteMadeTransparent)
{
    testsupport::resetModule1();
    // The strip is 480 by 48 pixels, room for ten 48-pixel logos side by side, while
    // address_book24 is a separate 24-pixel picture.
    ASSERT_EQ(companies().size(), QSize(480, 48));
    EXPECT_EQ(address_book24().size(), QSize(24, 24));
    loadCompanyPictures();
    EXPECT_TRUE(Module1::gCompanies[0]->Photo.isNull()) << "the placeholder has no logo";
    // Company i's logo is cut at x = 480 - 48i: company 1 takes x 432 to 479 and company 10 takes
    // x 0 to 47.
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const QImage &photo = Module1::gCompanies[i]->Photo;
        ASSERT_EQ(photo.size(), QSize(48, 48));
        EXPECT_EQ(qAlpha(photo.pixel(0, 0)), 0) << "the white surround is transparent";
        EXPECT_EQ(qAlpha(photo.pixel(24, 24)), 255);
        // Company i's logo is the i-th from the right of the strip.
        EXPECT_EQ(photo, Module1::Transparent(companies().copy(480 - 48 * i, 0, 48, 48)));
        // Each logo is compared with every earlier company's logo, so any two identical logos fail
        // the test.
        for (int j = 1; j < i; ++j)
            EXPECT_NE(photo, Module1::gCompanies[j]->Photo) << "same logo as company " << j;
    }
}

TEST(CompanyPictures, APhotoAskedForBeforeTheWindowCutTheLogosIsCutOnDemand)
{
    testsupport::resetModule1();
    // Right after a reset no photo has been cut yet, so companyPhoto must cut logo 7 itself.
    ASSERT_TRUE(Module1::gCompanies[7]->Photo.isNull());
    EXPECT_EQ(companyPhoto(7).size(), QSize(48, 48));
    // Company 11 would start at x = -48, outside the ten logos, and must throw instead of cutting.
    EXPECT_THROW(companyPhoto(11), framework::OutOfBoundsException);
}
