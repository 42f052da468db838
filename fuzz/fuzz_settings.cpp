// The settings reader on arbitrary bytes: it never crashes, and what it reads is
// written back as a clean record that reads the same values again.
#include "storage/settingsrecord.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ParsedSettings parsed = ParseSettingsBytes(bytes);

    const QByteArray written = FormatSettingsBytes(parsed.record);
    const ParsedSettings again = ParseSettingsBytes(written);
    if (!again.wellFormed || !(again.record == parsed.record))
        std::abort();
    if (FormatSettingsBytes(again.record) != written)
        std::abort();
    return 0;
}
