// The people at the table: a seat (OtherPlayers), the local player as the game window
// keeps it (cHuman), and one running explosion animation.
#pragma once

#include "framework/Ref.h"

#include <QImage>
#include <QList>
#include <QString>

class OtherPlayers {
public:
    virtual ~OtherPlayers() = default;

    // 0 not yet typed, 1 computer, 2 remote player, 3 not playing, 4 the local player.
    qint64 Type = 0;
    QList<qint64> myTiles;
    framework::Array<qint64> StockOwned = framework::Array<qint64>(11, 0);
    qint64 Cash = 0;
    QString Name;
    qint64 UID = 0;
    framework::Array<double> StockBonus = framework::Array<double>(11, 0.0);

    // The rack is a queue: tiles are added at the end and taken from the front.
    virtual void AddTile(qint64 tile);
    virtual qint64 PopNextTile();
    virtual QString GetAllTiles() const;
    virtual qint64 TileCount() const;
};

class cHuman {
public:
    cHuman() { Constructor(); }
    virtual ~cHuman() = default;
    virtual void Constructor() { TurnCount = 1; }

    bool AllTilesBad = false;
    qint64 Cash = 0;
    // 0 no turn yet, 1 may lay a tile, 2 may buy stock and end the turn.
    qint64 CurrentPhase = 0;
    framework::Array<qint64> StockOwned = framework::Array<qint64>(11, 0);
    QList<qint64> Tiles;
    qint64 UID = 0;
    qint64 TurnCount = 0;
    framework::Array<double> StockBonus = framework::Array<double>(11, 0.0);
};

class Explosion {
public:
    QImage Background;
    qint64 CurrentFrame = 0;
    qint64 x = 0;
    qint64 y = 0;
};
