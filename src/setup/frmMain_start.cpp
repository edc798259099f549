// Starting a game from the set-up window: the steps every mode shares, then a single-player
// game at once, a hosted game (at once when no seat is a network player, else listening for
// the network seats), or a join (connecting to the host).
#include "setup/frmMain.h"

#include "framework/BevelButton.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>

namespace {

// A name field as Start keeps it: "@" separates the fields of a network message and a line
// end ends the message, so neither may reach a seat's name. Everything else stays as typed.
QString strippedName(const QString &typed)
{
    QString name = typed;
    name.remove(QLatin1Char('@'));
    name.remove(QLatin1Char('\r'));
    name.remove(QLatin1Char('\n'));
    return name;
}

// The name a computer seat plays under: the player's choice for that opponent, as the
// set-up window names the seats when it opens.
QString computerName(qint64 seat)
{
    return Module1::myINI ? Module1::OpponentName(seat) : QStringLiteral("Computer #%1").arg(seat);
}

bool refusedBlank(const QString &text, const QString &message, qint64 icon)
{
    if (!text.trimmed().isEmpty())
        return false;
    Module1::ShowMessageBox(message, icon);
    return true;
}

} // namespace

void frmMain::PushButton1_Action()
try {
    Module1::GlobalErrorLocation = QStringLiteral("frmMain_PushButton1_Action");
    Module1::BoardColumnCount = Slider5->value();
    EditField1->setText(strippedName(EditField1->text()));
    EditField3->setText(strippedName(EditField3->text()));
    if (Module1::myINI)
        SaveSettings();
    NetworkGameHadConnection = false;
    isJoin = false;
    // Text a lost connection left behind would otherwise start the next game mid-message.
    for (QString &b : Buffer)
        b.clear();
    resetNetworkForStart();
    for (qint64 seat = 1; seat <= 4; ++seat) {
        Module1::gOtherPlayers[seat]->UID = 0;
        for (qint64 c = 1; c <= 10; ++c)
            Module1::gOtherPlayers[seat]->StockOwned[c] = 0;
    }

    switch (BevelButtonValue) {
    case 1: {
        Slider1->setValue(0);
        Slider2->setValue(0);
        Slider3->setValue(0);
        Module1::gZoningLimit = Slider4->value();
        if (refusedBlank(EditField3->text(), QStringLiteral("You must supply a name for yourself"), 0))
            return;
        Module1::gSavedIsSavedStartupGame = false;
        Module1::gOtherPlayers[1]->Type = PopupMenu2->currentIndex() + 1;
        Module1::gOtherPlayers[2]->Type = PopupMenu3->currentIndex() + 1;
        Module1::gOtherPlayers[3]->Type = PopupMenu4->currentIndex() + 1;
        // A computer on seat 1 or 2 takes its name from the preferences, as a single-player
        // start names it: the name the seat kept is the last joiner's, and a computer must not
        // play under the name of a player who left (or who joins this game on another seat).
        for (qint64 seat = 1; seat <= 2; ++seat)
            if (Module1::gOtherPlayers[seat]->Type == 1)
                Module1::gOtherPlayers[seat]->Name = computerName(seat);
        if (Module1::gOtherPlayers[3]->Type == 3) {
            Module1::NumberOfPlayers = 3;
            Module1::gOtherPlayers[3]->Name = QStringLiteral("Not Playing");
        } else {
            Module1::NumberOfPlayers = 4;
            if (Module1::gOtherPlayers[3]->Type == 1)
                Module1::gOtherPlayers[3]->Name = QStringLiteral("Computer #3");
        }
        // Distinct, non-zero identities: the network finds seats by them and 0 means none.
        const auto fraction = uidFraction ? uidFraction : [] { return Module1::r->Number(); };
        for (qint64 seat = 1; seat <= 4; ++seat)
            Module1::gOtherPlayers[seat]->UID = Module1::DrawSeatUID(fraction);
        Module1::gOtherPlayers[4]->Name = EditField3->text();
        bool network = false;
        for (qint64 seat = 1; seat <= 3; ++seat)
            network = network || Module1::gOtherPlayers[seat]->Type == 2;
        Module1::isHost = true;
        if (network) {
            Module1::GameType = 2;
            for (qint64 seat = 1; seat <= 3; ++seat)
                if (Module1::gOtherPlayers[seat]->Type == 2)
                    ListenForSeat(seat);
            startPump();
            awaitSeats();
            PushButton1->setEnabled(false);
            PagePanel1->setEnabled(false);
            BevelButton2->setEnabled(false);
        } else {
            Module1::GameType = 0;
            Module1::GameOver = false;
            Window1::create();
            hide();
        }
        break;
    }
    case 2: {
        Slider1->setValue(0);
        Slider2->setValue(0);
        Slider3->setValue(0);
        Slider4->setValue(7);
        Module1::gZoningLimit = 7;
        Slider6->setValue(6000);
        Slider5->setValue(12);
        Module1::GameType = 2;
        Module1::isHost = false;
        isJoin = true;
        PortTry = BasePort + 1;
        for (qint64 seat = 1; seat <= 3; ++seat)
            Module1::gOtherPlayers[seat]->Type = 2;
        if (refusedBlank(EditField1->text(), QStringLiteral("You must supply a name for yourself"), 0))
            return;
        if (refusedBlank(EditField2->text(), QStringLiteral("You must supply an IP address"), 2))
            return;
        Module1::gOtherPlayers[4]->Name = EditField1->text();
        // The first attempt at once, on the first port (the address is kept as typed; blanks
        // around it would only make the look-up fail).
        Timer2_Action();
        startPump();
        Timer2->start();
        PushButton1->setEnabled(false);
        BevelButton2->setEnabled(false);
        PagePanel1->setEnabled(false);
        break;
    }
    default:
        StartSinglePlayerGame(false);
        break;
    }
    PushButton2->setEnabled(true);
    refreshMenus();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmMain.Pushbutton1_Action"));
}

void frmMain::StartSinglePlayerGame(bool isSavedStartup)
{
    if (!isSavedStartup) {
        Module1::gSavedFirstPlayer = -1;
        Module1::gSavedPreDraw.clear();
    }
    Module1::gSavedIsSavedStartupGame = isSavedStartup;
    Module1::GameType = 0;
    for (qint64 seat = 1; seat <= 2; ++seat) {
        Module1::gOtherPlayers[seat]->Type = 1;
        Module1::gOtherPlayers[seat]->Name = Module1::OpponentName(seat);
    }
    if (PopupMenu5->currentIndex() == 0) {
        Module1::gOtherPlayers[3]->Type = 3;
        Module1::gOtherPlayers[3]->Name = QStringLiteral("Not Playing");
        Module1::NumberOfPlayers = 3;
    } else {
        Module1::gOtherPlayers[3]->Type = 1;
        Module1::gOtherPlayers[3]->Name = Module1::OpponentName(3);
        Module1::NumberOfPlayers = 4;
    }
    Module1::gOtherPlayers[4]->Type = 4;
    Module1::gOtherPlayers[4]->Name = QStringLiteral("You");
    Module1::isHost = true;
    Module1::gZoningLimit = Slider4->value();
    Module1::GameOver = false;
    Window1::create();
    hide();
}
