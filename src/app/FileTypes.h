// The kinds of file the program's open and save dialogs offer. Declared once by the launch
// sequence, before the application object exists; each dialog asks for its type and takes
// the filter string from here, the only place that makes them.
//
//     QFileDialog::getSaveFileName(parent, {}, "Tallorn Saved Startup.tallss",
//                                  FileTypes::TallornSavedStartup()->filter());
#pragma once

#include <QString>

namespace FileTypes {

struct FileType {
    QString Name;        // the name the dialogs ask for ("text", "PICT", ...)
    QString Extensions;  // with its leading dot
    QString Description; // what the file dialog's filter calls it
    // The file dialog's filter: "Description (*.ext)".
    QString filter() const;
};

// Declares the five types, in order: Text, Bitmap, Picture, HTML, TallornSavedStartup.
// Running it again changes nothing.
void _Initialize();

// Each type, or nullptr before _Initialize; the same object for the whole run after it.
const FileType *Text();
const FileType *Bitmap();
const FileType *Picture();
const FileType *HTML();
const FileType *TallornSavedStartup();

// The declared type of that name, or nullptr.
const FileType *named(const QString &name);

} // namespace FileTypes
