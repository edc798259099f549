// The start of a game in a freshly opened game window (Timer2 calls NewGame once) and the
// tile pool it deals from. Only the machine that runs the game deals and draws the first
// player; a network client resets and then waits for the host's "DrawTile" and
// "StartingPlayer" messages. The order of the draws is fixed: the local player's six,
// then seats 1, 2 and 3, then the urban renewals, so a saved start-up game deals its
// stored order to the same racks every time.
#include "app/iniClass.h"
#include "flow/GameReset.h"
#include "flow/TurnRules.h"
#include "gamewindow/Window1.h"
#include "infodialogs/frmCoinFlip.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "score/frmLogFloat.h"
#include "setup/frmMain.h"

#include <QDateTime>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextDocument>

namespace GameReset {

void resetGame(Window1 &w)
{
    using namespace Module1;
    w.TIIndex = -1;
    UrbanRenewal.clear();
    w.lastSelectedSquare = -1;
    ShowFinalScoreFlag = false;
    GameOver = false;
    netFlag = true;
    // A game that ended in the middle of a merger or a trade phase must not leave the
    // new one with its turn buttons locked or a stale answer for the computers.
    StopPlay = false;
    NetThreadIsUp = 0;
    HumanHoldStock = false;
    // What a window that has played holds of its game: a fresh window's values.
    w.Mergers.clear();
    w.Desolve.clear();
    w.StockBoughtThisTurn = 0;
    w.TurnCount = 1;
    w.firstPlayerKnown = false;
    w.turnSerial = 0;
    w.referee = Referee::GameRecord{};
    w.mergersAwaited = 0;
    w.tileInPlay = 0;
    w.turnPassWaiting = false;
    w.human->AllTilesBad = false;
    w.human->TurnCount = 1;

    for (qint64 k = 1; k <= 10; ++k) {
        Company &c = *gCompanies[k];
        c.isActive = false;
        c.RemoveAllSquares();
        c.OldSize = 0;
        c.RemainingStock = 25;
    }
    w.ShowCurrentPlayer();
    // The companies above the zoning limit are blocked for the whole game: active, with no
    // square and no share with the bank, so nobody can found them or buy into them.
    if (gZoningLimit != 10)
        for (qint64 k = gZoningLimit + 1; k <= 10; ++k) {
            gCompanies[k]->isActive = true;
            gCompanies[k]->RemainingStock = 0;
        }

    w.ListBox1->clear();
    w.MatchTileList();
    // Clearing an empty log area would still rebuild its whole document.
    if (!w.EditField2->document()->isEmpty())
        w.EditField2->clear();
    w.GameLog.clear();
    for (qint64 seat = 1; seat <= 3; ++seat)
        gOtherPlayers[seat]->myTiles.clear();
    UsedTiles.clear();
    w.BuiltSquares.clear();
    w.human->Tiles.clear();
    for (qint64 s = 1; s <= 8 * BoardColumnCount; ++s)
        w.DefunctScore[s] = 0;
    w.btnBuyStcok->setEnabled(false);
    w.PushButton2->setEnabled(false);
    w.PushButton3->setEnabled(false);

    for (qint64 k = 1; k <= 10; ++k)
        w.human->StockOwned[k] = 0;
    for (qint64 seat = 1; seat <= 3; ++seat)
        for (qint64 k = 1; k <= 10; ++k)
            gOtherPlayers[seat]->StockOwned[k] = 0;
    CurrentPlayer = 4;
    w.human->CurrentPhase = 1;
    const qint64 cash = frmMain::get().Slider6->value();
    w.human->Cash = cash;
    for (qint64 seat = 1; seat <= 4; ++seat)
        gOtherPlayers[seat]->Cash = cash;
    w.ShowHumanStock();
    w.ShowOtherStock();

    for (qint64 i = 1; i <= 3; ++i) {
        w.StaticText1[i]->hide();
        w.StaticText2[i]->hide();
    }
    for (qint64 i = 1; i <= qMin<qint64>(3, NumberOfPlayers - 1); ++i) {
        w.StaticText1[i]->show();
        w.StaticText2[i]->show();
    }
}

} // namespace GameReset

