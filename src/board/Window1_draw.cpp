// The board picture: a grid of 50-pixel squares, the laid tiles in their company's colour
// (grey while they belong to none), the square names, and the hovered square marked.
// Drawn into mainBoardPict and stretched over the board canvas at every repaint.
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QPainter>

void Window1::Initialize()
{
    Canvas1->show();
}

void Window1::BuildBoard()
{
    const qint64 C = Module1::BoardColumnCount;
    BoardBackground = QImage(int(C * 50 + 1), 401, QImage::Format_RGB32);
    BoardBackground.fill(QColor(236, 236, 226));
    QPainter p(&BoardBackground);
    p.setPen(QColor(150, 150, 140));
    for (qint64 c = 0; c <= C; ++c)
        p.drawLine(int(c * 50), 0, int(c * 50), 400);
    for (int r = 0; r <= 8; ++r)
        p.drawLine(0, r * 50, int(C * 50), r * 50);
    for (qint64 s = 0; s <= 8 * C && s < isSquareBurned.size(); ++s)
        isSquareBurned[s] = -1;
}

void Window1::DrawBoard(QPainter &g, bool drawSquareNames, bool interactive)
{
    const qint64 C = Module1::BoardColumnCount;
    if (BoardBackground.isNull())
        BuildBoard();
    mainBoardPict = BoardBackground.copy();
    QPainter p(&mainBoardPict);
    QFont f = p.font();
    f.setPixelSize(12);
    p.setFont(f);
    for (qint64 s = 1; s <= 8 * C; ++s) {
        qint64 x = 0, y = 0;
        FindXYFromSquare(s, x, y);
        const QRect cell(int(x) + 1, int(y) + 1, 49, 49);
        const bool laid = IsPlayedSquare(s);
        if (laid) {
            const qint64 owner = GetCompanyFromSquare(s);
            p.fillRect(cell, owner > 0 ? Module1::gCompanies[owner]->myColor : QColor(170, 170, 170));
        } else if (human && human->Tiles.contains(s)) {
            p.fillRect(cell.adjusted(4, 4, -4, -4), QColor(255, 255, 255));
        }
        if (interactive && s == SelectedSquare)
            p.fillRect(cell, QColor(255, 255, 0, 90));
        if (drawSquareNames) {
            p.setPen(laid ? Qt::white : QColor(90, 90, 80));
            p.drawText(cell, Qt::AlignCenter, Module1::SquareToAN(s));
        }
    }
    p.end();
    g.drawImage(QRect(0, 0, int(g.device()->width()), int(g.device()->height())), mainBoardPict);
}
