// The program-wide game state and small utilities. Every subsystem reads and assigns
// these globals directly; they live for the whole run. Seat 4 is always the local player;
// index 0 of the company and seat arrays is never a real company or seat.
#pragma once

#include "framework/Random.h"
#include "framework/Ref.h"
#include "model/Company.h"
#include "model/Module1_xml.h"
#include "model/Seats.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <array>
#include <functional>

class iniClass;

namespace Module1 {

// Collections and objects. The company array has indices 0 to 10 and the seat array 0 to 4;
// an index outside them raises OutOfBoundsException (a reportable failure, not a crash).
extern framework::Array<framework::Ref<Company>> gCompanies;
extern framework::Array<framework::Ref<OtherPlayers>> gOtherPlayers;
extern QList<qint64> UsedTiles;
extern std::array<QImage, 3> pBurns;
extern framework::Ref<iniClass> myINI;
extern framework::Ref<framework::Random> r;

// Strings.
extern QString sep;
extern QString EOL;
extern QString GlobalErrorLocation;
extern QString UrbanRenewal;
extern QString CoinFlipMessage;
extern QString gSavedPreDraw;

// Integers.
extern qint64 BoardColumnCount;
extern qint64 gZoningLimit;
extern qint64 CurrentPlayer;
extern qint64 NumberOfPlayers;
extern qint64 GameType;
extern qint64 GameLevel;
// The merger pipeline: 0 idle, 1 a merger is running, 2 a trade phase is running,
// 3 a trade phase has finished.
extern qint64 NetThreadIsUp;
extern qint64 StockBought;
extern qint64 AboutBoxTab;
extern qint64 gSavedFirstPlayer;

// Booleans.
extern bool GameOver;
extern bool GameIsUp;
extern bool isHost;
extern bool netFlag;
extern bool StopPlay;
extern bool ShowFinalScoreFlag;
extern bool HumanHoldStock;
extern bool WriteLogFlag;
extern bool UseTimeStamps;
extern bool SaveLogsAsHTML;
extern bool floatlogup;
extern bool gSavedIsSavedStartupGame;

// Builds the eleven company records from the company table.
void CreateCompanies();

// Square labels: column number then row letter ("1A", "12H").
QString SquareToAN(qint64 square);
qint64 ANtoSquare(const QString &label);

// The one-button "Close Message" box; icon 0 note, 1 caution, 2 stop.
void ShowMessageBox(const QString &message, qint64 iconKind);
void ShowHelp();
void ShowTutorial();
// The stop box's text for a help page that is there but that the desktop cannot open: it
// names the page's full path.
QString HelpPageCannotOpenMessage(const QString &path);
// A copy of the picture in which pure white is transparent.
QImage Transparent(const QImage &picture);
void AppQuit();
QColor LightenColor(const QColor &colour, qint64 amount);
// The seat that holds this network identity, giving it the highest free seat when none does.
qint64 UID2OPIndex(qint64 uid);

// A draw of a network identity for a seat: 1 to 1999999, never one that another seat holds.
qint64 DrawSeatUID(framework::Random &random);
// The same from a source of fractions in [0, 1): a zero or taken draw is drawn again.
qint64 DrawSeatUID(const std::function<double()> &fraction);

// Defined in app/Module1_opponents.cpp. The display name of computer opponent n (1 to 3)
// from the preferences, trimmed; "Computer #n" when unset or blank; "" for any other n.
QString OpponentName(qint64 n);

// Defined in app/Module1_menus.cpp: the option menus' check marks, kept from the set-up
// window's sliders and GameLevel. HandleOtherMenus stops quietly at the first missing item;
// the other two raise NilObjectException for one.
void HandleOtherMenus();
void HandleLevelMenu(qint64 level);
void HandleDefunctMenu();

} // namespace Module1
