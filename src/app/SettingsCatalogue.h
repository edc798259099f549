// Every section and key of game.ini, with its default and, for numbers, the range its
// control accepts, plus typed readers and writers that go through Module1::myINI.
//
// A value that is missing or empty is unset and gives the key's default. A number is read
// as the number the text begins with (0 when none) and then brought into the key's range,
// so a damaged file cannot hand a slider, a pop-up or the computer level a value it does
// not hold. Switches are stored as "1" or "0" and read True when present and not 0.
//
//     qint64 level = settings::readNumber(settings::Level);          // 1..3, unset: 2
//     qint64 mode = settings::readListIndex(settings::GameType);     // 0..2, else 0
//     bool sounds = settings::readSwitch(settings::Sounds);          // unset: on
//     QString ip = settings::readText(settings::JoinIP);             // unset: ""
//     settings::write(settings::Level, Module1::GameLevel);
//     settings::write(settings::ThemeHide, true);                    // stores "1"
//     settings::write(settings::JoinIP, QStringLiteral("10.0.0.2"));
//
// Every function here raises NilObjectException when Module1::myINI is not set yet.
#pragma once

#include <QRect>
#include <QString>

namespace settings {

struct NumberKey {
    const char *section;
    const char *key;
    qint64 fallback;
    qint64 lowest;
    qint64 highest;
};

struct SwitchKey {
    const char *section;
    const char *key;
    bool fallback;
};

struct TextKey {
    const char *section;
    const char *key;
};

// The set-up window's keys, in the order it reads and writes them.
inline constexpr NumberKey GameType{"Game", "GameType", 0, 0, 2}; // 0 single, 1 host, 2 join
inline constexpr NumberKey Level{"Game", "Level", 2, 1, 3};
inline constexpr NumberKey SinglePlayerNumber{"SinglePlayer", "Number", 0, 0, 1}; // PopupMenu5
inline constexpr TextKey HostName{"Host", "Name"};
inline constexpr NumberKey HostP2{"Host", "P2", 0, 0, 1}; // PopupMenu2: Computer, Network Player
inline constexpr NumberKey HostP3{"Host", "P3", 0, 0, 1}; // PopupMenu3
inline constexpr NumberKey HostP4{"Host", "P4", 0, 0, 2}; // PopupMenu4: ..., Not Playing
inline constexpr TextKey JoinName{"Join", "Name"};
inline constexpr TextKey JoinIP{"Join", "IP"};
inline constexpr NumberKey UrbanValue{"Options", "UrbanValue", 0, 0, 40};     // Slider1
inline constexpr NumberKey FireValue{"Options", "FireValue", 0, 0, 20};       // Slider2
inline constexpr NumberKey DefunctValue{"Options", "DefunctValue", 0, 0, 5};  // Slider3
inline constexpr NumberKey ZoningLimit{"Options", "ZoningLimit", 7, 4, 10};   // Slider4
inline constexpr NumberKey Columns{"Options", "Columns", 12, 12, 24};         // Slider5
inline constexpr NumberKey Cash{"Options", "Cash", 6000, 4000, 9000};         // Slider6
inline constexpr SwitchKey Sounds{"Options", "Sounds", true};                 // mnuUseSounds
inline constexpr SwitchKey DebugLog{"Debug", "Log", false};                   // Module1::WriteLogFlag

// The game window.
inline constexpr TextKey FirstRun{"Game", "FirstRun"}; // "Done" once the tutorial was offered
inline constexpr SwitchKey ShowPlays{"Options", "ShowPlays", false};
inline constexpr SwitchKey ShowTurnNum{"Options", "ShowTurnNum", false};

// The preferences.
inline constexpr SwitchKey UseTimeStamps{"Other", "UseTimeStamps", false};
inline constexpr SwitchKey SaveHTMLLogs{"Other", "SaveHTMLLogs", false};
inline constexpr SwitchKey ThemeHide{"Theme", "Hide", false};
// Company names live in sections "Company1" to "Company10", key "Name" (App::LoadCompaniesFromINI);
// opponent names in section "Opponents", keys "Name1" to "Name3" (Module1::OpponentName).
QString companySection(qint64 company);
QString opponentKey(qint64 opponent);

qint64 readNumber(const NumberKey &key);
// A stored choice from a list (a pop-up's index, the set-up mode): a value outside the list
// names no item of it and reads as the key's default, not as the nearest item.
qint64 readListIndex(const NumberKey &key);
bool readSwitch(const SwitchKey &key);
QString readText(const TextKey &key, const QString &fallback = QString());

void write(const NumberKey &key, qint64 value);
void write(const SwitchKey &key, bool on);
void write(const TextKey &key, const QString &value);

// The floating game log's bounds (section "FloatLog", keys Top, Left, Width, Height).
// Given the window's own geometry, returns what to apply: the stored bounds when "Top" is
// set (a missing Left, Width or Height reads 0), else the window's own; either way a top
// below 20 becomes 20, a left below 0 becomes 0, a width or height above 1024 becomes 1024.
QRect readFloatLogBounds(const QRect &current);
void writeFloatLogBounds(const QRect &bounds);

} // namespace settings
