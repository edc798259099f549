// A quiet game window for the board view's tests, with helpers that render the board and
// compare its pixels against the pictures it was drawn from.
#pragma once

#include "framework/PictureStore.h"
#include "framework/SoundStore.h"
#include "support/GameBoard.h"

#include <QListWidget>
#include <QPainter>
#include <gtest/gtest.h>

class BoardTest : public testsupport::QuietGame {
protected:
    void TearDown() override
    {
        testsupport::QuietGame::TearDown();
        framework::restorePictures();
        framework::playedSounds().clear();
    }
    // A fresh window on a board of `columns` columns (the fixture's own has 12).
    void recreate(qint64 columns)
    {
        delete w;
        testsupport::resetModule1(columns);
        w = testsupport::createQuietWindow();
        for (qint64 k = 1; k <= 10; ++k)
            Module1::gCompanies[k]->RemainingStock = 25;
    }
    // The board picture as DrawBoard leaves it, drawn nowhere.
    QImage board(bool names, bool interactive)
    {
        w->DrawBoard(nullptr, names, interactive);
        return w->mainBoardPict.convertToFormat(QImage::Format_ARGB32);
    }
    static QPoint cell(const char *label)
    {
        const qint64 s = sq(label);
        const qint64 C = Module1::BoardColumnCount;
        return QPoint(int(50 * ((s - 1) % C)), int(50 * ((s - 1) / C)));
    }
    // `top` drawn over `base` at `at` (through its alpha), as a new picture.
    static QImage over(const QImage &base, const QImage &top, QPoint at = {})
    {
        QImage out = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&out);
        p.drawImage(at, top);
        p.end();
        return out.convertToFormat(QImage::Format_ARGB32);
    }
    // Whether the piece of `picture` at `area` equals `expected` pixel for pixel (each channel
    // within `tolerance`); `why` names the first difference.
    static ::testing::AssertionResult sameAt(const QImage &picture, const QRect &area, const QImage &expected,
                                             int tolerance = 0)
    {
        const QImage a = picture.convertToFormat(QImage::Format_ARGB32);
        const QImage b = expected.convertToFormat(QImage::Format_ARGB32);
        if (b.size() != area.size())
            return ::testing::AssertionFailure() << "expected picture has the wrong size";
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const QRgb p = a.pixel(area.x() + x, area.y() + y);
                const QRgb q = b.pixel(x, y);
                if (qAbs(qRed(p) - qRed(q)) > tolerance || qAbs(qGreen(p) - qGreen(q)) > tolerance ||
                    qAbs(qBlue(p) - qBlue(q)) > tolerance)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") of the area is " << std::hex << p << ", expected " << q;
            }
        return ::testing::AssertionSuccess();
    }
    // The box of pixels darker than `limit` inside `area` (empty when there are none).
    static QRect darkBox(const QImage &picture, const QRect &area, int limit = 90)
    {
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(picture.pixel(x, y)) < limit)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
};
