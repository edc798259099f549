// Starting a game: single player with two and three computers, a local hosted game, a host
// waiting for a network seat on its port, a join connecting to its host, the validation
// messages and what each leaves, and the mends to names and identities.
#include "SetupFixture.h"

#include "framework/BevelButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStackedWidget>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

// Makes a connection to 127.0.0.1:port and reports whether it was accepted and held.
bool connects(QTcpSocket &socket, quint16 port)
{
    socket.connectToHost(QHostAddress::LocalHost, port);
    testsupport::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState ||
                                        socket.state() == QAbstractSocket::UnconnectedState; }, 3000);
    // An accepted connection that the far end then drops at once was not held.
    return socket.state() == QAbstractSocket::ConnectedState &&
           !testsupport::waitUntil([&] { return socket.state() != QAbstractSocket::ConnectedState; }, 100);
}

} // namespace

TEST_F(SetupWindow, SinglePlayerStartsWithTwoOrThreeComputersAndReturnsReset)
{
    store("Opponents", "Name3", "Mona");
    struct Case {
        int popup;
        qint64 seat3Type;
        QString seat3Name;
        qint64 players;
    };
    frmMain &w = window();
    w.show();
    for (const Case &c : {Case{0, 3, "Not Playing", 3}, Case{1, 1, "Mona", 4}}) {
        Module1::gSavedFirstPlayer = 2;
        Module1::gSavedPreDraw = "1,2";
        Module1::gSavedIsSavedStartupGame = true;
        Module1::gOtherPlayers[2]->StockOwned[4] = 3;
        w.PopupMenu5->setCurrentIndex(c.popup);
        w.Slider4->setValue(5);
        w.Slider5->setValue(16);
        w.PushButton1->click();
        Window1 *game = quietGame();
        ASSERT_TRUE(game);
        EXPECT_TRUE(game->isVisible());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(Module1::gOtherPlayers[1]->Type, 1);
        EXPECT_EQ(Module1::gOtherPlayers[1]->Name, "Computer #1");
        EXPECT_EQ(Module1::gOtherPlayers[3]->Type, c.seat3Type);
        EXPECT_EQ(Module1::gOtherPlayers[3]->Name, c.seat3Name);
        EXPECT_EQ(Module1::gOtherPlayers[4]->Name, "You");
        EXPECT_EQ(Module1::gOtherPlayers[2]->StockOwned[4], 0);
        EXPECT_EQ(Module1::NumberOfPlayers, c.players);
        EXPECT_EQ(Module1::GameType, 0);
        EXPECT_TRUE(Module1::isHost);
        EXPECT_EQ(Module1::gZoningLimit, 5);
        EXPECT_EQ(Module1::BoardColumnCount, 16);
        EXPECT_EQ(Module1::gSavedFirstPlayer, -1);
        EXPECT_TRUE(Module1::gSavedPreDraw.isEmpty());
        EXPECT_FALSE(Module1::gSavedIsSavedStartupGame);
        EXPECT_TRUE(w.PushButton2->isEnabled()) << "Cancel on after a start";
        EXPECT_EQ(stored("Options", "Columns"), "16") << "Start saves the choices";
        game->close();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.PushButton1->isEnabled());
        EXPECT_FALSE(w.PushButton2->isEnabled());
        EXPECT_EQ(Window1::current(), nullptr);
        delete game;
    }
}

