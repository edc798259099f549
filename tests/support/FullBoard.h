// A busy mid-game board for drawing tests, screenshots and the drawing benchmark: the ten
// companies founded (company 1 safe, so its squares carry the badge), plain buildings,
// defunct and burned squares, gardens, and a six-tile rack with one tile that can never be
// played (all ten companies active, it would found an eleventh), hovered.
#pragma once

#include "app/MenuBar1.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QAction>
#include <QListWidget>
#include <QSlider>
#include <QTimer>

namespace testsupport {

inline void fillFullBoard(Window1 &w, qint64 gardens)
{
    const qint64 C = Module1::BoardColumnCount;
    auto square = [C](qint64 column, qint64 row) { return row * C + column + 1; };
    QList<qint64> taken;
    auto lay = [&](qint64 s) {
        w.BuiltSquares.append(s);
        taken.append(s);
    };
    // Company 1 along row A, long enough to be safe (C - 2 squares).
    Company &first = *Module1::gCompanies[1];
    first.isActive = true;
    for (qint64 c = 0; c < C - 2; ++c) {
        lay(square(c, 0));
        first.AddSquare(square(c, 0));
    }
    first.HomeSquare = square(0, 0);
    // Companies 2 to 10: three squares each on rows C, E and G.
    for (qint64 k = 2; k <= 10; ++k) {
        Company &c = *Module1::gCompanies[k];
        c.isActive = true;
        const qint64 row = 2 + 2 * ((k - 2) / 3);
        const qint64 start = ((k - 2) % 3) * (C / 3);
        for (qint64 i = 0; i < 3; ++i) {
            lay(square(start + i, row));
            c.AddSquare(square(start + i, row));
        }
        c.HomeSquare = square(start, row);
    }
    // Plain buildings on row H, one of them beside the tile that can never be played.
    lay(square(C - 2, 7));
    lay(square(C / 2, 7));
    // Defunct and burned squares on rows F and D.
    for (qint64 i = 0; i < 4; ++i) {
        w.isDefunct[square(4 + i, 5)] = true;
        w.isSquareBurned[square(4 + i, 3)] = i % 3;
        taken.append(square(4 + i, 5));
        taken.append(square(4 + i, 3));
    }
    // The rack: the cone tile first, then five free squares of row B.
    QList<qint64> rack{square(C - 1, 7)};
    for (qint64 c = 1; rack.size() < 6; c += 2)
        rack.append(square(c, 1));
    taken += rack;
    w.human->Tiles = rack;
    w.ListBox1->clear();
    for (qint64 s : rack)
        w.ListBox1->addItem(Module1::SquareToAN(s));
    // Gardens on free squares.
    QString renewal;
    for (qint64 s = 1, n = 0; s <= 8 * C && n < gardens; ++s) {
        if (taken.contains(s) || (s > square(C - 4, 6) && s <= 8 * C))
            continue;
        if ((s * 7) % 3 != 0)
            continue;
        renewal += Module1::sep + QString::number(s);
        ++n;
    }
    Module1::UrbanRenewal = renewal.isEmpty() ? QString() : renewal + Module1::sep;
    Module1::CurrentPlayer = 4;
    w.human->CurrentPhase = 1;
    w.SelectedSquare = rack[2];
}

// A game window of the given width on the full board (40 gardens, Show All Plays on), its
// timers stopped: what the benchmarks paint. Seats and companies are made afresh.
inline Window1 *fullBoardWindow(qint64 columns)
{
    Module1::sep = QStringLiteral("@");
    Module1::EOL = QStringLiteral("\r");
    Module1::r = framework::makeRef<framework::Random>();
    Module1::CreateCompanies();
    frmMain::get().Slider1->setValue(40);
    Module1::BoardColumnCount = columns;
    Module1::gZoningLimit = 10;
    Module1::isHost = true;
    Module1::GameOver = false;
    for (int seat = 1; seat <= 4; ++seat)
        Module1::gOtherPlayers[seat] = framework::makeRef<OtherPlayers>();
    Window1 *w = Window1::create();
    for (QTimer *t : w->findChildren<QTimer *>())
        t->stop();
    fillFullBoard(*w, 40);
    MenuBar1::get().mnuShowPlays->setChecked(true);
    return w;
}

} // namespace testsupport
