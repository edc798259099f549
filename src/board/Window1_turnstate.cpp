// The turn lamps and the controls that follow whose turn it is: which lamp is lit, the
// third opponent's row in a three-player game, the End Turn button, the case where none of
// the local player's tiles can be played, and the cheat panel's play of any square.
#include "flow/MergerWait.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

void Window1::ShowCurrentPlayer()
{
    if (Module1::GameOver)
        return;
    const bool third = Module1::NumberOfPlayers != 3;
    Canvas3[3]->setVisible(third);
    StaticText2[3]->setVisible(third);
    StaticText1[3]->setVisible(third);
    TIIndex = Module1::CurrentPlayer;
    // Scheduled, not painted here: the lamps then show in the window's next paint together
    // with everything else the turn change touched, instead of four paints of their own.
    for (int k = 1; k <= 4; ++k)
        Canvas3[k]->update();
}

void Window1::SetGetTileButton()
{
    // A client's turn ends only once the mergers its tile asked for have been run. While a
    // call of the game is held (on a client, asked of the host) the turn does not end at all:
    // the call is made on the turn it was chosen in, and a client's End Turn sent after its
    // request would cross the host's call, scored here and refused there.
    PushButton2->setEnabled(!Module1::StopPlay && Module1::CurrentPlayer == 4 && human->CurrentPhase == 2 &&
                            (Module1::isHost || !MergerWait::waiting(*this)) && !heldCall.waits());
}

void Window1::Check4NoHumanPlay()
{
    // Every tile is tested: 20 (would join safe companies) and 21 (no company left to
    // found) cannot be played.
    bool playable = false;
    for (qint64 tile : human->Tiles)
        playable = CheckValidPlay(tile) < 20 || playable;
    if (playable)
        return;
    Module1::ShowMessageBox(QStringLiteral("All of your tiles are currently invalid to play."), 2);
    human->CurrentPhase = 2;
    human->AllTilesBad = true;
    SetBuyStockButton();
    btnBuyStcok->repaint();
    SetGetTileButton();
    // Only ever turns Call Game on.
    if (Check4GameEnd())
        PushButton3->setEnabled(true);
}

void Window1::FakeTile(const QString &label)
{
    // Only a square that could still be dealt: on the board, not laid, not a garden and on
    // no other seat's rack. Anything else changes nothing.
    if (human->Tiles.isEmpty() || ListBox1->count() == 0)
        return;
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})([A-Ha-h])$"));
    const QRegularExpressionMatch m = form.match(label.trimmed());
    if (!m.hasMatch())
        return;
    const qint64 C = Module1::BoardColumnCount;
    const qint64 column = m.captured(1).toLongLong();
    const qint64 row = m.captured(2).toUpper().at(0).unicode() - 'A';
    if (column < 1 || column > C)
        return;
    const qint64 square = row * C + column;
    if (IsPlayedSquare(square))
        return;
    if (Module1::UrbanRenewal.contains(Module1::sep + QString::number(square) + Module1::sep))
        return;
    for (qint64 seat = 1; seat <= 3; ++seat)
        if (Module1::gOtherPlayers[seat]->myTiles.contains(square))
            return;
    delete ListBox1->takeItem(0);
    human->Tiles.removeAt(0);
    MatchTileList();
    // The square leaves the pool for good, so it is never dealt again.
    if (!Module1::UsedTiles.contains(square))
        Module1::UsedTiles.append(square);
    HandleHumanPlay(square);
}
