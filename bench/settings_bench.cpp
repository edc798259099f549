// What a settings look-up costs (a whole-file read each time, so it must stay in the
// microseconds), and what the theme switch costs at each repaint of a themed window (a stat
// while the file is unchanged).
#include "app/App.h"
#include "app/SettingsCatalogue.h"
#include "app/iniClass.h"
#include "model/Module1.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A settings file as a player who has used every window would have it.
struct FullSettings {
    QTemporaryDir folder;
    FullSettings()
    {
        Module1::myINI = framework::makeRef<iniClass>(folder.filePath(QStringLiteral("game.ini")));
        using namespace settings;
        write(GameType, 0);
        write(Level, 2);
        write(FirstRun, QStringLiteral("Done"));
        write(HostName, QStringLiteral("Somebody"));
        write(JoinIP, QStringLiteral("192.168.1.20"));
        write(Cash, 6000);
        write(Sounds, true);
        write(ShowPlays, true);
        write(DebugLog, false);
        write(UseTimeStamps, true);
        for (qint64 n = 1; n <= 3; ++n)
            Module1::myINI->SetPreference(QStringLiteral("Opponents"), opponentKey(n), QStringLiteral("Opponent"));
        for (qint64 n = 1; n <= 10; ++n)
            Module1::myINI->SetPreference(companySection(n), QStringLiteral("Name"), QStringLiteral("Company name"));
        writeFloatLogBounds(QRect(10, 40, 400, 600));
        write(ThemeHide, false);
    }
};

void BM_ReadThemeSwitch(benchmark::State &state)
{
    FullSettings settingsFile;
    for (auto _ : state)
        benchmark::DoNotOptimize(settings::readSwitch(settings::ThemeHide));
}
BENCHMARK(BM_ReadThemeSwitch);

void BM_ThemeSwitchAtRepaint(benchmark::State &state)
{
    FullSettings settingsFile;
    for (auto _ : state)
        benchmark::DoNotOptimize(App::HideTheme());
}
BENCHMARK(BM_ThemeSwitchAtRepaint);

void BM_StoreOneKey(benchmark::State &state)
{
    FullSettings settingsFile;
    qint64 i = 0;
    for (auto _ : state)
        settings::write(settings::Level, 1 + (i++ % 3));
}
BENCHMARK(BM_StoreOneKey);

} // namespace

BENCHMARK_MAIN();
