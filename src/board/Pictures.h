// The game's picture resources, one accessor per picture named after it. Each answers the
// picture kept for the whole run, or a null QImage while the program has none of that name.
#pragma once

#include <QImage>

// The strip of the ten company logos, 48 x 48 each, side by side from the right: company i's
// at x = width - 48 i, y = 0, on pure white (which the logos make transparent).
QImage companies();
// The 24-pixel icon of the "Corporation Information" buttons.
QImage address_book24();

// Cuts the company logos from `companies` into Company::Photo of companies 1 to 10, pure
// white made transparent. Without the strip it changes nothing and reports nothing, so a
// window opens without logos rather than not at all.
void loadCompanyPictures();
// The company's logo, cutting the logos first if they have not been cut yet.
QImage companyPhoto(qint64 company);