void Window1::NewGame()
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("Window1_NewGame");
    GameReset::resetGame(*this);

    if (isHost) {
        for (int n = 0; n < 6; ++n) {
            const qint64 t = DrawTile();
            if (t <= 0)
                continue;
            addToRack(t);
        }
        MatchTileList();
        for (qint64 seat = 1; seat <= 3; ++seat) {
            OtherPlayers &p = *gOtherPlayers[seat];
            if (p.Type == 3)
                continue;
            for (int n = 0; n < 6; ++n) {
                const qint64 t = DrawTile();
                if (t <= 0)
                    continue;
                UsedTiles.append(t);
                p.AddTile(t);
                GameMessages::sendToSeat(seat, QStringLiteral("DrawTile") + sep + QString::number(t) + sep + EOL);
            }
        }
    }

    // Urban renewals, in a single-player game only: "@17@40@", every square enclosed by the
    // separator. They come from the pool, so they are never dealt.
    UrbanRenewal.clear();
    if (GameType == 0) {
        QString list;
        for (qint64 k = 1; k <= frmMain::get().Slider1->value(); ++k) {
            const qint64 t = DrawTile();
            if (t <= 0)
                continue;
            UsedTiles.append(t);
            list += QString::number(t) + sep;
        }
        if (!list.isEmpty())
            UrbanRenewal = sep + list;
    }
    Canvas1->update();

    if (isHost) {
        std::array<qint64, 5> types{};
        for (qint64 seat = 1; seat <= 4; ++seat)
            types[size_t(seat)] = gOtherPlayers[seat]->Type;
        // A generator of its own: drawing the first player from Module1::r would shift every
        // tile drawn after it.
        framework::Random firstDraw;
        const qint64 n = TurnRules::firstPlayer(types, gSavedIsSavedStartupGame, gSavedFirstPlayer,
                                                [&](qint64 a, qint64 b) { return firstDraw.InRange(a, b); });
        CurrentPlayer = n;
        firstPlayerKnown = true;
        GameMessages::sendToRemoteSeats(QStringLiteral("StartingPlayer") + sep +
                                        QString::number(gOtherPlayers[n]->UID) + sep + EOL);
        CoinFlipMessage = n == 4 ? QStringLiteral("You get to play first.")
                                 : gOtherPlayers[n]->Name + QStringLiteral(" gets to play first.");
        frmCoinFlip::ShowModal();
        if (n != 4 && gOtherPlayers[n]->Type != 2)
            Play4Computer();
        ShowCurrentPlayer();
    } else {
        // A client learns the first player from the host's "StartingPlayer"; until then the
        // local seat's turn is only a placeholder and must not light Call Game.
        firstPlayerKnown = false;
    }

    MatchTileList();
    OfferTutorial();

    if (UseTimeStamps) {
        const QDateTime now = QDateTime::currentDateTime();
        // After a computer's first turn its lines are already in the log: the opening line
        // follows them, so no line of this game is lost.
        appendLogLine(QStringLiteral("Game Start - ") + QLocale().toString(now.date(), QLocale::ShortFormat) +
                      QStringLiteral(" ") + QLocale().toString(now.time(), QLocale::ShortFormat));
    }
    // The floating log drops the earlier game's text and shows this game's lines so far.
    if (floatlogup)
        if (frmLogFloat *floating = frmLogFloat::current())
            floating->setLogText(GameLogText());
    ShowCurrentPlayer();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.NewGame"));
}

void Window1::OfferTutorial()
{
    using namespace Module1;
    const QString section = QStringLiteral("Game");
    const QString key = QStringLiteral("FirstRun");
    QString value;
    if (myINI->GetPreference(section, key, value) > 0)
        return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tallorn"),
                    QStringLiteral("This is your first time playing Tallorn. Would you like to see a brief tutorial "
                                   "on how to play?"),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("TutorialOffer"));
    QPushButton *show = box.addButton(QStringLiteral("Show Tutorial"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Start Game"), QMessageBox::RejectRole);
    box.setDefaultButton(show);
    box.exec();
    if (box.clickedButton() == show)
        ShowTutorial();
    else
        ShowMessageBox(QStringLiteral("The tutorial can be viewed at any time by choosing Show Tutorial from the Help "
                                      "menu."),
                       0);
    myINI->SetPreference(section, key, QStringLiteral("Done"));
}

qint64 Window1::DrawTile()
{
    using namespace Module1;
    const qint64 squares = 8 * BoardColumnCount;
    if (UsedTiles.size() >= squares)
        return -1;
    // A saved start-up game deals its stored order from the end. A piece that is no free
    // square of this board (a hand-edited file) gives 0, which every caller passes over,
    // so no square is ever dealt twice.
    if (gSavedIsSavedStartupGame && !gSavedPreDraw.isEmpty())
        return TurnRules::takePreDrawn(gSavedPreDraw, squares, UsedTiles);
    return TurnRules::drawFreeSquare(squares, UsedTiles, [](qint64 a, qint64 b) { return r->InRange(a, b); });
}
