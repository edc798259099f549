// The three buttons that close the local player's turn: Buy Stock (btnBuyStcok), Call
// Game (PushButton3) and End Turn (PushButton2). End Turn discards the rack tiles that can
// never be played, refills the rack to six and hands the turn on: the host draws the tiles
// itself and arms Timer1; a client asks the host with "DrawTile" and "NextTurn".
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "setup/frmMain.h"
#include "stockdialogs/frmBuyStock.h"

#include <QListWidget>
#include <QPushButton>

void Window1::btnBuyStcok_Action()
{
    bool offered = false;
    for (qint64 k = 1; k <= 10; ++k)
        if (Module1::gCompanies[k]->isActive && Module1::gCompanies[k]->RemainingStock > 0)
            offered = true;
    if (!offered) {
        Module1::ShowMessageBox(QStringLiteral("No corporations are currently offering stock."), 2);
        return;
    }
    frmBuyStock::Show();
    if (StockBoughtThisTurn == 3)
        btnBuyStcok->setEnabled(false);
    else
        SetBuyStockButton();
}

void Window1::PushButton3_Action()
{
    callGameWhenSettled();
}

void Window1::PushButton2_Action()
{
    using namespace Module1;
    // Tiles that would merge two or more safe companies can never be played: they leave
    // the rack, last slot first, one log line each. They stay in UsedTiles, so they never
    // come back from the pool.
    for (qint64 n = ListBox1->count() - 1; n >= 0; --n) {
        const qint64 square = ANtoSquare(ListBox1->item(int(n))->text());
        if (CheckValidPlay(square) != 20)
            continue;
        delete ListBox1->takeItem(int(n));
        if (n < human->Tiles.size())
            human->Tiles.removeAt(n);
        MatchTileList();
        Add2List(gOtherPlayers[4]->Name + QStringLiteral(" discards the unusable property: ") + SquareToAN(square), -1);
    }

    if (isHost) {
        // While a merger runs or its trade phase has not been cleared the turn cannot end;
        // the player presses again later.
        if (NetThreadIsUp == 0) {
            btnBuyStcok->setEnabled(false);
            PushButton2->setEnabled(false);
            // Only an empty pool (-1) ends the refill; a draw of no square (a saved drawing
            // order may name 0) is passed over.
            while (human->Tiles.size() < 6) {
                const qint64 tile = DrawTile();
                if (tile == -1)
                    break;
                if (tile <= 0)
                    continue;
                addToRack(tile);
                MatchTileList();
            }
            human->CurrentPhase = 1;
            human->AllTilesBad = false;
            StockBoughtThisTurn = 0;
            armTimer1();
        }
    } else {
        btnBuyStcok->setEnabled(false);
        PushButton2->setEnabled(false);
        GameMessages::sendToHost(QStringLiteral("DrawTile") + sep + QString::number(6 - ListBox1->count()) + sep + EOL);
        GameMessages::sendToHost(QStringLiteral("NextTurn") + sep + EOL);
        StockBoughtThisTurn = 0;
        // Until the host's "NextTurn" hands the turn on, CurrentPlayer still names this
        // seat and the button upkeep re-evaluates Buy Stock each time the loop goes idle:
        // with the phase left at 2 and the count just reset, the player could buy three
        // more shares (or, with all tiles unplayable, any number). Phase 0 means "waiting
        // for the host": no purchase, no End Turn, no tile; NextPlayer sets phase 1 on this
        // seat's next turn.
        human->CurrentPhase = 0;
        human->AllTilesBad = false;
    }
    human->TurnCount = human->TurnCount + 1;
}
