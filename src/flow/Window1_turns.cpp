// Turn flow of one game: the start of a game and the tile pool, the local player's tile
// play and rack, handing the turn on, the turn buttons' state and the end of the game.
// These are the plain versions the game window's loop needs: the computer's choices, the
// network relays beyond the turn messages, hazards and the final-score window come with
// their own subsystems.
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "setup/frmMain.h"

#include <QDateTime>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

void Window1::NewGame()
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("Window1_NewGame");
    TIIndex = -1;
    lastSelectedSquare = -1;
    for (qint64 k = 1; k <= 10; ++k) {
        Company &c = *gCompanies[k];
        c.RemoveAllSquares();
        const bool blocked = k > gZoningLimit;
        c.isActive = blocked;
        c.RemainingStock = blocked ? 0 : 25;
    }
    human->Tiles.clear();
    ListBox1->clear();
    for (int seat = 1; seat <= 3; ++seat)
        gOtherPlayers[seat]->myTiles.clear();
    UsedTiles.clear();
    BuiltSquares.clear();
    for (qint64 s = 1; s <= 8 * BoardColumnCount && s < DefunctScore.size(); ++s)
        DefunctScore[s] = 0;
    netFlag = true;
    GameOver = false;
    if (UseTimeStamps) {
        const QDateTime now = QDateTime::currentDateTime();
        EditField2->appendPlainText(QStringLiteral("Game Start - ") + QLocale().toString(now.date(), QLocale::ShortFormat) +
                                    QStringLiteral(" ") + QLocale().toString(now.time(), QLocale::ShortFormat));
    }
    if (isHost) {
        const qint64 cash = frmMain::exists() ? frmMain::get().Slider6->value() : 6000;
        for (int seat = 1; seat <= 4; ++seat) {
            OtherPlayers &p = *gOtherPlayers[seat];
            p.Cash = cash;
            if (p.Type == 3)
                continue;
            for (int n = 0; n < 6; ++n) {
                const qint64 tile = DrawTile();
                if (tile == -1)
                    break;
                if (tile <= 0)
                    continue;
                UsedTiles.append(tile);
                if (seat == 4) {
                    human->Tiles.append(tile);
                    ListBox1->addItem(SquareToAN(tile));
                } else {
                    p.AddTile(tile);
                }
            }
        }
        human->Cash = cash;
        MatchTileList();
        qint64 first = gSavedIsSavedStartupGame ? gSavedFirstPlayer : r->InRange(1, 4);
        while (!gSavedIsSavedStartupGame && gOtherPlayers[first]->Type == 3)
            first = r->InRange(1, 4);
        CurrentPlayer = first;
        Add2List(gOtherPlayers[first]->Name + QStringLiteral(" will go first."), -1);
        ShowHumanStock();
        ShowOtherStock();
        ShowCurrentPlayer();
        if (CurrentPlayer == 4) {
            human->CurrentPhase = 1;
            Check4NoHumanPlay();
        } else if (gOtherPlayers[CurrentPlayer]->Type == 1) {
            Play4Computer();
        }
        SetBuyStockButton();
        SetGetTileButton();
    }
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.NewGame"));
}

qint64 Window1::DrawTile()
{
    using namespace Module1;
    const qint64 squares = 8 * BoardColumnCount;
    if (UsedTiles.size() >= squares)
        return -1;
    if (gSavedIsSavedStartupGame && !gSavedPreDraw.isEmpty()) {
        QStringList order = gSavedPreDraw.split(QLatin1Char(','));
        const QString last = order.takeLast();
        gSavedPreDraw = order.join(QLatin1Char(','));
        return last.toLongLong();
    }
    qint64 tile;
    do
        tile = r->InRange(1, squares);
    while (UsedTiles.contains(tile));
    return tile;
}