// Fault mended: hosted identities were independent draws, so a seat could get 0 (no
// identity) or share another's.
TEST_F(SetupWindow, ALocalHostedGameStartsAtOnceWithDistinctNonZeroIdentities)
{
    frmMain &w = window();
    w.BevelButtonValue = 1;
    w.ShowFinalSize();
    w.EditField3->setText("Ann");
    w.PopupMenu4->setCurrentIndex(2);
    w.Slider1->setValue(9);
    w.Slider4->setValue(6);
    Module1::gOtherPlayers[3]->Name = "Old";
    QList<double> draws{0.0, 0.25, 0.25, 0.5, 0.1e-6, 0.75, 0.9};
    frmMain::uidFraction = [&draws] { return draws.takeFirst(); };
    w.PushButton1->click();
    Window1 *game = quietGame();
    ASSERT_TRUE(game);
    EXPECT_EQ(Module1::gOtherPlayers[1]->UID, 500000);
    EXPECT_EQ(Module1::gOtherPlayers[2]->UID, 1000000);
    EXPECT_EQ(Module1::gOtherPlayers[3]->UID, 1500000);
    EXPECT_EQ(Module1::gOtherPlayers[4]->UID, 1800000);
    EXPECT_EQ(Module1::gOtherPlayers[3]->Type, 3);
    EXPECT_EQ(Module1::gOtherPlayers[3]->Name, "Not Playing");
    EXPECT_EQ(Module1::gOtherPlayers[4]->Name, "Ann");
    EXPECT_EQ(Module1::NumberOfPlayers, 3);
    EXPECT_EQ(Module1::GameType, 0);
    EXPECT_EQ(Module1::gZoningLimit, 6);
    EXPECT_EQ(w.Slider1->value(), 0) << "hosted games have no urban renewals";
    EXPECT_FALSE(w.isVisible());
    for (qint64 k = 1; k <= 3; ++k)
        EXPECT_EQ(w.listenerOf(k), nullptr);
    EXPECT_FALSE(w.Timer1->isActive());
    game->close();
    delete game;
}

TEST_F(SetupWindow, AHostWithOneNetworkSeatListensOnlyOnItsPortUntilEsc)
{
    const quint16 base = testsupport::freeBasePort();
    ASSERT_NE(base, 0);
    frmMain::BasePort = base;
    frmMain &w = window();
    w.show();
    w.BevelButtonValue = 1;
    w.ShowFinalSize();
    w.EditField3->setText("Ann");
    w.PopupMenu4->setCurrentIndex(1);
    Module1::gOtherPlayers[3]->Type = 3; // as after a game in which seat 3 sat out
    w.PushButton1->click();
    EXPECT_EQ(Module1::GameType, 2);
    EXPECT_EQ(Module1::NumberOfPlayers, 4);
    EXPECT_EQ(Window1::current(), nullptr);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.PushButton1->isEnabled());
    EXPECT_FALSE(w.PagePanel1->isEnabled());
    EXPECT_FALSE(w.BevelButton2->isEnabled());
    EXPECT_TRUE(w.PushButton2->isEnabled());
    EXPECT_TRUE(w.seatsAwaited);
    EXPECT_TRUE(w.Timer3->isActive());
    EXPECT_TRUE(w.pumpOn);
    EXPECT_EQ(w.Timer1->interval(), 0);
    EXPECT_EQ(w.Timer3->interval(), 10);
    EXPECT_EQ(w.listenerOf(1), nullptr);
    EXPECT_EQ(w.listenerOf(2), nullptr);
    ASSERT_TRUE(w.listenerOf(3));
    EXPECT_EQ(w.listenerOf(3)->serverPort(), base + 3);

    QTcpSocket unused;
    EXPECT_FALSE(connects(unused, base + 1)) << "seat 1 is a computer: nothing listens";
    const QByteArray join = "Join@" + QByteArray::number(w.NetworkVersion) + "@\r";
    QTcpSocket player;
    ASSERT_TRUE(connects(player, base + 3));
    player.write(join);
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.TCPSocket1(3).IsConnected(); }));
    // The port listens on (for the seat's return), but a seat takes one machine: a second
    // joiner is told the seat is busy with its handshake, and closed.
    EXPECT_TRUE(w.listenerOf(3)->isListening());
    QTcpSocket second;
    ASSERT_TRUE(connects(second, base + 3));
    second.write(join);
    QByteArray told;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        told += second.readAll();
        return second.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(told + second.readAll(), QByteArray("SeatBusy@\r"));
    EXPECT_TRUE(w.TCPSocket1(3).IsConnected());

    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == &w ? focus : &w, Qt::Key_Escape);
    EXPECT_TRUE(w.PushButton1->isEnabled());
    EXPECT_FALSE(w.seatsAwaited);
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_FALSE(w.Timer3->isActive());
    EXPECT_FALSE(w.pumpOn) << "a line still arriving starts no pump";
    EXPECT_TRUE(testsupport::waitUntil([&] { return player.state() == QAbstractSocket::UnconnectedState; }));
}

