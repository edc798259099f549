// Seat racks.
#include "model/Seats.h"

void OtherPlayers::AddTile(qint64 tile)
{
    myTiles.append(tile);
}

qint64 OtherPlayers::PopNextTile()
{
    // An empty rack yields -1 instead of a tile, so callers must treat -1 as "no tile left".
    if (myTiles.isEmpty())
        return -1;
    return myTiles.takeFirst();
}

QString OtherPlayers::GetAllTiles() const
{
    QString text;
    for (qint64 t : myTiles) {
        text += QString::number(t);
        // Every number, the last too, is followed by a comma: tiles 5 and 12 give "5,12,".
        text += u',';
    }
    return text;
}

qint64 OtherPlayers::TileCount() const
{
    return myTiles.size();
}
