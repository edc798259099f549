// libFuzzer target for the saved start-up file's reader: any bytes decode without harm, and
// whatever is accepted is a good set-up that encodes back to a file read the same way.
#include "setup/StartupFile.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<startupfile::Settings> read = startupfile::decode(bytes);
    if (!read)
        return 0;
    if (!startupfile::isValid(*read))
        std::abort();
    const std::optional<startupfile::Settings> again = startupfile::decode(startupfile::encode(*read));
    if (!again || !(*again == *read))
        std::abort();
    return 0;
}
