// The picture resources and the company logos cut from them.
#include "board/Pictures.h"
#include "framework/PictureStore.h"
#include "model/Module1.h"

QImage companies()
{
    return framework::pictureNamed(QStringLiteral("companies"));
}

QImage address_book24()
{
    return framework::pictureNamed(QStringLiteral("address_book24"));
}

void loadCompanyPictures()
{
    const QImage strip = companies();
    if (strip.isNull())
        return;
    const int W = strip.width();
    for (int i = 1; i <= 10; ++i)
        Module1::gCompanies[i]->Photo = Module1::Transparent(strip.copy(W - 48 * i, 0, 48, 48));
}

QImage companyPhoto(qint64 company)
{
    if (company < 0 || company > 10)
        framework::raiseOutOfBounds(company, 10);
    if (company >= 1 && Module1::gCompanies[company]->Photo.isNull())
        loadCompanyPictures();
    return Module1::gCompanies[company]->Photo;
}
