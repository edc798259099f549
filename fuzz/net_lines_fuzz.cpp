// libFuzzer target for the network parser: any bytes from a peer, cut into lines by the
// line framing, go to frmMain::ExtractIt of one running game (the host's with built with
// TALLORN_FUZZ_HOST=1, a client's with 0). Every modal dialog a line opens is closed at once.
// No input may crash, trip a sanitizer or raise a failure into the error report.
//
// One game window serves every input: before each, the program is set up as a network
// game's start leaves it and the window's game goes back to its start through the game's
// own reset (the one a new game runs), then to the same game in its middle. Only an input
// that ended the game, closed its window or left a call held gets a new window. The state
// each input starts from is compared with the first input's, so a finding reproduces when
// its input runs alone.
//
// Input: on the host the first byte picks the member the bytes come from (1 to 3); the rest
// is the stream. On the host, seat 3 awaits the answer to its handshake; a client's join holds
// its secret.
#include "NetFuzzGame.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    setUpGame();
#if TALLORN_FUZZ_HOST
    // Seat 3's machine has its handshake and its answer is awaited: every line from member 3
    // meets the check of a seat's first line ("SecretAck" of this version, or refused).
    giveSeat(3, net::SeatState::Greeting, 8, 0);
#else
    // A client in its game holds its seat's secret, so the handshake's settings reach what
    // they do in a game.
    frmMain::get().netJoin().placeForTest(net::JoinState::Seated, fuzzSecret(1), frmMain::BasePort + 1);
#endif
    checkStartingState();
    const qint64 member = TALLORN_FUZZ_HOST ? 1 + data[0] % 3 : 1;
    framework::LineFramer framer;
    const QStringList lines =
        framer.feed(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1))).lines;
    frmMain &f = frmMain::get();
    try {
        for (const QString &line : lines) {
            f.ExtractIt(line, member);
            // The merger queue runs as the window's timer would run it.
            if (Window1 *w = Window1::current())
                for (int i = 0; i < 4 && (!w->Mergers.isEmpty() || Module1::NetThreadIsUp != 0); ++i)
                    w->Timer3_Action();
        }
        // What the lines posted for later (layout requests, queued calls) is delivered now,
        // as the event loop would: left waiting, it would pile up from input to input and
        // reach the next input's game.
        QCoreApplication::sendPostedEvents();
        checkInvariants();
    } catch (framework::RuntimeException &) {
        std::abort();
    }
    return 0;
}

// Frees wait in a smaller quarantine than the default 256 MB: a game window's lines free
// little at a time, and the default would have the memory grow for minutes before it
