// The saved start-up file (.tallss): the single-player options, the first player and the
// order in which the game draws every square of the board, as one line of XML encoded in
// Base64 (RFC 4648, "=" padding) in lines of 76 characters ended by CR LF.
//
// Encoding and decoding are pure: no file, window or generator is touched here. A file is
// decoded and checked whole; the reader applies nothing unless every value is good.
//
//     startupfile::Settings s{...};
//     QByteArray bytes = startupfile::encode(s);
//     std::optional<startupfile::Settings> back = startupfile::decode(bytes); // == s
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace startupfile {

// A file larger than this is not one of ours and is refused without decoding.
inline constexpr qsizetype kMaxFileBytes = 64 * 1024;
// Encoded characters per line.
inline constexpr qsizetype kLineLength = 76;

struct Settings {
    qint64 computerPlayers = 0; // the opponents pop-up: 0 two computer players, 1 three
    qint64 urban = 0;           // 0-40
    qint64 safety = 0;          // 0-20
    qint64 defunct = 0;         // 0-5
    qint64 zoning = 7;          // 4-10
    qint64 firstPlayer = 4;     // 1-4; never 3 with two computer players
    QString preDraw;            // every square 1 to 8 x columns once, joined by ","; drawn from the end
    qint64 columns = 12;        // 12-24
    bool operator==(const Settings &) const = default;
};

// The one-line document.
QString document(const Settings &settings);
// The file's bytes: the document in Base64, 76 characters a line, each line ended by CR LF.
QByteArray encode(const Settings &settings);
// The version this program writes. A file without one is taken for this version.
inline constexpr qint64 kVersion = 1;

// Why decode refused a file.
enum class Refusal {
    NotOurs, // not a good start-up file of any version we know
    Newer,   // written by a later version, whose settings may mean what this one cannot tell
};

// The settings of a whole file, or nothing when it is not a good start-up file: over
// kMaxFileBytes, not Base64, a Version greater than kVersion (refused whatever else it holds;
// `why` is then Newer), an element missing (Version aside, which is not needed), a value out
// of range, a first player that is no seat of the game, or a drawing order that is not
// exactly the board's squares. Elements it does not know are passed over.
std::optional<Settings> decode(const QByteArray &fileBytes, Refusal *why = nullptr);
// The checks of decode on settings already parsed.
bool isValid(const Settings &settings);

} // namespace startupfile
