// The five file types. PNG stands in for the picture type: it is what the desktop's image
// viewers read and what QImage writes without a plug-in.
#include "app/FileTypes.h"

#include <array>
#include <memory>

namespace FileTypes {

namespace {
std::unique_ptr<FileType> pText, pBitmap, pPicture, pHTML, pTallornSavedStartup;

void declare(std::unique_ptr<FileType> &slot, const char *name, const char *extension, const char *description)
{
    slot = std::make_unique<FileType>(FileType{QString::fromLatin1(name), QString::fromLatin1(extension),
                                               QString::fromLatin1(description)});
}
} // namespace

QString FileType::filter() const
{
    return Description + QStringLiteral(" (*") + Extensions + QLatin1Char(')');
}

void _Initialize()
{
    if (pText)
        return;
    declare(pText, "text", ".txt", "Text");
    declare(pBitmap, "BMP", ".bmp", "BMP image");
    declare(pPicture, "PICT", ".png", "PNG image");
    declare(pHTML, "HTML", ".html", "HTML");
    declare(pTallornSavedStartup, "Tallorn Saved Startup", ".tallss", "Tallorn Saved Startup");
}

const FileType *Text() { return pText.get(); }
const FileType *Bitmap() { return pBitmap.get(); }
const FileType *Picture() { return pPicture.get(); }
const FileType *HTML() { return pHTML.get(); }
const FileType *TallornSavedStartup() { return pTallornSavedStartup.get(); }

const FileType *named(const QString &name)
{
    for (const FileType *t : {Text(), Bitmap(), Picture(), HTML(), TallornSavedStartup()})
        if (t && t->Name == name)
            return t;
    return nullptr;
}

} // namespace FileTypes
