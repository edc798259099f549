// The message parser: every received line goes through ExtractIt, which logs it (when
// debug logging is on), cuts the command off and runs that command's receiver.
//
// The other machines are not trusted. A line is applied only when every field it uses is
// in range, when this side is the one it is meant for (the host skips the lines only a
// host sends, a client those only a client sends) and, on the host, when it speaks for
// its sender's own seat and comes in turn: a move from the seat whose turn it is, a sale
// or trade from the seat the trade phase waits for; a purchase, sale, trade or name only as
// the rules allow (net/Referee.h). "SetName" is skipped from every member: no machine
// sends it. Anything else is logged (a member's skips of one reason at most once a second,
// with a count of the rest) and skipped: nothing changes and nothing is relayed. The host
// relays a client's line unchanged to its other remote seats before it changes anything; a
// client's "CallGame" asks the host to call the game, which it does for every machine (the
// asker too) once it may (Window1's callGameWhenSettled). Lines for a game that is over are
// skipped.
// On the host a remote seat's tile, and every line about it, must also match what the tile
// does on the host's own board (net/Referee.h).
#include "framework/DebugLog.h"
#include "framework/Failure.h"
#include "framework/MessageBoxes.h"
#include "framework/Numeric.h"
#include "gamewindow/Window1.h"
#include "infodialogs/frmCoinFlip.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/RuntimeExceptionPlus.h"
#include "net/Referee.h"
#include "prefs/AboutBox.h"
#include "setup/frmMain.h"
#include "stockdialogs/frmStockTrade.h"

#include <QListWidget>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcNetMessages, "tallorn.net.messages")
// Every line received, with the member it came from: off unless switched on
// (QT_LOGGING_RULES="tallorn.net.received.debug=true").
Q_LOGGING_CATEGORY(lcNetReceived, "tallorn.net.received", QtWarningMsg)

namespace {

using PlacementRules::company;
using PlacementRules::seat;

constexpr double kMaxAmount = 1000000;
constexpr double kMaxUID = 1999999;
// A received text (a log line, a name) is cut to this many characters: nothing longer is
// kept, shown or relayed, whatever a peer sends.
constexpr qsizetype kMaxTextChars = 1024;
// The "TextOut" lines one seat may add to the host's game log in one turn (a trade phase's
// lines count to the turn it runs in). An honest turn writes a handful: its tile, a
// founding, the merger lines and each holder's decision lines, up to three purchases; even
// a three-company merger with every seat trading stays a few dozen. 100 leaves a wide
// margin and keeps a flooding seat's log lines to about 100 kB a turn.
constexpr qint64 kMaxTextOutPerTurn = 100;
// The "TextOut" lines a client takes from its host in one turn (from one "NextTurn" to the
// next): the host relays every seat's lines and adds its own, its computers' turns and
// every holder's trade decisions. Honest games with trading clients (seeded games of 30 to
// 200 turns, games played until the tile pool ran dry, a tile that merges three companies)
// reach at most 16 lines; 1000 leaves a wide margin and keeps a lying host's flood to about
// a megabyte a turn.
constexpr qint64 kMaxTextOutPerTurnFromHost = 1000;

// A receiver's fields: the number rule, the text rule and the advance past the next "@".
struct Fields {
    QString rest;
    double number() const { return framework::val(rest); }
    qint64 integer() const { return framework::truncToInteger(number()); }
    QString text() const
    {
        const qsizetype at = rest.indexOf(u'@');
        return at < 0 ? rest : rest.left(at);
    }
    void advance()
    {
        const qsizetype at = rest.indexOf(u'@');
        rest = at < 0 ? QString() : rest.mid(at + 1);
    }
    // Reads a number field and moves past it.
    double next()
    {
        const double v = number();
        advance();
        return v;
    }
};

bool within(double v, double low, double high)
{
    return std::isfinite(v) && std::trunc(v) >= low && std::trunc(v) <= high;
}

bool isCompanyNumber(double v)
{
    return within(v, 1, 10);
}

bool isBoardSquare(double v)
{
    return within(v, 1, double(8 * Module1::BoardColumnCount));
}

// The seat (1 to 4) that holds the identity, without handing it to a free seat: only the
// handshake's SetUID gives out identities.
qint64 heldSeat(double uidValue)
{
    if (!within(uidValue, 1, kMaxUID))
        return 0;
    const qint64 uid = qint64(std::trunc(uidValue));
    for (qint64 s = 1; s <= 4; ++s)
        if (Module1::gOtherPlayers[s]->UID == uid)
            return s;
    return 0;
}

// The squares beside a square (left, right, up, down) that lie on the board.
QList<qint64> besideSquares(qint64 square)
{
    const qint64 columns = Module1::BoardColumnCount;
    const qint64 row = (square - 1) / columns;
    const qint64 col = (square - 1) % columns;
    QList<qint64> out;
    if (col > 0)
        out.append(square - 1);
    if (col < columns - 1)
        out.append(square + 1);
    if (row > 0)
        out.append(square - columns);
    if (row < 7)
        out.append(square + columns);
    return out;
}

// The company lists the square or a square beside it.
bool touches(qint64 k, qint64 square)
{
    const Company &c = company(k);
    if (c.ContainsSquare(square))
        return true;
    for (qint64 b : besideSquares(square))
        if (c.ContainsSquare(b))
            return true;
    return false;
}

// A square a company may take by "SetSquare2Company": it touches the company, or a laid
// square beside it does (the unowned neighbours of a tile that joins the company).
bool reaches(const Window1 &w, qint64 k, qint64 square)
{
    if (touches(k, square))
        return true;
    for (qint64 b : besideSquares(square))
        if (w.IsPlayedSquare(b) && touches(k, b))
            return true;
    return false;
}

// The dissolved company of a merger on the square touches it. Until the merger is applied
// it lists its squares still (a three- or four-company tile's later dissolved companies
// too), but for the one beside the tile that a "SetSquare2Company" of an unequal two-company
// merger gave the survivor: then it touches that square.
bool dissolvedTouches(qint64 gone, qint64 kept, qint64 square)
{
    if (touches(gone, square))
        return true;
    for (qint64 b : besideSquares(square))
        if (company(kept).ContainsSquare(b) && touches(gone, b))
            return true;
    return false;
}

// A member may send the same line as often as it likes, and each line skipped is logged: its
// skips of one reason go at a rate of their own (frmMain::skipLog), so a flood of one reason
// neither fills the log nor holds back another reason's first line, or another member's.
void logSkip(frmMain &f, qint64 member, const QString &what, const char *why)
{
    f.skipLog.write(QString::number(member) + u' ' + QLatin1String(why), QtInfoMsg,
                    QStringLiteral("Skipped from member %1 : %2 - %3").arg(member).arg(what, QLatin1String(why)));
}

class Receiver {
public:
    Receiver(frmMain &f, const QString &line, qint64 k, const QString &rest) : f(f), line(line), k(k), in{rest} {}