void Window1::MatchTileList()
{
    for (DesignLabel *label : StaticText7)
        label->clear();
    for (int j = 0; j < ListBox1->count() && j < 6; ++j)
        StaticText7[j]->setText(ListBox1->item(j)->text());
}

void Window1::HandleHumanPlay(qint64 square)
{
    using namespace Module1;
    const qint64 code = CheckValidPlay(square);
    auto leaveRack = [&] {
        for (qint64 n = human->Tiles.size() - 1; n >= 0; --n) {
            if (human->Tiles[n] != square)
                continue;
            human->Tiles.removeAt(n);
            if (n < ListBox1->count())
                delete ListBox1->takeItem(int(n));
        }
        MatchTileList();
    };
    if (code >= 1 && code <= 19) {
        QString line = gOtherPlayers[4]->Name + QStringLiteral(" played ") + SquareToAN(square);
        if (mnuShowTurnIndicator()->isChecked())
            line = QString::number(TurnCount) + QStringLiteral(") ") + line;
        Add2List(line, -1);
        PlaySquare(square);
        SendPlayOut(square);
        Check4NewCompany(square, 0, 0, false);
        leaveRack();
        human->CurrentPhase = 2;
        SetBuyStockButton();
        SetGetTileButton();
        PushButton3->setEnabled(Check4GameEnd());
        ShowHumanStock();
    } else if (code == 20) {
        Add2List(gOtherPlayers[4]->Name + QStringLiteral(" discards the unusable property: ") + SquareToAN(square), -1);
        ShowMessageBox(QStringLiteral("The Federal Trade Commission has blocked this merger because it is in "
                                      "violation of the safe rule."),
                       2);
        leaveRack();
    } else {
        ShowMessageBox(QStringLiteral("Zoning Violation - The maximum number of corporations are already formed."), 2);
    }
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
    GlobalErrorLocation = QStringLiteral("Window1_NextPlayer");
    human->AllTilesBad = false;
    Canvas1->update();
    if (GameOver)
        return;
    if (isHost) {
        CurrentPlayer = CurrentPlayer % 4 + 1;
        if (gOtherPlayers[CurrentPlayer]->Type == 3)
            CurrentPlayer = CurrentPlayer % 4 + 1;
        if (GameType == 2)
            GameMessages::sendToRemoteSeats(QStringLiteral("NextTurn") + sep +
                                            QString::number(gOtherPlayers[CurrentPlayer]->UID) + EOL);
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
        Check4NoHumanPlay();
        PushButton3->setEnabled(Check4GameEnd());
        human->CurrentPhase = 1;
    } else {
        PushButton3->setEnabled(false);
    }
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.NextPlayer"));
}

bool Window1::Check4GameEnd()
{
    using namespace Module1;
    bool anyActive = false;
    bool allSafe = true;
    for (qint64 k = 1; k <= 10; ++k) {
        const Company &c = *gCompanies[k];
        if (!c.isActive)
            continue;
        anyActive = true;
        const qint64 size = c.SquareCount();
        if (size < BoardColumnCount - 2)
            allSafe = false;
        if (size > 3 * BoardColumnCount)
            return true;
    }
    if (anyActive && allSafe && !StopPlay)
        return true;
    const qint64 current = CurrentPlayer == 4 ? human->Tiles.size() : gOtherPlayers[CurrentPlayer]->TileCount();
    return human->Tiles.isEmpty() && current == 0;
}

void Window1::CallGame(bool fromNetwork)
{
    using namespace Module1;
    EditField2->appendPlainText(QStringLiteral("The game has been called."));
    GameOver = true;
    if (!fromNetwork && GameType == 2)
        GameMessages::sendGameMessage(QStringLiteral("CallGame") + sep + EOL);
    ShowFinalScore();
}

void Window1::ShowFinalScore()
{
    Module1::ShowFinalScoreFlag = true;
    hide();
    // Until the final-score window exists, its Close button's part is done here: the
    // finished game's window closes once the caller has returned.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}
