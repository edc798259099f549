// The content of the first <tag>...</tag> element of a text, by plain text search: no
// nesting, attributes or entities. Empty when the opening tag is missing or no closing tag
// follows it.
#pragma once

#include <QString>

namespace Module1 {

QString GetXMLData(const QString &text, const QString &tag);

} // namespace Module1
