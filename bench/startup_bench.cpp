// Start-up time as a player sees it: from the exec of the program to the first MapNotify of a
// top-level window that carries the child's _NET_WM_PID, seen from outside the process by an
// X client of our own, beside a bare Qt Widgets executable (bench_bare_window: a QMainWindow
// and a QLabel, linking only Qt Widgets) timed the same way. The two are started in turn
// (bare, game, bare, game ...), each with a fresh HOME and XDG folders whose game.ini holds
// [Game] FirstRun=Done, so both see the same machine and neither finds the other's caches.
// Each series runs under its own Xvfb and openbox. Prints, per series and over all pairs,
// the median of the per-pair ratios (game / bare) with their min and max.
//
//     build/bin/bench_startup [--pairs N] [--series N] [--program PATH]... [--bare PATH]
//
// Defaults: 15 pairs in each of 3 series; the program and the bare window beside this
// executable. With --program given more than once the programs take turns in every round,
// each paired with a bare run just before it, so two builds are compared in the same run. Needs Xvfb and openbox on the PATH. Not a test: the figures depend on the
// machine and its load.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <set>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "bench_startup: %s\n", what.c_str());
    std::exit(1);
}

// Starts a program with the environment given as "NAME=value" overrides ("NAME=" alone
// unsets NAME); stdout and stderr go to /dev/null unless keepFd is set for stdout.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, int keepFd = -1)
{
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        for (const std::string &e : env) {
            const auto eq = e.find('=');
            if (eq == e.size() - 1)
                unsetenv(e.substr(0, eq).c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        const int null = open("/dev/null", O_RDWR);
        if (keepFd < 0)
            dup2(null, 1);
        dup2(null, 2);
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        std::_Exit(127);
    }
    return pid;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// The shared objects (".so" files) a process has mapped.
std::set<std::string> librariesOf(pid_t pid)
{
    std::set<std::string> found;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            found.insert(line.substr(slash));
    }
    return found;
}

// One X server with a window manager, and our own connection watching its windows.
class Screen {
public:
    Screen()
    {
        int fds[2];
        if (pipe(fds) != 0)
            fail("pipe failed");
        // -displayfd: the server picks a free display and writes its number to the pipe.
        xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                      "tcp"},
                     {}, fds[1]);
        close(fds[1]);
        std::string number;
        char ch;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        if (number.empty())
            fail("Xvfb did not start (is it installed?)");
        display = ":" + number;
        conn = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(conn))
            fail("cannot connect to " + display);
        root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
        pidAtom = atom(conn, "_NET_WM_PID");
        const xcb_atom_t wmCheck = atom(conn, "_NET_SUPPORTING_WM_CHECK");
        openbox = spawn({"openbox"}, {"DISPLAY=" + display});
        // The window manager is up once it has announced itself on the root window.
        bool up = false;
        for (int i = 0; i < 1000 && !up; ++i) {
            xcb_get_property_reply_t *r = xcb_get_property_reply(
                conn, xcb_get_property(conn, 0, root, wmCheck, XCB_ATOM_WINDOW, 0, 1), nullptr);
            up = r && xcb_get_property_value_length(r) > 0;
            std::free(r);
            if (!up)
                usleep(10000);
        }
        if (!up)
            fail("openbox did not start on " + display + " (is it installed?)");
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(conn);
        usleep(200000);
        drain();
    }
    ~Screen()
    {
        xcb_disconnect(conn);
        stop(openbox);
        stop(xvfb);
    }

    // Runs argv with that environment and answers the milliseconds from just before its fork
    // to the first MapNotify of a window carrying its _NET_WM_PID (negative: never, in 30 s).
    double timeToMap(const std::vector<std::string> &argv, const std::vector<std::string> &env)
    {
        drain();
        watched.clear();
        const double start = nowMs();
        const pid_t child = spawn(argv, env);
        double mappedAt = -1;
        const int fd = xcb_get_file_descriptor(conn);
        while (mappedAt < 0 && nowMs() - start < 30000) {
            xcb_generic_event_t *e = xcb_poll_for_event(conn);
            if (!e) {
                if (xcb_connection_has_error(conn))
                    fail("lost the connection to " + display);
                pollfd p{fd, POLLIN, 0};
                poll(&p, 1, 100);
                if (waitpid(child, nullptr, WNOHANG) == child)
                    fail("the child " + argv[0] + " ended before it showed a window");
                continue;
            }
            const double at = nowMs();
            switch (e->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                // A new top-level window: watch its own structure too, since the window
                // manager reparents it into a frame before it is mapped.
                const xcb_window_t w = reinterpret_cast<xcb_create_notify_event_t *>(e)->window;
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(conn, w, XCB_CW_EVENT_MASK, &mask);
                watched.insert(w);
                // Mapped before the mask took effect: count it now.
                xcb_get_window_attributes_reply_t *a =
                    xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, w), nullptr);
                if (a && a->map_state != XCB_MAP_STATE_UNMAPPED && pidOf(w) == child)
                    mappedAt = at;
                std::free(a);
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
                if (watched.count(m->window) && pidOf(m->window) == child)
                    mappedAt = at;
                break;
            }
            default:
                break;
            }
            std::free(e);
        }
        if (mappedAt >= 0)
            lastLibraries = librariesOf(child);
        stop(child);
        return mappedAt < 0 ? -1 : mappedAt - start;
    }

    const std::string &name() const { return display; }
    // The shared objects the last child had mapped when its window was mapped.
    std::set<std::string> lastLibraries;

