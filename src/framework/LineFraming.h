// Cutting received bytes into the game's lines, apart from any socket: each carriage
// return (byte 13) ends a line and is dropped; every other byte, a line feed after a
// carriage return included, belongs to the line it starts or continues. Bytes are
// Windows-1252, one byte per character. A line longer than the cap is dropped whole.
// LineSocket feeds its received bytes through this; the fuzz targets do the same.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace framework {

class LineFramer {
public:
    // Longest line kept; a longer one is dropped whole, up to its carriage return.
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;

    struct Result {
        QStringList lines;   // the lines completed by this piece, oldest first
        int tooLong = 0;     // lines dropped for their length
    };
    // Takes the next piece of the stream.
    Result feed(const QByteArray &bytes);
    // Forgets the unfinished line (a new connection starts a new stream).
    void reset();
    qsizetype partialSize() const { return partial.size(); }

private:
    QByteArray partial;
    bool discarding = false;
};

// The bytes a line of text is sent as: Windows-1252 (characters it lacks become "?").
QByteArray encodeLine(const QString &text);

} // namespace framework
