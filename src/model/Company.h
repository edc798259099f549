// One of the ten companies ("corporations"): its squares, its share price and the
// bonuses its shareholders are paid, by size. Index 0 of Module1::gCompanies is a
// placeholder that never owns squares.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

class Company {
public:
    virtual ~Company() = default;

    bool isActive = false;
    QList<qint64> mySquares;
    QString Name;
    QColor myColor = QColor(0, 0, 0);
    qint64 RemainingStock = 0;
    qint64 BaseCost = 0;
    qint64 BaseMajor = 0;
    qint64 HomeSquare = 0;
    QImage Photo;
    qint64 OldCost = 0;
    QImage TilePicture;
    qint64 OldSize = 0;
    // While above 1, the size the company counts at (set only while a merger prices and
    // pays the company it dissolves).
    qint64 sizeFloor = 0;

    // Size: the number of squares, except that a company cut down to one square keeps
    // reporting its size from before (OldSize) so its price does not collapse mid-merger.
    virtual qint64 SquareCount() const;
    virtual void AddSquare(qint64 square);
    virtual void RemoveAllSquares();
    virtual bool ContainsSquare(qint64 square) const;
    virtual qint64 TotalCost() const;
    // The squares as "5,17,18," (each followed by a comma); empty for none.
    virtual QString GetAllSquares() const;
    virtual qint64 TotalMajor() const;
    virtual qint64 TotalMinor() const;
    virtual bool RemoveSquare(qint64 square);
};

// The upper bound of the 10-square price bracket: 1.5 × columns, half-way values rounded
// away from zero (23, 29 and 35 for 15, 19 and 23 columns). The growth chart uses it too.
qint64 bracketR(qint64 columns);

// The price step (0 to 8) of a company of that size on a board of that many columns, or
// -1 when the company is too small to have a price (0 or 1 square).
int priceStep(qint64 size, qint64 columns);
