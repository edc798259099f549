// The reader and writer of the settings file game.ini, the program's only configuration
// store. Nothing is cached: every look-up reads the file whole and every store rewrites it
// whole, so two windows never disagree about a setting.
//
// The file: lines "[Section]" and "Key=Value", each ended by a carriage return alone.
// Section names and keys match without regard to letter case; a value is everything after
// the line's first "=" and is returned exactly as stored (no trimming, no quoting).
//
// Most callers want the typed readers of app/SettingsCatalogue.h (defaults and ranges
// applied there); this class is the raw layer underneath them:
//
//     QString value;
//     if (Module1::myINI->GetPreference("Join", "IP", value) > 0) ... // 0: unset, use a default
//     Module1::myINI->SetPreference("Join", "IP", address);
#pragma once

#include <QLoggingCategory>
#include <QString>

// Where a settings file or folder that cannot be read or kept is reported.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)

class iniClass {
public:
    // Keeps the path only: the file is neither opened nor created until the first store.
    explicit iniClass(QString file);

    // The value of `key` in `section` goes to `value`; the result is its length in
    // characters. 0 (and an empty value) when there is no file, the file cannot be read,
    // the section is missing, the section holds no such key, or the stored value is empty.
    // A key is looked for in its own section only.
    qint64 GetPreference(const QString &section, const QString &key, QString &value) const;

    // Stores key=value in the section, creating the file, the section (at the end of the
    // file) or the entry (at the end of its section) as needed; an existing entry is
    // replaced in place and every other line stays as it was. A carriage return or line
    // feed in the value is stored as a space. Never raises: a file that cannot
    // be read is left untouched, and one that cannot be written keeps its old content.
    // A store that fails is logged, and the first one in a run tells the player in a note
    // box that the settings could not be saved.
    void SetPreference(const QString &section, const QString &key, const QString &value) const;

    // Lets a test see the once-per-run note again.
    static void resetStoreFailureNoteForTests();

    QString iniFileName;
};
