// The game window: one instance per game. It holds the board state of that game and the
// game logic of several subsystems; each section below names the file that defines it,
// so `ls src/*/Window1_*` shows the whole class.
#pragma once

#include "framework/Ref.h"
#include "model/Seats.h"

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;

class Window1 : public QMainWindow {
    Q_OBJECT

public:
    // ---- gamewindow/Window1.cpp: construction and the accessor ----

    // The open game window, or nullptr when none is open. Never creates a window: only
    // the paths that start a game call create(), so a late network message or a closing
    // dialog can never start a phantom game.
    static Window1 *current();
    // Creates the game window of a new game (closing none); it becomes current().
    static Window1 *create();

    explicit Window1(QWidget *parent = nullptr);
    ~Window1() override;

    // ---- board state (gamewindow/Window1.cpp) ----
    qint64 SelectedSquare = 0;
    framework::Array<qint64> BuiltSquares;
    qint64 SelectedCompany = 0;
    qint64 StockBoughtThisTurn = 0;
    QString Desolve;
    qint64 lastSelectedSquare = 0;
    qint64 TIIndex = 0;
    QStringList Mergers;
    bool ShowAllSquares = false;
    QImage mainBoardPict;
    QImage BoardBackground;
    framework::Array<QImage> pGarden = framework::Array<QImage>(41);
    framework::Array<QImage> pExplosion = framework::Array<QImage>(23);
    QList<Explosion> myExplosions;
    framework::Array<qint64> isSquareBurned = framework::Array<qint64>(209, 0);
    bool isDoingExplosion = false;
    qint64 mouseStartedHere = 0;
    framework::Array<qint64> DefunctScore = framework::Array<qint64>(209, 0);
    framework::Array<bool> isDefunct = framework::Array<bool>(209, false);
    QImage pSafeBadge;
    QImage pTileSelecter;
    qint64 TurnCount = 0;
    framework::Ref<cHuman> human;
    bool redrawIsForExplosion = false;
    bool fromLostFocus = false;

    // ---- controls (gamewindow/Window1.cpp until the window's own layout exists) ----
    QWidget *Canvas1 = nullptr;
    // The Options menu's "Use Sounds" item, shared with every window's menu bar.
    QAction *mnuUseSounds() const;

    // ---- model/Window1_squares.cpp: squares and laying a tile ----
    void FindXYFromSquare(qint64 square, qint64 &x, qint64 &y) const;
    bool IsPlayedSquare(qint64 square) const;
    qint64 GetCompanyFromSquare(qint64 square) const;
    void PlaySquare(qint64 square);

    // ---- model/Window1_validation.cpp: play validation ----
    qint64 CheckValidPlay(qint64 square) const;

    // ---- board/Window1_board.cpp: board geometry ----
    qint64 FindSquare(qint64 x, qint64 y, bool scaled) const;
};
