// Start-up time: from a process's start to the first paint of its first window, for the
// real start-up (as main() runs it: the file types, the application object, the menu bar,
// then Event_Open and the set-up window) beside a bare Qt Widgets window of the same size
// (and the same bare window with one captioned button), alternated in one loop so all see
// the same machine. Offscreen, each run in a fresh settings folder: empty, and (the "full"
// runs) holding a game.ini with every key the set-up window reads, the opponents and the
// company names, so the set-up window's Open reads and applies all of them.
//
//     build/bin/bench_startup [runs]     # prints the medians in milliseconds
//     TALLORN_BENCH_PLATFORM=xcb xvfb-run -a build/bin/bench_startup   # on an X server
#include "app/App.h"
#include "setup/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Reports the time since `startNs` once a window's first paint is complete (the window
// and every control in it painted: the window's paint event comes first, its controls'
// follow in the same pass) and ends the process.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(qint64 startNs) : start(startNs) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            seen = true;
            const qint64 atPaint = nowNs();
            QTimer::singleShot(0, [this, atPaint] {
                if (qEnvironmentVariableIsSet("TALLORN_BENCH_DEBUG"))
                    std::fprintf(stderr, "paint event %.2f, pass done %.2f\n", double(atPaint - start) / 1e6,
                                 double(nowNs() - start) / 1e6);
                std::printf("%.2f\n", double(nowNs() - start) / 1e6);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    qint64 start;
    bool seen = false;
};

int child(const char *mode, qint64 startNs, int argc, char **argv)
{
    FirstPaint probe(startNs);
    if (std::string(mode) == "real" || std::string(mode) == "full") {
        App::declareFileTypesAndMenus();
        App app(argc, argv);
        app.installEventFilter(&probe);
        app.queueStartUp();
        return app.exec();
    }
    QApplication app(argc, argv);
    app.installEventFilter(&probe);
    QWidget w;
    w.resize(frmMain::kDesignWidth, frmMain::kDesignHeight);
    // "text": the same bare window with one captioned button, so Qt builds its font
    // database before the first paint, as any window showing text must.
    if (std::string(mode) == "text")
        (new QPushButton(QStringLiteral("Start Game"), &w))->setGeometry(170, 412, 92, 22);
    w.show();
    return app.exec();
}

const char kFullIni[] =
    "[Game]\rGameType=1\rLevel=3\rFirstRun=Done\r[SinglePlayer]\rNumber=1\r"
    "[Host]\rName=Ann\rP2=1\rP3=0\rP4=2\r[Join]\rName=Bo\rIP=192.0.2.7\r"
    "[Options]\rUrbanValue=12\rFireValue=5\rDefunctValue=2\rZoningLimit=9\rColumns=20\rCash=8100\r"
    "Sounds=0\rShowPlays=1\rShowTurnNum=1\r[Debug]\rLog=0\r"
    "[Opponents]\rName1=Rita\rName2=Sam\rName3=Mona\r"
    "[Company1]\rName=Alpha\r[Company2]\rName=Beta\r[Company3]\rName=Gamma\r[Company4]\rName=Delta\r"
    "[Company5]\rName=Epsilon\r[Company6]\rName=Zeta\r[Company7]\rName=Eta\r[Company8]\rName=Theta\r"
    "[Company9]\rName=Iota\r[Company10]\rName=Kappa\r[Other]\rUseTimeStamps=1\rSaveHTMLLogs=0\r";

double runOnce(const char *self, const char *mode)
{
    QTemporaryDir home;
    if (std::string(mode) == "full") {
        QDir().mkpath(home.path() + "/data/Tallorn");
        QFile ini(home.path() + "/data/Tallorn/game.ini");
        if (ini.open(QIODevice::WriteOnly))
            ini.write(kFullIni);
    }
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const qint64 start = nowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        // Offscreen unless asked for another platform (xcb under Xvfb: the whole launch).
        const QByteArray platform = qgetenv("TALLORN_BENCH_PLATFORM");
        setenv("QT_QPA_PLATFORM", platform.isEmpty() ? "offscreen" : platform.constData(), 1);
        setenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
        const std::string startText = std::to_string(start);
        execl(self, self, "--child", mode, startText.c_str(), static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    close(out[1]);
    char buffer[64] = {};
    const ssize_t n = read(out[0], buffer, sizeof buffer - 1);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return n > 0 ? std::atof(buffer) : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && std::string(argv[1]) == "--child") {
        int qtArgc = 1;
        return child(argv[2], std::atoll(argv[3]), qtArgc, argv);
    }
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<double> real, full, bare, text;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(runOnce(argv[0], "bare"));
        real.push_back(runOnce(argv[0], "real"));
        text.push_back(runOnce(argv[0], "text"));
        full.push_back(runOnce(argv[0], "full"));
    }
    const double r = median(real), f = median(full), b = median(bare), t = median(text);
    std::printf("start-up to first paint, median of %d runs: Tallorn %.1f ms (with a full game.ini %.1f ms), "
                "bare Qt window %.1f ms (ratios %.2f, %.2f), bare window with a captioned button %.1f ms "
                "(ratios %.2f, %.2f)\n",
                runs, r, f, b, b > 0 ? r / b : 0, b > 0 ? f / b : 0, t, t > 0 ? r / t : 0, t > 0 ? f / t : 0);
    return 0;
}
