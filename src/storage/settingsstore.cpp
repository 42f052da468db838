/*
 * Carries the switch and the archive between a CalcState and hurmila.ini, handing the reading,
 * merging and writing to LoadSettings and SaveSettings. What the load found stays in m_loaded, the
 * baseline for changedSinceLoaded and for each save, so a load comes first. The journal is
 * optional: without one, the calls that feed it do nothing.
 */
#include "storage/settingsstore.h"

#include "core/calcstate.h"
#include "storage/couplejournal.h"
#include "storage/settingsrecord.h"
#include "storage/textfile.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <utility>

namespace {

// The switch and its comma lie in the first bytes of any file the program wrote.
constexpr qint64 HeadBytes = 256;

} // namespace

SettingsStore::SettingsStore(const QDir &directory, bool journal)
    : m_directory(directory)
    , m_journal(journal ? std::make_unique<CoupleJournal>(directory) : nullptr)
{
    // The session borrows the journal, which the store owns; the pointer is null when there is
    // none.
    m_session.journal = m_journal.get();
}

// Defined here, where CoupleJournal is a complete type, as the unique_ptr needs to delete it.
SettingsStore::~SettingsStore() = default;

void SettingsStore::load(CalcState &state)
{
    SettingsRecord record;
    load(record);
    state.greetingEnabled = record.greetingEnabled;
    state.archive99Text = std::move(record.archive99Text);
}

void SettingsStore::load(SettingsRecord &record)
{
    LoadSettings(record, m_loaded, m_directory);
}

std::optional<qint16> SettingsStore::switchOfLargeFile(qint64 minimumBytes) const
{
    QFile file(m_directory.filePath(SettingsFileName.toString()));
    if (!file.open(QIODevice::ReadOnly) || file.size() < minimumBytes)
        return std::nullopt;
    const QByteArray head = file.read(HeadBytes);
    const qsizetype comma = head.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    // The comma stays in, so the parse ends the switch there as it would in the whole file: "0,"
    // gives 0, and "x," gives 1.
    const QByteArrayView text = QByteArrayView(head).first(comma + 1);
    // The mark's own bytes are above 0x7F, so it is skipped for this check only. Beyond ASCII the
    // switch could depend on the encoding, which the whole file decides.
    const QByteArrayView ascii = text.startsWith(Utf8ByteOrderMark) ? text.sliced(Utf8ByteOrderMark.size()) : text;
    for (const char c : ascii) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
    }
    return ParseSettingsBytes(text).record.greetingEnabled;
}

void SettingsStore::loaded(const CalcState &state)
{
    // Clamped because first() must not be asked for more than the archive holds.
    if (m_journal)
        m_journal->start(
            QStringView(state.archive99Text).first(std::min(m_loaded.archive99LoadEnd, state.archive99Text.size())));
}

void SettingsStore::keepNewCouples(const CalcState &state)
{
    if (m_journal)
        m_journal->keep(state.archive99Text);
}

void SettingsStore::keepNewCouplesNow(const CalcState &state)
{
    if (m_journal)
        m_journal->keep(state.archive99Text, CoupleJournal::Sync::Now);
}

void SettingsStore::archiveEdited(const CalcState &state, const QStringList &removed, const QStringList &restored)
{
    if (m_journal)
        m_journal->edited(state.archive99Text, removed, restored);
}

bool SettingsStore::journalUnavailable() const
{
    return m_journal && m_journal->unavailable();
}

bool SettingsStore::changedSinceLoaded(const CalcState &state) const
{
    return state.greetingEnabled != m_loaded.greetingLoaded || state.archive99Text != m_loaded.archive99Loaded;
}

void SettingsStore::adoptSaved(CalcState &state, const QString &savedArchive)
{
    // With "A" saved, "AB" in the state by now and "AC" in the file after the merge, the state
    // becomes "ACB" and the loaded archive "AC". B therefore still counts as a change for the next
    // save.
    const SettingsRecord saved = ReadSettingsRecord(m_directory);
    // The archive only grows while a save runs (nothing is removed meanwhile).
    const QString added = state.archive99Text.startsWith(savedArchive) ? state.archive99Text.sliced(savedArchive.size())
                                                                       : QString();
    state.archive99Text = saved.archive99Text + added;
    m_loaded.archive99Loaded = saved.archive99Text;
    m_loaded.greetingLoaded = saved.greetingEnabled;
}

bool SettingsStore::save(const CalcState &state, const std::function<void(const QString &)> &showMessage,
                         const LockWait &waiting)
{
    return save(SettingsRecord{state.greetingEnabled, state.archive99Text}, showMessage, waiting);
}

bool SettingsStore::save(const SettingsRecord &record, const std::function<void(const QString &)> &showMessage,
                         const LockWait &waiting)
{
    // Journalled before the save, which may fail or be given up.
    if (m_journal)
        m_journal->keep(record.archive99Text);
    return SaveSettings(record, m_loaded, m_directory, showMessage, waiting, &m_session);
}