// Fault mended: the join address was handed to the socket with the blanks typed around it.
TEST_F(SetupWindow, AJoinReachesItsHostOnBasePlusOneWithTheAddressTrimmed)
{
    const quint16 base = testsupport::freeBasePort();
    ASSERT_NE(base, 0);
    frmMain::BasePort = base;
    QTcpServer host;
    ASSERT_TRUE(host.listen(QHostAddress::LocalHost, base + 1));
    frmMain &w = window();
    w.BevelButtonValue = 2;
    w.ShowFinalSize();
    w.EditField1->setText("Bo");
    w.EditField2->setText("  127.0.0.1 ");
    w.Slider1->setValue(8);
    w.Slider5->setValue(20);
    w.Slider6->setValue(9000);
    w.PushButton1->click();
    EXPECT_TRUE(testsupport::waitUntil([&] { return host.hasPendingConnections(); }));
    EXPECT_TRUE(w.isJoin);
    EXPECT_FALSE(Module1::isHost);
    EXPECT_EQ(Module1::GameType, 2);
    EXPECT_EQ(w.PortTry, base + 1);
    EXPECT_EQ(Module1::gZoningLimit, 7);
    EXPECT_EQ(Module1::BoardColumnCount, 20) << "the column slider as it stood before the start";
    EXPECT_EQ((QList<int>{w.Slider1->value(), w.Slider4->value(), w.Slider5->value(), w.Slider6->value()}),
              (QList<int>{0, 7, 12, 6000}));
    EXPECT_EQ(Module1::gOtherPlayers[4]->Name, "Bo");
    for (qint64 seat = 1; seat <= 3; ++seat)
        EXPECT_EQ(Module1::gOtherPlayers[seat]->Type, 2);
    EXPECT_FALSE(w.Timer2->isActive()) << "the first connection ends the attempts";
    EXPECT_TRUE(w.pumpOn) << "the pump is on, its timer idle until a line comes";
    EXPECT_EQ(w.Timer2->interval(), 5000);
    EXPECT_FALSE(w.PushButton1->isEnabled());
    EXPECT_EQ(w.EditField2->text(), "  127.0.0.1 ");
    EXPECT_EQ(stored("Join", "IP"), "  127.0.0.1 ");
    w.PushButton2->click();
    EXPECT_FALSE(w.Timer2->isActive());
    EXPECT_TRUE(w.PushButton1->isEnabled());
}

TEST_F(SetupWindow, EachValidationMessageStopsTheStartAndLeavesWhatWasDone)
{
    struct Case {
        qint64 mode;
        QString name, address, message;
    };
    for (const Case &c : {Case{1, "  ", "", "You must supply a name for yourself"},
                          Case{2, "", "", "You must supply a name for yourself"},
                          Case{2, "Bo", " \t", "You must supply an IP address"}}) {
        frmMain &w = window();
        w.BevelButtonValue = c.mode;
        w.ShowFinalSize();
        (c.mode == 1 ? w.EditField3 : w.EditField1)->setText(c.name);
        w.EditField2->setText(c.address);
        w.Slider2->setValue(4);
        w.Slider4->setValue(9);
        for (qint64 seat = 1; seat <= 4; ++seat)
            Module1::gOtherPlayers[seat]->Type = seat == 4 ? 4 : 1;
        testsupport::MessageBoxRecorder boxes;
        w.PushButton1->click();
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_FALSE(w.PushButton2->isEnabled()) << "Cancel stays off";
        EXPECT_TRUE(w.PushButton1->isEnabled());
        EXPECT_FALSE(w.Timer3->isActive());
        EXPECT_EQ(Window1::current(), nullptr);
        EXPECT_EQ(w.Slider2->value(), 0) << "the host and the join zero it before the test";
        EXPECT_EQ(Module1::gOtherPlayers[4]->UID, 0);
        EXPECT_EQ(Module1::gOtherPlayers[4]->Name, "Host");
        EXPECT_EQ(Module1::gZoningLimit, c.mode == 1 ? 9 : 7);
        EXPECT_EQ(Module1::gOtherPlayers[1]->Type, c.mode == 1 ? 1 : 2);
        EXPECT_EQ(stored("Options", "FireValue"), "4") << "saved before the test";
    }
}

