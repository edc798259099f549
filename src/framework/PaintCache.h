// A drawing kept as a picture: the themed backgrounds and the list rows are drawn line by
// line, which is far too slow to do at every paint (a turn change repaints the game window
// several times). The drawing is made once into a picture and blitted until anything it
// reads changes.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <functional>

class QPainter;

namespace framework {

class PaintCache {
public:
    // Blits the drawing of an area of `size` at the painter's origin. The drawing is made
    // anew (by `draw`, on a painter of its own over an area of that size) when the size, the
    // painter's device pixel ratio, `under` or `stamp` differ from the last call's. `under`
    // is what the area holds before the drawing (the widget's background fill, or
    // transparent for none): the drawing is made over it, so the blit gives the same pixels
    // as drawing in place. `stamp` stands for everything else the drawing reads.
    void paint(QPainter &g, QSize size, const QColor &under, qint64 stamp,
               const std::function<void(QPainter &)> &draw);
    // How many times the drawing was made, for tests that check a blit draws nothing.
    int drawings() const { return made; }
    // Whether drawings are kept at all (true unless a test compares kept pictures with the
    // drawing made in place). Every cache of painted pictures follows it.
    static bool keepsPictures();
    static void setKeepsPictures(bool keep);

private:
    // An image, not a pixmap: the dialogs' caches live until the program's end, past the
    // application object.
    QImage picture;
    QSize drawnSize;
    qreal drawnRatio = 0;
    QColor drawnUnder;
    qint64 drawnStamp = 0;
    int made = 0;
};

} // namespace framework