    frmMain &f;
    const QString &line;
    qint64 k;
    Fields in;
    Window1 *w = nullptr;

    void skip(const char *why) const { logSkip(f, k, line.left(200), why); }

    // The next text field, cut to kMaxTextChars; the cut is logged, the line still applied.
    QString cutText() const
    {
        // A NUL is no text: dropped as a line's own ends are.
        const QString t = QString(in.text()).replace(QChar(0), QLatin1Char(' '));
        if (t.size() <= kMaxTextChars)
            return t;
        qCInfo(lcNetMessages).noquote() << "Cut from member" << k << ":" << line.left(200) << "- a text of" << t.size()
                                        << "characters to" << kMaxTextChars;
        return t.left(kMaxTextChars);
    }

    // The host's share of a move: the sender is the remote player whose turn it is.
    bool fromCurrentSeat() const
    {
        return !Module1::isHost || (k == Module1::CurrentPlayer && seat(k).Type == 2);
    }
    // The host's share of a sale or trade: the sender is the seat the trade phase awaits
    // (every caller's command needs the game window, so w is set).
    bool fromAwaitedSeat() const
    {
        return !Module1::isHost || (k == w->referee.awaitedSeat && seat(k).Type == 2 && !Module1::netFlag);
    }
    // The named seat is the sender's own (on the host) or another machine's (on a client).
    bool speaksFor(qint64 s) const
    {
        if (Module1::isHost)
            return s == k && seat(k).Type == 2;
        return s >= 1 && s <= 3;
    }
    bool fromRemoteSeat() const { return !Module1::isHost || (k >= 1 && k <= 3 && seat(k).Type == 2); }

    // The fields "company, square" of a move, in range, in turn and about a laid square.
    bool companyOnLaidSquare(qint64 &kc, qint64 &square);