// Fault mended: Start removed only the first "@" of a name, and kept line ends, either of
// which breaks every network message that carries the name.
TEST_F(SetupWindow, StartRemovesEveryAtSignAndLineEndFromBothNames)
{
    frmMain::BasePort = testsupport::freeBasePort();
    ASSERT_NE(frmMain::BasePort, 0);
    frmMain &w = window();
    w.BevelButtonValue = 1;
    w.ShowFinalSize();
    w.EditField3->setText("@ Ann@e\r\nx@ ");
    w.EditField1->setText("B@o@");
    w.PopupMenu2->setCurrentIndex(1);
    w.PushButton1->click();
    EXPECT_EQ(w.EditField3->text(), " Annex ");
    EXPECT_EQ(w.EditField1->text(), "Bo");
    EXPECT_EQ(stored("Host", "Name"), " Annex ");
    EXPECT_EQ(stored("Join", "Name"), "Bo");
    EXPECT_EQ(Module1::gOtherPlayers[4]->Name, " Annex ");
    w.PushButton2->click();
}

// Fault mended: a join to an address where nothing listens tried the host's three ports for
// ever without a word, which looked like a hang. Once a whole cycle of the ports has failed
// (refused, or unanswered until the attempt's time-out) the join page says so, with no box
// over Cancel, and the join goes on trying; the note goes with Cancel or a host's answer.
TEST_F(SetupWindow, AJoinThatNoHostAnswersSaysSoOnTheJoinPageAfterAWholeCycleAndKeepsTrying)
{
    struct Case {
        const char *how;
        bool timesOut, hostAnswers;
    };
    for (const Case &c : {Case{"refused, then Cancel", false, false}, Case{"timed out, then a host answers", true, true}}) {
        SCOPED_TRACE(c.how);
        const quint16 base = testsupport::freeBasePort();
        ASSERT_NE(base, 0);
        frmMain::BasePort = base;
        frmMain &w = window();
        w.show();
        pressModeButton(w, "Join Network");
        ASSERT_EQ(w.PagePanel1->currentIndex(), 2);
        w.EditField1->clear();
        w.EditField2->clear();
        QTest::keyClicks(w.EditField1, "Bo");
        QTest::keyClicks(w.EditField2, "127.0.0.1");
        auto *note = w.findChild<QLabel *>("lblNoHost");
        ASSERT_NE(note, nullptr) << "the join page has a place for the note";
        testsupport::ModalWatcher modals;
        QTest::mouseClick(w.PushButton1, Qt::LeftButton);

        // An attempt fails (an unanswered one is timed out at once, as after its 5 s) and the
        // join moves on to the next port; the test then fires the 5 s wait.
        auto fails = [&](qint64 next) {
            if (c.timesOut && w.TCPSocket1(1).socket()->state() != QAbstractSocket::UnconnectedState)
                w.TCPSocket1(1).connectTimedOut();
            return testsupport::waitUntil([&] { return w.PortTry == next && w.Timer2->isActive(); });
        };
        auto nextAttempt = [&] {
            w.Timer2->stop();
            QMetaObject::invokeMethod(w.Timer2, "timeout");
        };
        ASSERT_TRUE(fails(base + 2));
        EXPECT_FALSE(note->isVisible());
        nextAttempt();
        ASSERT_TRUE(fails(base + 3));
        EXPECT_FALSE(note->isVisible()) << "two ports of three tried";
        nextAttempt();
        ASSERT_TRUE(fails(base + 1));
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), QStringLiteral("No host answered at 127.0.0.1 on ports %1 to %2. Still trying; Cancel stops.")
                                    .arg(base + 1)
                                    .arg(base + 3));
        EXPECT_FALSE(modals.sawModal());
        EXPECT_TRUE(w.PushButton2->isEnabled());
        EXPECT_TRUE(w.Timer2->isActive()) << "still trying";

        if (c.hostAnswers) {
            QTcpServer host;
            ASSERT_TRUE(host.listen(QHostAddress::LocalHost, quint16(base + 1)));
            nextAttempt();
            ASSERT_TRUE(testsupport::waitUntil([&] { return w.TCPSocket1(1).IsConnected(); }));
            EXPECT_FALSE(note->isVisible());
            EXPECT_TRUE(note->text().isEmpty());
            QTest::mouseClick(w.PushButton2, Qt::LeftButton);
        } else {
            QTest::mouseClick(w.PushButton2, Qt::LeftButton);
            EXPECT_FALSE(note->isVisible());
            EXPECT_TRUE(note->text().isEmpty());
            EXPECT_FALSE(w.Timer2->isActive());
        }
    }

    // In play the ports are 2001 to 2003; a long address is shortened to a line of the note.
    // (The window as a join leaves it: the page disabled, Cancel on.)
    frmMain &w = window();
    w.PushButton1->setEnabled(false);
    w.BevelButton2->setEnabled(false);
    w.PagePanel1->setEnabled(false);
    w.PushButton2->setEnabled(true);
    frmMain::BasePort = 2000;
    w.EditField2->setText("127.0.0.1");
    w.showNoHost(true);
    EXPECT_EQ(w.lblNoHost->text(), "No host answered at 127.0.0.1 on ports 2001 to 2003. Still trying; Cancel stops.");
    const QString out = qEnvironmentVariable("TALLORN_SCREENSHOTS");
    if (!out.isEmpty()) {
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(out).filePath("setup_join_nohost.png")));
    }
    w.EditField2->setText(QString(60, u'h') + ".example.org");
    w.showNoHost(true);
    EXPECT_LE(w.lblNoHost->heightForWidth(w.lblNoHost->width()), w.lblNoHost->height());
    if (!out.isEmpty()) {
        EXPECT_TRUE(w.grab().save(QDir(out).filePath("setup_join_nohost_long.png")));
    }
    w.ReEnableForm();
    EXPECT_FALSE(w.lblNoHost->isVisible());
}

