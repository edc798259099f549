// libFuzzer target for the network parser: any bytes from a peer, cut into lines by the
// line framing, go to frmMain::ExtractIt of one running game (the host's with built with
// TALLORN_FUZZ_HOST=1, a client's with 0). The game is set up afresh before every input;
// every modal dialog a line opens is closed at once. No input may crash, trip a sanitizer
// or raise a failure into the error report.
//
// Input: on the host the first byte picks the member the bytes come from (1 to 3); the rest
// is the stream.
#include "app/App.h"
#include "app/iniClass.h"
#include "framework/Failure.h"
#include "framework/Guard.h"
#include "framework/LineFraming.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <cstdlib>

#ifndef TALLORN_FUZZ_HOST
#define TALLORN_FUZZ_HOST 1
#endif

namespace {

// Closes every dialog as soon as it shows, so a line that opens one returns at once.
class DialogCloser : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QDialog *>(watched))
                QTimer::singleShot(0, dialog, [dialog] { dialog->done(0); });
        return false;
    }
};

Window1 *game = nullptr;

void closeExtraWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(top) || top->objectName() == QLatin1String("frmFinalScore") ||
            top->objectName() == QLatin1String("AboutBox") || top->objectName().endsWith(QLatin1String("Dropped")))
            windows.append(top);
    for (const QPointer<QWidget> &top : windows)
        if (top)
            top->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void own(qint64 k, std::initializer_list<qint64> squares)
{
    Company &c = *Module1::gCompanies[k];
    c.isActive = true;
    for (qint64 s : squares) {
        c.AddSquare(s);
        game->BuiltSquares.append(s);
        Module1::UsedTiles.append(s);
    }
}

// A game in its middle: companies 2 (4A-6A) and 7 (8A-11A) either side of the laid tile
// 7A, company 5 (1C-2C); every seat with identities, cash and shares; a rack of six.
void setUpGame()
{
    using namespace Module1;
    closeExtraWindows();
    // Every game window there is (a line may have ended the game and kept its window).
    QList<QPointer<QWidget>> games;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("Window1"))
            games.append(top);
    for (const QPointer<QWidget> &g : games)
        if (g)
            g->deleteLater();
    game = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmMain &f = frmMain::get();
    f.ReEnableForm();
    f.resetNetworkForStart();
    framework::Random::seedAllGenerators(777);
    UsedTiles.clear();
    BoardColumnCount = 12;
    gZoningLimit = 10;
    NumberOfPlayers = 4;
    GameType = 2;
    NetThreadIsUp = 0;
    GameOver = false;
    isHost = TALLORN_FUZZ_HOST != 0;
    netFlag = true;
    StopPlay = false;
    ShowFinalScoreFlag = false;
    WriteLogFlag = false;
    CreateCompanies();
    for (qint64 s = 1; s <= 4; ++s) {
        auto p = framework::makeRef<OtherPlayers>();
        p->Type = s == 4 ? 4 : 2;
        p->UID = 100 + s;
        p->Name = QStringLiteral("Seat %1").arg(s);
        p->Cash = 6000;
        gOtherPlayers[s] = p;
    }
    if (isHost)
        gOtherPlayers[2]->Type = 1;
    f.isJoin = !isHost;
    game = Window1::create();
    for (QTimer *t : game->findChildren<QTimer *>())
        t->stop();
    for (qint64 k = 1; k <= 10; ++k)
        gCompanies[k]->RemainingStock = 25;
    own(2, {4, 5, 6});
    own(7, {8, 9, 10, 11});
    own(5, {25, 26});
    game->BuiltSquares.append(7);
    UsedTiles.append(7);
    for (qint64 t : {40, 41, 50, 60, 70, 80})
        game->addToRack(t);
    game->human->Cash = 6000;
    game->human->StockOwned[2] = 3;
    game->human->StockOwned[7] = 2;
    gOtherPlayers[1]->StockOwned[2] = 4;
    gOtherPlayers[3]->StockOwned[7] = 5;
    CurrentPlayer = 1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALLORN_NO_AUDIO", "1");
    static QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    App::declareFileTypesAndMenus();
    // Kept for the whole run and never destroyed: its post routines would run after the
    // program's other statics are gone.
    static App *app = new App(*argc, *argv);
    App::instance()->Event_Open();
    Module1::myINI->SetPreference(QStringLiteral("Game"), QStringLiteral("FirstRun"), QStringLiteral("Done"));
    frmMain::get().hide();
    static DialogCloser closer;
    app->installEventFilter(&closer);
    // A failure reaching the report is a finding.
    framework::setUnhandledExceptionHandler([](framework::RuntimeException &) -> bool { std::abort(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    setUpGame();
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
    } catch (framework::RuntimeException &) {
        std::abort();
    }
    return 0;
}

// The system's font and event libraries keep caches for the whole run; they are not ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libdbus-1.so\n";
}
