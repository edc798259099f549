// Companies: square lists, sizes, share prices and bonuses by size bracket.
#include "model/Company.h"
#include "model/Module1.h"

#include <cmath>

// Rounds with std::llround, so a half-way product goes away from zero: 15 columns give 22.5, which
// becomes 23.
qint64 bracketR(qint64 columns)
{
    return qint64(std::llround(1.5 * double(columns)));
}

int priceStep(qint64 n, qint64 C)
{
    if (n == 2)
        return 0;
    if (n == 3)
        return 1;
    if (n == 4)
        return 2;
    if (n == 5)
        return 3;
    if (n >= 6 && n <= 9)
        return 4;
    // Worked case on 12 columns: R is 18, so sizes 10 to 18 are step 5, 19 to 27 step 6, 28 to 36
    // step 7, and 37 up step 8.
    const qint64 R = bracketR(C);
    if (n >= 10 && n <= R)
        return 5;
    if (n >= R + 1 && n <= 2 * C + 3)
        return 6;
    if (n >= 2 * C + 4 && n <= 3 * C)
        return 7;
    if (n >= 3 * C + 1)
        return 8;
    return -1;
}

qint64 Company::SquareCount() const
{
    const qint64 n = mySquares.size();
    // The merger floor takes precedence over OldSize; a floor of 0 or 1 is ignored.
    if (sizeFloor > 1 && sizeFloor > n)
        return sizeFloor;
    if (n == 1 && OldSize > 1)
        return OldSize;
    return n;
}

// Duplicates are ignored and insertion order is kept, so GetAllSquares lists each square once, in
// the order it was added.
void Company::AddSquare(qint64 square)
{
    if (!mySquares.contains(square))
        mySquares.append(square);
}

void Company::RemoveAllSquares()
{
    mySquares.clear();
}

bool Company::ContainsSquare(qint64 square) const
{
    return mySquares.contains(square);
}

qint64 Company::TotalCost() const
{
    // An inactive company is priced at its base cost, whatever squares it lists.
    if (!isActive)
        return BaseCost;
    const int k = priceStep(SquareCount(), Module1::BoardColumnCount);
    // A step of -1 (an active company reporting 0 or 1 square) prices at 0. Otherwise each step
    // adds 100: base 300 at step 4 gives 700.
    return k < 0 ? 0 : BaseCost + 100 * k;
}

QString Company::GetAllSquares() const
{
    QString text;
    for (qint64 s : mySquares) {
        text += QString::number(s);
        text += u',';
    }
    return text;
}

qint64 Company::TotalMajor() const
{
    if (!isActive)
        return BaseMajor;
    const int k = priceStep(SquareCount(), Module1::BoardColumnCount);
    return k < 0 ? 0 : BaseMajor + 1000 * k;
}

qint64 Company::TotalMinor() const
{
    // Integer division, so an odd major bonus rounds down.
    return TotalMajor() / 2;
}

bool Company::RemoveSquare(qint64 square)
{
    return mySquares.removeOne(square);
}