// Fault mended: a host waiting for its seats woke once a second to count them. It looks when
// a seat's machine has connected and named its player, so no set-up window timer runs while
// it waits, and every seat hears the others' real names at the start.
TEST_F(SetupWindow, AHostWaitingForItsSeatsRunsNoTimerAndStartsOnceTheLastSeatHasNamedItself)
{
    const quint16 base = testsupport::freeBasePort();
    ASSERT_NE(base, 0);
    frmMain::BasePort = base;
    frmMain &w = window();
    w.show();
    pressModeButton(w, "Host Network");
    w.EditField3->setText("Ann");
    w.PopupMenu2->setCurrentIndex(1);
    w.PopupMenu4->setCurrentIndex(1);
    QTest::mouseClick(w.PushButton1, Qt::LeftButton);
    ASSERT_TRUE(w.listenerOf(1) && w.listenerOf(3));
    auto running = [&] {
        QStringList on;
        for (QTimer *t : w.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
            if (t->isActive())
                on << t->objectName();
        return on;
    };
    EXPECT_TRUE(testsupport::waitUntil([&] { return running().isEmpty(); })) << running().join(' ').toStdString();

    const QByteArray join = "Join@" + QByteArray::number(w.NetworkVersion) + "@\r";
    QTcpSocket cy;
    cy.connectToHost(QHostAddress::LocalHost, quint16(base + 1));
    cy.write(join);
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.TCPSocket1(1).IsConnected(); }));
    // A copy of this version answers the secret of its handshake, then names its player.
    cy.write("SecretAck@" + QByteArray::number(w.NetworkVersion) + "@\rName@Cy@\r");
    ASSERT_TRUE(testsupport::waitUntil([] { return Module1::gOtherPlayers[1]->Name == "Cy"; }));
    EXPECT_EQ(Window1::current(), nullptr) << "seat 3 is not there yet";
    EXPECT_TRUE(testsupport::waitUntil([&] { return running().isEmpty(); })) << running().join(' ').toStdString();

    // Seat 3 connects; the game starts once it has named its player, never with a name the
    // host made up for it.
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, [] { testsupport::answerGameModal([](int) { return 0; }); });
    answers.start(5);
    QTcpSocket dee;
    dee.connectToHost(QHostAddress::LocalHost, quint16(base + 3));
    dee.write(join);
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.TCPSocket1(3).IsConnected(); }));
    // A copy of this version answers the secret of its handshake, then names its player.
    dee.write("SecretAck@" + QByteArray::number(w.NetworkVersion) + "@\rName@Dee@\r");
    ASSERT_TRUE(testsupport::waitUntil([] { return Window1::current() != nullptr; }));
    Window1 *game = quietGame();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Timer1->isActive());
    const QString uid3 = QString::number(Module1::gOtherPlayers[3]->UID);
    QByteArray toCy;
    testsupport::waitUntil([&] {
        toCy += cy.readAll();
        return toCy.contains("Name@" + uid3.toLatin1() + "@") && toCy.count("DrawTile@") >= 6;
    });
    const QStringList namesOfDee =
        QString::fromLatin1(toCy).split(u'\r').filter(QRegularExpression("^Name@" + uid3 + "@"));
    EXPECT_FALSE(namesOfDee.isEmpty());
    for (const QString &line : namesOfDee)
        EXPECT_EQ(line, "Name@" + uid3 + "@Dee@");
    game->close();
    delete game;
}

