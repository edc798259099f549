// The turn lamps and the controls that follow whose turn it is: which lamp is lit, the
// third opponent's row in a three-player game, the End Turn button, and the case where
// none of the local player's tiles can be played.
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QPushButton>

void Window1::ShowCurrentPlayer()
{
    if (Module1::GameOver)
        return;
    const bool third = Module1::NumberOfPlayers != 3;
    Canvas3[3]->setVisible(third);
    StaticText1[3]->setVisible(third);
    StaticText2[3]->setVisible(third);
    TIIndex = Module1::CurrentPlayer;
    for (int k = 1; k <= 4; ++k)
        Canvas3[k]->update();
}

void Window1::SetGetTileButton()
{
    PushButton2->setEnabled(Module1::CurrentPlayer == 4 && human->CurrentPhase == 2 && !Module1::StopPlay);
}

void Window1::Check4NoHumanPlay()
{
    for (qint64 tile : human->Tiles) {
        const qint64 code = CheckValidPlay(tile);
        if (code >= 1 && code <= 19)
            return;
    }
    Module1::ShowMessageBox(QStringLiteral("All of your tiles are currently invalid to play."), 2);
    human->CurrentPhase = 2;
    human->AllTilesBad = true;
    SetBuyStockButton();
    SetGetTileButton();
    PushButton3->setEnabled(Check4GameEnd());
}
