// Play validation: what laying a tile on a square would do, without changing anything.
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/PlayRules.h"

qint64 Window1::CheckValidPlay(qint64 square) const
{
    return PlayRules::checkValidPlay(square, Module1::BoardColumnCount, BuiltSquares, Module1::gCompanies);
}
