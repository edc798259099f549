// The local player's turn and handing the turn on: laying a tile from the rack (or
// having it refused or discarded), telling the other machines of a play, the six rack
// labels, and the turn advance with the single-player hazards before the local player's
// turn.
#include "flow/MergerWait.h"
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>

void Window1::MatchTileList()
{
    for (DesignLabel *label : StaticText7)
        label->clear();
    for (int j = 0; j < ListBox1->count() && j < 6; ++j)
        StaticText7[j]->setText(ListBox1->item(j)->text());
    for (DesignLabel *label : StaticText7)
        label->update();
}

void Window1::addToRack(qint64 tile)
{
    Module1::UsedTiles.append(tile);
    human->Tiles.append(tile);
    ListBox1->addItem(Module1::SquareToAN(tile));
}

void Window1::HandleHumanPlay(qint64 square)
{
    using namespace Module1;
    // Only a free square of the board can be played: the cheat panel passes a typed label,
    // and laying a square twice would list it twice and corrupt its company.
    if (square < 1 || square > 8 * BoardColumnCount || IsPlayedSquare(square))
        return;
    // Once a call of the game is held (or asked of the host) no move is made: one that crossed
    // the call would be scored here and not by the machine that makes it.
    if (callHeld())
        return;
    GlobalErrorLocation = QStringLiteral("frmMain_HandleHumanPlay");
    const qint64 code = CheckValidPlay(square);
    // Rows and tiles are parallel: row n of the rack list is element n of human->Tiles.
    auto takeOffRack = [&] {
        for (qint64 n = ListBox1->count() - 1; n >= 0; --n) {
            if (ANtoSquare(ListBox1->item(int(n))->text()) != square)
                continue;
            delete ListBox1->takeItem(int(n));
            if (n < human->Tiles.size())
                human->Tiles.removeAt(n);
            MatchTileList();
        }
    };
    if (code > 0 && code < 20) {
        QString line = gOtherPlayers[4]->Name + QStringLiteral(" played ") + SquareToAN(square);
        if (mnuShowTurnIndicator()->isChecked())
            line = QString::number(TurnCount) + QStringLiteral(") ") + line;
        Add2List(line, -1);
        PlaySquare(square);
        SendPlayOut(square);
        Check4NewCompany(square, 0, 0, false);
        takeOffRack();
        human->CurrentPhase = 2;
        SetBuyStockButton();
        btnBuyStcok->update();
        SetGetTileButton();
        // A lit Call Game stays lit: a play can only make the game callable, and the
        // button is set again at the next turn.
        if (Check4GameEnd())
            PushButton3->setEnabled(true);
    } else if (code == 20) {
        Add2List(gOtherPlayers[4]->Name + QStringLiteral(" discards the unusable property: ") + SquareToAN(square), -1);
        ShowMessageBox(QStringLiteral("The Federal Trade Commission has blocked this merger because it is in "
                                      "violation of the safe rule."),
                       2);
        // The discarded tile stays among the used tiles: it never comes back from the pool.
        takeOffRack();
        if (human->Tiles.isEmpty()) {
            human->CurrentPhase = 2;
            SetBuyStockButton();
            SetGetTileButton();
        }
    } else {
        ShowMessageBox(QStringLiteral("Zoning Violation - The maximum number of corporations are already formed."), 2);
    }
    ShowHumanStock();
    Canvas1->update();
}

void Window1::SendPlayOut(qint64 square)
{
    using namespace Module1;
    if (GameType != 2)
        return;
    GameMessages::sendGameMessage(QStringLiteral("PlaySquare") + sep + QString::number(square) + sep + EOL);
}

void Window1::NextPlayer(bool fromNetwork)
try {
    using namespace Module1;
    human->AllTilesBad = false;
    MergerWait::clear(*this);
    tileInPlay = 0;
    Canvas1->update();
    GlobalErrorLocation = QStringLiteral("frmMain_NextPlayer");
    if (GameOver)
        return;
    if (isHost) {
        // One advance skips at most one seat: only seat 3 can be left empty.
        CurrentPlayer = CurrentPlayer + 1 > 4 ? 1 : CurrentPlayer + 1;
        if (gOtherPlayers[CurrentPlayer]->Type == 3)
            CurrentPlayer = CurrentPlayer + 1 > 4 ? 1 : CurrentPlayer + 1;
        ++turnSerial;
        // Every remote seat hears of every advance, its own included.
        GameMessages::sendToRemoteSeats(QStringLiteral("NextTurn") + sep +
                                        QString::number(gOtherPlayers[CurrentPlayer]->UID) + EOL);
        // A computer's whole turn runs here, before its lamp is lit; it arms Timer1 for the
        // next advance.
        if (gOtherPlayers[CurrentPlayer]->Type == 1)
            Play4Computer();
    } else if (!fromNetwork) {
        GameMessages::sendToHost(QStringLiteral("NextTurn") + sep + EOL);
    }
    if (GameOver)
        return;
    ShowCurrentPlayer();
    SetBuyStockButton();
    if (CurrentPlayer == 4) {
        ShowHumanStock();
        // The hazards strike once per round, just before the local player's turn, so the
        // no-play check and the end test judge the board as they left it.
        if (GameType == 0) {
            doExplosion();
            doDefunct();
        }
        Check4NoHumanPlay();
        PushButton3->setEnabled(Check4GameEnd());
        human->CurrentPhase = 1;
    } else {
        PushButton3->setEnabled(false);
    }
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.NextPlayer"));
}