private:
    long pidOf(xcb_window_t w)
    {
        xcb_get_property_reply_t *r =
            xcb_get_property_reply(conn, xcb_get_property(conn, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        long pid = -1;
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
            pid = long(*static_cast<uint32_t *>(xcb_get_property_value(r)));
        std::free(r);
        return pid;
    }
    void drain()
    {
        xcb_flush(conn);
        while (xcb_generic_event_t *e = xcb_poll_for_event(conn))
            std::free(e);
    }

    pid_t xvfb = -1;
    pid_t openbox = -1;
    std::string display;
    xcb_connection_t *conn = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t pidAtom = XCB_ATOM_NONE;
    std::set<xcb_window_t> watched;
};

// A fresh HOME with its XDG folders, the game.ini saying the first run is done.
std::vector<std::string> freshHome(const fs::path &home, const std::string &display)
{
    fs::create_directories(home / ".config");
    fs::create_directories(home / ".cache");
    fs::create_directories(home / ".local/share/Tallorn");
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(home / ".local/share/Tallorn/game.ini", std::ios::binary) << "[Game]\rFirstRun=Done\r";
    const std::string h = home.string();
    return {"HOME=" + h,
            "XDG_CONFIG_HOME=" + h + "/.config",
            "XDG_CACHE_HOME=" + h + "/.cache",
            "XDG_DATA_HOME=" + h + "/.local/share",
            "XDG_RUNTIME_DIR=" + h + "/run",
            "DISPLAY=" + display,
            // As a player starts it: the platform the desktop gives (xcb here), nothing forced.
            "QT_QPA_PLATFORM="};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return 0;
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void report(const char *what, const std::vector<double> &game, const std::vector<double> &bare)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < game.size(); ++i)
        ratios.push_back(game[i] / bare[i]);
    std::printf("%s: %zu pairs, ratio program / bare median %.3f (min %.3f, max %.3f); "
                "program median %.1f ms, bare median %.1f ms\n",
                what, ratios.size(), median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), median(game), median(bare));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    int pairs = 15, series = 3;
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    std::vector<std::string> programs;
    std::string bare = (self / "bench_bare_window").string();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--pairs")
            pairs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--series")
            series = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--program")
            programs.push_back(fs::absolute(argv[i + 1]).string());
        else if (a == "--bare")
            bare = fs::absolute(argv[i + 1]).string();
        else
            fail("unknown argument " + a);
    }
    if (programs.empty())
        programs.push_back((self / "tallorn").string());
    for (const std::string &p : programs)
        if (access(p.c_str(), X_OK) != 0)
            fail("no program at " + p);
    if (access(bare.c_str(), X_OK) != 0)
        fail("no program at " + bare);
    signal(SIGPIPE, SIG_IGN);

    char pattern[] = "/tmp/bench_startup.XXXXXX";
    if (!mkdtemp(pattern))
        fail("cannot make a temporary folder");
    const fs::path work = pattern;
    std::printf("start-up to the first window mapped (Xvfb + openbox), against %s\n", bare.c_str());
    const size_t n = programs.size();
    std::vector<std::vector<double>> allGame(n), allBare(n);
    int runs = 0;
    // A fresh HOME for every run.
    auto home = [&](const std::string &display) { return freshHome(work / std::to_string(++runs), display); };
    for (int s = 1; s <= series; ++s) {
        Screen screen;
        // One unmeasured run of each first, so none pays alone for the disk cache.
        screen.timeToMap({bare}, home(screen.name()));
        for (const std::string &p : programs)
            screen.timeToMap({p}, home(screen.name()));
        std::vector<std::vector<double>> game(n), base(n);
        for (int i = 0; i < pairs; ++i) {
            // Each program is paired with a bare run just before it.
            for (size_t k = 0; k < n; ++k) {
                const double b = screen.timeToMap({bare}, home(screen.name()));
                const std::set<std::string> bareLibs = screen.lastLibraries;
                const double g = screen.timeToMap({programs[k]}, home(screen.name()));
                if (b <= 0 || g <= 0)
                    fail("a window never showed (series " + std::to_string(s) + ")");
                base[k].push_back(b);
                game[k].push_back(g);
                if (i == 0 && s == 1) {
                    std::string extra;
                    for (const std::string &l : screen.lastLibraries)
                        if (!bareLibs.count(l))
                            extra += " " + fs::path(l).filename().string();
                    std::printf("%s: shared objects mapped at its first MapNotify %zu, the bare window's %zu; "
                                "its own:%s\n",
                                programs[k].c_str(), screen.lastLibraries.size(), bareLibs.size(), extra.c_str());
                }
            }
        }
        for (size_t k = 0; k < n; ++k) {
            report((programs[k] + ", series " + std::to_string(s)).c_str(), game[k], base[k]);
            allGame[k].insert(allGame[k].end(), game[k].begin(), game[k].end());
            allBare[k].insert(allBare[k].end(), base[k].begin(), base[k].end());
        }
    }
    for (size_t k = 0; k < n; ++k)
        report((programs[k] + ", all series").c_str(), allGame[k], allBare[k]);
    fs::remove_all(work);
    return 0;
}