// Fault mended: a hosted start kept a computer seat's name from the last game, where a player
// who has since left had named it, so a computer played under his name beside him.
struct ComputerSeatRow {
    qint64 seat;
    const char *preference; // Opponents/Name<seat>, or nullptr when unset
    const char *expected;
};

class HostedComputerSeat : public SetupWindow, public ::testing::WithParamInterface<ComputerSeatRow> {};

TEST_P(HostedComputerSeat, IsNamedAsThePreferencesNameItNotAsTheLastGamesPlayer)
{
    const ComputerSeatRow row = GetParam();
    const qint64 other = row.seat == 1 ? 2 : 1;
    if (row.preference)
        store("Opponents", qPrintable(QStringLiteral("Name%1").arg(row.seat)), QLatin1String(row.preference));
    const quint16 base = testsupport::freeBasePort();
    ASSERT_NE(base, 0);
    frmMain::BasePort = base;
    frmMain &w = window();
    w.show();
    pressModeButton(w, "Host Network");
    w.EditField3->setText("Ann");
    // The last game had a network player on this seat.
    Module1::gOtherPlayers[row.seat]->Name = "Bart";
    (row.seat == 1 ? w.PopupMenu2 : w.PopupMenu3)->setCurrentIndex(0);
    (other == 1 ? w.PopupMenu2 : w.PopupMenu3)->setCurrentIndex(1);
    w.PopupMenu4->setCurrentIndex(2);
    QTest::mouseClick(w.PushButton1, Qt::LeftButton);
    EXPECT_EQ(Module1::gOtherPlayers[row.seat]->Type, 1);
    EXPECT_EQ(Module1::gOtherPlayers[row.seat]->Name.toStdString(), row.expected);

    // Bart joins on the network seat: the gate names the computer to him by that name.
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, [] { testsupport::answerGameModal([](int) { return 0; }); });
    answers.start(5);
    QTcpSocket bart;
    bart.connectToHost(QHostAddress::LocalHost, quint16(base + other));
    bart.write("Join@" + QByteArray::number(w.NetworkVersion) + "@\r");
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.TCPSocket1(other).IsConnected(); }));
    bart.write("SecretAck@" + QByteArray::number(w.NetworkVersion) + "@\rName@Bart@\r");
    ASSERT_TRUE(testsupport::waitUntil([] { return Window1::current() != nullptr; }));
    Window1 *game = quietGame();
    const QByteArray named = "Name@" + QByteArray::number(Module1::gOtherPlayers[row.seat]->UID) + "@";
    QByteArray toBart;
    testsupport::waitUntil([&] {
        toBart += bart.readAll();
        return toBart.contains(named) && toBart.indexOf('\r', toBart.indexOf(named)) > 0;
    });
    const qsizetype at = toBart.indexOf(named);
    ASSERT_GE(at, 0);
    EXPECT_EQ(toBart.mid(at, toBart.indexOf('\r', at) - at).toStdString(), (named + row.expected + "@").toStdString());
    EXPECT_EQ(Module1::gOtherPlayers[other]->Name, "Bart");
    game->close();
    delete game;
}

INSTANTIATE_TEST_SUITE_P(Rows, HostedComputerSeat,
                         ::testing::Values(ComputerSeatRow{1, nullptr, "Computer #1"},
                                           ComputerSeatRow{1, "Zed", "Zed"},
                                           ComputerSeatRow{2, nullptr, "Computer #2"},
                                           ComputerSeatRow{2, "Zed", "Zed"}),
                         [](const ::testing::TestParamInfo<ComputerSeatRow> &info) {
                             return "Seat" + std::to_string(info.param.seat) +
                                    (info.param.preference ? "Named" : "Unnamed");
                         });
