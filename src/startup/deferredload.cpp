#include "startup/deferredload.h"

#include "core/calcstate.h"
#include "storage/settings.h"
#include "storage/settingsstore.h"

#include <QByteArray>
#include <QFile>

#include <utility>

namespace {

// Smaller files are loaded at once: they cost the first frame little.
constexpr qint64 LargeFileBytes = 1 << 20;
// The switch and its comma lie in the first bytes of any file the program wrote.
constexpr qint64 HeadBytes = 256;

// The switch from the file's first bytes, when they tell it for sure: the text up to
// the first comma, in ASCII after an optional byte-order mark, parsed as the whole
// file's would be.
std::optional<qint16> SwitchOfLargeFile(const QDir &directory)
{
    QFile file(directory.filePath(SettingsFileName.toString()));
    if (!file.open(QIODevice::ReadOnly) || file.size() < LargeFileBytes)
        return std::nullopt;
    const QByteArray head = file.read(HeadBytes);
    const qsizetype comma = head.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    const QByteArrayView text = QByteArrayView(head).first(comma + 1);
    const QByteArrayView ascii = text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
    for (const char c : ascii) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
    }
    return ParseSettingsBytes(text).record.greetingEnabled;
}

} // namespace

std::optional<qint16> DeferredSettingsLoad::defer(CalcState &state, SettingsStore &settings)
{
    if (m_state)
        return std::nullopt;
    const std::optional<qint16> greeting = SwitchOfLargeFile(settings.directory());
    if (!greeting || *greeting == 1)
        return std::nullopt;
    m_state = &state;
    m_settings = &settings;
    return greeting;
}

bool DeferredSettingsLoad::finish()
{
    if (!m_state)
        return false;
    m_settings->load(*std::exchange(m_state, nullptr));
    return true;
}