    // A setting of the host's handshake is this machine's only once its join holds the host's
    // secret: a host that sends one before it gave no seat, and the join's attempt ends there
    // (net::Join::takesSetting), so no game window of that host's is left behind.
    bool forThisSeat() const
    {
        if (f.netJoin().takesSetting())
            return true;
        skip("before the host's Secret");
        return false;
    }

    void relay() const
    {
        if (Module1::isHost)
            GameMessages::sendToRemoteSeats(line + QChar(13), k);
    }

    void Name();
    void SetName();
    void PlaySquare();
    void DrawTile();
    void NextTurn();
    void FoundCompany();
    void StartingPlayer();
    void SetUID();
    void NumberOfPlayers();
    void StockBought();
    void TextOut();
    void Ask4Merger();
    void DoMerger();
    void TradeDone();
    void StockTraded();
    void CallGame();
    void PayOut();
    void Version();
    void SetSquare2Company();
    void StopPlay();
    void StartPlay();
    void SliderValues();
    void Secret();
    void Refused();
    void Cancelled();
};

void Receiver::Name()
{
    using namespace Module1;
    if (isHost) {
        if (!fromRemoteSeat())
            return skip("not a remote seat");
        // Once per seat and game: a seat that returns is the same player.
        net::Seat &from = f.netSeat(k);
        if (from.named())
            return skip("the seat has named its player already");
        from.markNamed();
        OtherPlayers &p = seat(k);
        p.Name = cutText();
        // Before the game this may be the last seat the start gate waits for.
        f.seatsChanged();
        for (qint64 i = 1; i <= 3; ++i)
            if (i != k && f.TCPSocket1(i).IsConnected())
                f.TCPSocket1(i).Write(QStringLiteral("Name") + sep + QString::number(p.UID) + sep +
                                      GameMessages::wireText(p.Name) + sep + EOL);
    } else {
        const qint64 s = heldSeat(in.next());
        if (s < 1 || s > 3)
            return skip("no opponent holds that identity");
        seat(s).Name = cutText();
    }
    if (Window1 *window = Window1::current())
        window->ShowOtherStock();
}

void Receiver::SetName()
{
    // No machine sends it: a seat names its player once, by "Name" at its handshake, and the
    // host tells the others. Taken, it would rename a seat (the host's player's too) at will.
    skip("no machine sends it");
}

void Receiver::PlaySquare()
{
    const double sq = in.number();
    if (!isBoardSquare(sq) || w->IsPlayedSquare(qint64(sq)))
        return skip("not a free square of the board");
    if (!fromCurrentSeat())
        return skip("out of turn");
    // A client can only lay a tile the host dealt.
    if (Module1::isHost && !Module1::UsedTiles.contains(qint64(sq)))
        return skip("a tile nobody was dealt");
    if (Module1::isHost) {
        if (const char *why = Referee::admitPlay(*w, k, qint64(sq)))
            return skip(why);
    } else if (w->human->Tiles.contains(qint64(sq))) {
        // This player holds that tile: an honest host never says another seat laid it.
        return skip("a tile of this player's rack");
    }
    relay();
    w->PlaySquare(qint64(sq));
}

void Receiver::DrawTile()
{
    using namespace Module1;
    if (isHost) {
        if (!fromCurrentSeat())
            return skip("out of turn");
        if (w->referee.drawAnsweredTurn == w->turnSerial)
            return skip("this turn's tiles were already drawn");
        w->referee.drawAnsweredTurn = w->turnSerial;
        Referee::tilesRequested(*w, k, in.integer());
        return;
    }
    const double v = in.number();
    if (v <= 0)
        return;
    if (!isBoardSquare(v) || v != std::trunc(v))
        return skip("not a square of the board");
    const qint64 t = qint64(v);
    if (w->human->Tiles.size() >= 6 || w->human->Tiles.contains(t) || w->IsPlayedSquare(t))
        return skip("not a tile this rack can take");
    w->addToRack(t);
    w->MatchTileList();
}

void Receiver::NextTurn()
{
    using namespace Module1;
    if (isHost) {
        if (!fromCurrentSeat())
            return skip("out of turn");
        if (const char *why = Referee::turnEndFault(*w, k))
            return skip(why);
        Referee::turnEnds(*w);
        w->armTimer1();
        return;
    }
    const qint64 s = heldSeat(in.number());
    if (s == 0 || seat(s).Type == 3)
        return skip("no playing seat holds that identity");
    CurrentPlayer = s;
    // A client counts the turns it is told of, as the host counts those it passes.
    ++w->turnSerial;
    w->NextPlayer(true);
}

bool Receiver::companyOnLaidSquare(qint64 &kc, qint64 &square)
{
    const double c = in.next();
    const double sq = in.number();
    if (!isCompanyNumber(c) || !isBoardSquare(sq)) {
        skip("out of range");
        return false;
    }
    if (!fromCurrentSeat()) {
        skip("out of turn");
        return false;
    }
    kc = qint64(c);
    square = qint64(sq);
    if (!w->IsPlayedSquare(square)) {
        skip("the square is not laid");
        return false;
    }
    return true;
}

void Receiver::FoundCompany()
{
    qint64 kc = 0;
    qint64 square = 0;
    if (!companyOnLaidSquare(kc, square))
        return;
    // A founding names a company that is not on the board (and may be founded); a growth
    // names the company the tile touches.
    const Company &named = company(kc);
    if (named.isActive ? !touches(kc, square) : kc > Module1::gZoningLimit)
        return skip("the company cannot take that square");
    if (Module1::isHost) {
        if (const char *why = Referee::admitFoundCompany(*w, kc, square))
            return skip(why);
    } else if (Referee::mergesHere(*w, square)) {
        return skip("the tile merges companies on this board");
    }
    relay();
    w->Check4NewCompany(square, kc, 0, true);
}

void Receiver::StartingPlayer()
{
    using namespace Module1;
    const qint64 s = heldSeat(in.number());
    if (s == 0 || seat(s).Type == 3)
        return skip("no playing seat holds that identity");
    if (w->firstPlayerKnown)
        return skip("the first player is known already");
    CurrentPlayer = s;
    w->ShowCurrentPlayer();
    w->firstPlayerKnown = true;
    CoinFlipMessage = s == 4 ? QStringLiteral("You get to play first.")
                             : seat(s).Name + QStringLiteral(" gets to play first.");
    frmCoinFlip::ShowModal();
}

void Receiver::SetUID()
{
    if (!forThisSeat())
        return;
    const double v = in.number();
    if (!within(v, 1, kMaxUID))
        return skip("not an identity");
    const qint64 uid = qint64(v);
    const qint64 s = Module1::UID2OPIndex(uid);
    if (s > 0)
        seat(s).UID = uid;
}

void Receiver::NumberOfPlayers()
{
    using namespace Module1;
    if (!forThisSeat())
        return;
    if (Window1 *running = Window1::current(); running && !running->finished())
        return skip("a game is running");
    const double n = in.next();
    if (n != 3 && n != 4)
        return skip("not 3 or 4 players");
    qint64 notPlaying = 0;
    if (n == 3) {
        notPlaying = heldSeat(in.number());
        if (notPlaying < 1 || notPlaying > 3)
            return skip("no opponent holds that identity");
    }
    Module1::NumberOfPlayers = qint64(n);
    if (notPlaying > 0) {
        seat(notPlaying).Type = 3;
        seat(notPlaying).Name = QStringLiteral("Not Playing");
    }
    GameOver = false;
    Window1 *window = Window1::create();
    f.hide();
    for (qint64 i = 1; i <= Module1::NumberOfPlayers - 1; ++i) {
        window->StaticText1[i]->show();
        window->StaticText2[i]->show();
    }
}

void Receiver::StockBought()
{
    using namespace Module1;
    const qint64 s = heldSeat(in.next());
    const double n = in.next();
    const double c = in.next();
    const double p = in.number();
    if (!speaksFor(s))
        return skip("not the sender's seat");
    if (!within(n, -25, 25) || std::trunc(n) == 0 || !isCompanyNumber(c) || !within(p, 0, kMaxAmount))
        return skip("out of range");
    if (n > 0 ? !fromCurrentSeat() : !fromAwaitedSeat())
        return skip("out of turn");
    const qint64 shares = qint64(n);
    const qint64 kc = qint64(c);
    // The host knows every seat's holdings and the bank: a seat buys only what the bank
    // has and sells only what it holds.
    if (isHost && (shares > company(kc).RemainingStock || -shares > seat(s).StockOwned[kc]))
        return skip("more shares than there are");
    // The host holds the move to the rules; a client keeps every bank within its shares.
    const char *fault = !isHost      ? Referee::bankFault(kc, -shares)
                        : shares > 0 ? Referee::purchaseFault(*w, s, shares, kc, qint64(p))
                                     : Referee::saleFault(*w, kc, qint64(p));
    if (fault)
        return skip(fault);
    if (isHost && shares > 0)
        Referee::recordPurchase(*w, s, shares);
    relay();
    OtherPlayers &buyer = seat(s);
    buyer.StockOwned[kc] += shares;
    company(kc).RemainingStock -= shares;
    buyer.Cash -= qint64(p) * shares;
    w->ShowOtherStock();
    if (buyer.StockOwned[kc] < 0)
        framework::plainMessageBox(buyer.Name + QStringLiteral(" has negative stock"));
}

void Receiver::StockTraded()
{
    using namespace Module1;
    const qint64 s = heldSeat(in.next());
    const double d = in.next();
    const double n = in.next();
    const double keep = in.number();
    if (!speaksFor(s))
        return skip("not the sender's seat");
    if (!isCompanyNumber(d) || !isCompanyNumber(keep) || std::trunc(d) == std::trunc(keep))
        return skip("out of range");
    if (n != std::trunc(n) || !within(n, 2, 25) || qint64(n) % 2 != 0)
        return skip("not an even count of shares");
    if (!fromAwaitedSeat())
        return skip("out of turn");
    const qint64 given = qint64(n);
    const qint64 dead = qint64(d);
    const qint64 kept = qint64(keep);
    if (isHost && (given > seat(s).StockOwned[dead] || given / 2 > company(kept).RemainingStock))
        return skip("more shares than there are");
    const char *fault = isHost ? Referee::tradeFault(*w, dead, kept) : Referee::bankFault(dead, given);
    if (!fault && !isHost)
        fault = Referee::bankFault(kept, -given / 2);
    if (fault)
        return skip(fault);
    relay();
    OtherPlayers &trader = seat(s);
    trader.StockOwned[dead] -= given;
    company(dead).RemainingStock += given;
    trader.StockOwned[kept] += given / 2;
    company(kept).RemainingStock -= given / 2;
    w->ShowHumanStock();
    w->ShowOtherStock();
}

void Receiver::PayOut()
{
    using namespace Module1;
    if (ShowFinalScoreFlag)
        return;
    const qint64 s = heldSeat(in.next());
    const double amount = in.number();
    if (s == 0 || !within(amount, 0, kMaxAmount))
        return skip("out of range");
    if (s == 4)
        w->human->Cash += qint64(amount);
    else
        seat(s).Cash += qint64(amount);
}

void Receiver::TextOut()
{
    if (!fromRemoteSeat())
        return skip("not a remote seat");
    Referee::TurnLogLines &count = w->referee.textOut[size_t(k)];
    if (count.turn != w->turnSerial)
        count = {w->turnSerial, 0};
    if (count.lines >= (Module1::isHost ? kMaxTextOutPerTurn : kMaxTextOutPerTurnFromHost))
        return skip("more log lines than a turn writes");
    ++count.lines;
    w->Add2List(cutText(), k);
}

void Receiver::Ask4Merger()
{
    const qint64 s = heldSeat(in.next());
    const double sq = in.next();
    const double keep = in.next();
    const double dead = in.number();
    if (!speaksFor(s))
        return skip("not the sender's seat");
    if (!fromCurrentSeat())
        return skip("out of turn");
    if (!isBoardSquare(sq) || !isCompanyNumber(keep) || !isCompanyNumber(dead) || std::trunc(keep) == std::trunc(dead))
        return skip("out of range");
    const qint64 square = qint64(sq);
    if (!w->IsPlayedSquare(square) || !company(qint64(keep)).isActive || !company(qint64(dead)).isActive ||
        !touches(qint64(keep), square))
        return skip("no such merger on this board");
    if (const char *why = Referee::admitAsk4Merger(*w, qint64(keep), qint64(dead), square))
        return skip(why);
    w->QueueMerger(square, qint64(keep), qint64(dead), k, true);
}

void Receiver::DoMerger()
{
    using namespace Module1;
    const double sq = in.next();
    const double keep = in.next();
    const double dead = in.next();
    const double keepPrice = in.next();
    const double oldPrice = in.number();
    if (!isBoardSquare(sq) || !isCompanyNumber(keep) || !isCompanyNumber(dead) || std::trunc(keep) == std::trunc(dead) ||
        !within(keepPrice, 0, kMaxAmount) || !within(oldPrice, 0, kMaxAmount))
        return skip("out of range");
    const qint64 square = qint64(sq);
    const qint64 kept = qint64(keep);
    const qint64 gone = qint64(dead);
    if (!w->IsPlayedSquare(square) || !company(kept).isActive || !company(gone).isActive || !touches(kept, square) ||
        !dissolvedTouches(gone, kept, square))
        return skip("no such merger on this board");
    using Step = Referee::GameRecord::PhaseHere::Step;
    w->referee.phaseHere = {Step::Asked, square, kept, gone};
    company(kept).OldCost = qint64(keepPrice);
    company(gone).OldCost = qint64(oldPrice);
    w->Desolve = QString::number(gone) + QStringLiteral(",") + QString::number(kept);
    QPointer<Window1> window = w;
    if (w->human->StockOwned[gone] > 0) {
        const QString name = seat(4).Name;
        w->Add2List(name + QStringLiteral(" is deciding how to sell/trade/hold their shares."), -1);
        frmStockTrade::ShowModal();
        // A game that ended meanwhile hears nothing more from this dialog: its end carried
        // the merger out, this seat keeping what it had not sold or traded.
        if (!window || window->finished())
            return;
        w->Add2List(name + QStringLiteral(" is done deciding."), -1);
    }
    f.TCPSocket1(1).Write(QStringLiteral("TradeDone") + sep + EOL);
    w->Check4NewCompany(square, kept, gone, true);
    w->QueueMerger(square, kept, gone, seat(4).UID, true);
    w->referee.phaseHere.step = Step::Decided;
}

void Receiver::TradeDone()
{
    if (!fromAwaitedSeat())
        return skip("no decision awaited from this seat");
    Module1::netFlag = true;
}

void Receiver::CallGame()
{
    if (Module1::GameOver)
        return skip("the game is over");
    if (!fromRemoteSeat())
        return skip("not a remote seat");
    // The host's mergers and trade phases finish first (the call is held until they have):
    // only then is the line relayed to the other seats and the game called.
    if (Module1::isHost) {
        w->callGameWhenSettled(true, k);
        return;
    }
    // An honest host names the first player before it calls the game: a client whose game
    // has not begun has nothing to call.
    if (f.netStage() == net::Stage::Lobby)
        return skip("the game has not begun");
    // A client first carries out the mergers the host had it queue before the call, so
    // every machine scores the same board.
    w->runQueuedMergersNow();
    QPointer<Window1> window = w;
    w->CallGame(true);
    if (window)
        window->RunCloseEffects();
}

void Receiver::Version()
{
    using namespace Module1;
    // Only a join's handshake speaks of versions: a running game's window hears none.
    if (Window1 *running = Window1::current(); running && !running->finished())
        return skip("a game is running");
    // The join's time runs on until the host's "Secret"; another version ends the join here,
    // and the reset below stops it before the box.
    const double v = in.number();
    if (v == double(f.NetworkVersion))
        return;
    // Machines of different versions cannot keep one game (a copy without the return
    // forks the game at the first drop): the join ends here, before any game begins. The
    // reset comes first, so no further line of the host's is acted on under the box.
    f.ReEnableForm();
    ShowMessageBox(QStringLiteral("The host runs %1 version of Tallorn (network version %2; this copy speaks %3). "
                                  "Every machine in a game needs the same version.")
                       .arg(v > double(f.NetworkVersion) ? QStringLiteral("a newer") : QStringLiteral("an older"))
                       .arg(std::isfinite(v) ? QString::number(qint64(v)) : QStringLiteral("?"))
                       .arg(f.NetworkVersion),
                   2);
    if (v > double(f.NetworkVersion)) {
        AboutBoxTab = 2;
        AboutBox::showModeless();
    }
}

void Receiver::Secret()
{
    using namespace Module1;
    // The line itself is never logged: it names what makes a connection this seat's.
    net::Join &join = f.netJoin();
    if (join.holdsSecret())
        return logSkip(f, k, QStringLiteral("a Secret line"), "the secret is given once");
    const QString secret = in.text();
    bool hex = secret.size() == 32;
    for (QChar c : secret)
        hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
    if (!hex)
        return logSkip(f, k, QStringLiteral("a Secret line"), "not 32 lowercase hex digits");
    join.takeSecret(secret);
    f.TCPSocket1(1).Write(QStringLiteral("SecretAck") + sep + QString::number(f.NetworkVersion) + sep + EOL);
    f.TCPSocket1(1).Write(QStringLiteral("Name") + sep + GameMessages::wireText(gOtherPlayers[4]->Name) + sep + EOL);
}

void Receiver::Refused()
{
    // The host would not start a game with this machine: it says so in its handshake, before
    // any game has begun.
    if (f.netStage() == net::Stage::Game)
        return skip("the game has begun");
    f.endLobby(QStringLiteral("The host refused this machine: ") + cutText() + QStringLiteral("."), 2);
}

void Receiver::Cancelled()
{
    // The host cancelled the game before it began. A game that has begun is ended only by a
    // call of the game.
    if (f.netStage() == net::Stage::Game)
        return skip("the game has begun");
    f.endLobby(QStringLiteral("The host cancelled the game."), 1);
}

void Receiver::SetSquare2Company()
{
    qint64 kc = 0;
    qint64 square = 0;
    if (!companyOnLaidSquare(kc, square))
        return;
    if (!company(kc).isActive || !reaches(*w, kc, square))
        return skip("the company cannot take that square");
    if (Module1::isHost)
        if (const char *why = Referee::admitSetSquare(*w, kc, square))
            return skip(why);
    relay();
    f.SetSquare(square, kc);
}

void Receiver::StopPlay()
{
    Module1::StopPlay = true;
    w->referee.phaseHere = {};
    w->btnBuyStcok->setEnabled(false);
    w->PushButton2->setEnabled(false);
    w->PushButton3->setEnabled(false);
}

void Receiver::StartPlay()
{
    using namespace Module1;
    Module1::StopPlay = false;
    if (CurrentPlayer == 4) {
        w->SetBuyStockButton();
        w->SetGetTileButton();
        // A client that asked for the call makes no move: its Call Game stays off.
        w->PushButton3->setEnabled(w->firstPlayerKnown && !w->callAsked() && w->Check4GameEnd());
    } else {
        w->btnBuyStcok->setEnabled(false);
        w->PushButton2->setEnabled(false);
        w->PushButton3->setEnabled(false);
    }
}

void Receiver::SliderValues()
{
    using namespace Module1;
    if (!forThisSeat())
        return;
    if (Window1 *running = Window1::current(); running && !running->finished())
        return skip("a game is running");
    const qint64 zoning = std::clamp<qint64>(in.integer(), 4, 10);
    in.advance();
    const qint64 columns = std::clamp<qint64>(in.integer(), 12, 24);
    in.advance();
    const qint64 cash = std::clamp<qint64>(in.integer(), 4000, 9000);
    f.Slider4->setValue(int(zoning));
    gZoningLimit = zoning;
    f.Slider5->setValue(int(columns));
    BoardColumnCount = columns;
    f.Slider6->setValue(int(cash));
}

// Who may receive each command, and whether it needs a game window. "SetName" is listed,
// though its receiver only skips it, so that its refusal is logged as any other line's.
enum class Side { Both, HostOnly, ClientOnly };
struct Command {
    const char *name;
    void (Receiver::*run)();
    Side side;
    bool needsWindow;
};

const Command kCommands[] = {
    {"Name", &Receiver::Name, Side::Both, false},
    {"SetName", &Receiver::SetName, Side::Both, false},
    {"PlaySquare", &Receiver::PlaySquare, Side::Both, true},
    {"DrawTile", &Receiver::DrawTile, Side::Both, true},
    {"NextTurn", &Receiver::NextTurn, Side::Both, true},
    {"FoundCompany", &Receiver::FoundCompany, Side::Both, true},
    {"StartingPlayer", &Receiver::StartingPlayer, Side::ClientOnly, true},
    {"SetUID", &Receiver::SetUID, Side::ClientOnly, false},
    {"NumberOfPlayers", &Receiver::NumberOfPlayers, Side::ClientOnly, false},
    {"StockBought", &Receiver::StockBought, Side::Both, true},
    {"TextOut", &Receiver::TextOut, Side::Both, true},
    {"Ask4Merger", &Receiver::Ask4Merger, Side::HostOnly, true},
    {"DoMerger", &Receiver::DoMerger, Side::ClientOnly, true},
    {"TradeDone", &Receiver::TradeDone, Side::HostOnly, true},
    {"StockTraded", &Receiver::StockTraded, Side::Both, true},
    {"CallGame", &Receiver::CallGame, Side::Both, true},
    {"PayOut", &Receiver::PayOut, Side::ClientOnly, true},
    {"Version", &Receiver::Version, Side::ClientOnly, false},
    {"SetSquare2Company", &Receiver::SetSquare2Company, Side::Both, true},
    {"StopPlay", &Receiver::StopPlay, Side::ClientOnly, true},
    {"StartPlay", &Receiver::StartPlay, Side::ClientOnly, true},
    {"SliderValues", &Receiver::SliderValues, Side::ClientOnly, false},
    {"Secret", &Receiver::Secret, Side::ClientOnly, false},
    {"Refused", &Receiver::Refused, Side::ClientOnly, false},
    {"Cancelled", &Receiver::Cancelled, Side::ClientOnly, false},
};

// The command as a whole word, letter case aside (ASCII only: no look-alike letters).
const Command *findCommand(const QString &name)
{
    for (QChar ch : name)
        if (ch.unicode() > 127)
            return nullptr;
    for (const Command &c : kCommands)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace

void frmMain::ExtractIt(const QString &line, qint64 index)
{
    using namespace Module1;
    QString command;
    bool commandCut = false;
    try {
        GlobalErrorLocation = QStringLiteral("frmMain_ExtractIt");
        const qsizetype at = line.indexOf(u'@');
        command = at < 0 ? QString() : line.left(at);
        const QString rest = at < 0 ? QString() : line.mid(at + 1);
        // A seat's secret is never logged.
        const bool secret = command.compare(QLatin1String("Secret"), Qt::CaseInsensitive) == 0;
        // Appended only, never rewritten: a file that cannot be opened is skipped.
        if (WriteLogFlag)
            framework::appendToDebugLog((secret ? QStringLiteral("Secret@@") : line) + QChar(13));
        commandCut = true;
        GlobalErrorLocation = QStringLiteral("frmMain_ExtractIt_") + command;

        // The host's handshake: a seat's first line answers its secret with the seat's
        // version. Anything else is refused: another version, which cannot keep one game with
        // this one, or a machine that does not join as a copy of the game does.
        if (isHost && index >= 1 && index <= 3 && netSeat(index).inHandshake()) {
            if (command == QLatin1String("SecretAck") && framework::val(rest) == double(NetworkVersion))
                netSeat(index).acknowledged();
            else
                refuseHandshake(index, line);
            return;
        }
        if (command == QLatin1String("SecretAck"))
            return logSkip(*this, index, QStringLiteral("SecretAck"), "no secret awaits an answer");

        const Command *c = findCommand(command);
        Receiver r(*this, line, index, rest);
        if (!c)
            return r.skip(at < 0 ? "no command" : "not a command");
        qCDebug(lcNetReceived).noquote() << "From member" << index << ":" << (secret ? QStringLiteral("Secret@@") : line.left(200));
        if ((c->side == Side::HostOnly && !isHost) || (c->side == Side::ClientOnly && isHost))
            return r.skip("meant for the other side");
        if (c->needsWindow) {
            r.w = Window1::current();
            if (!r.w)
                return r.skip("no game window");
            // Nothing changes a game after its final score. The host's trade phase still
            // waits for this seat's answer to its "DoMerger" (a call of the game that
            // crossed the phase's first line): it gets it, and the merger is not applied.
            if (r.w->finished()) {
                if (c->run == &Receiver::DoMerger)
                    TCPSocket1(1).Write(QStringLiteral("TradeDone") + sep + EOL);
                // A client that asked for the call as the host made it: the call it asked for
                // is the one made, and it hears of it like every other seat.
                if (c->run == &Receiver::CallGame && isHost) {
                    skipLog.write(QString::number(index) + QStringLiteral(" call made"), QtInfoMsg,
                                  QStringLiteral("A call from member %1 after the game was called: it has been made")
                                      .arg(index));
                    return;
                }
                return r.skip("the game is over");
            }
        }
        (r.*(c->run))();
    } catch (framework::RuntimeException &e) {
        RuntimeExceptionPlus::Cascade(e, commandCut ? QStringLiteral("frmMain.ExtractIt-") + command
                                                    : QStringLiteral("frmMain.ExtractIt-"));
    }
}

void frmMain::SetSquare(qint64 square, qint64 k)
{
    company(k).AddSquare(square);
    if (Window1 *w = Window1::current(); w && w->Canvas1)
        w->Canvas1->update();
    for (qint64 i = 1; i <= 10; ++i) {
        if (i == k)
            continue;
        Company &other = company(i);
        // Its size before it lost the square, never less than an earlier loss recorded: a
        // merger still to come prices and pays the company at that size.
        const qint64 before = other.mySquares.size();
        if (other.RemoveSquare(square))
            other.OldSize = std::max(other.OldSize, before);
    }
}
