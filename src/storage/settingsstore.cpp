#include "storage/settingsstore.h"

#include "core/calcstate.h"
#include "storage/couplejournal.h"

#include <algorithm>
#include <utility>

SettingsStore::SettingsStore(const QDir &directory, bool journal)
    : m_directory(directory)
    , m_journal(journal ? std::make_unique<CoupleJournal>(directory) : nullptr)
{
    m_session.journal = m_journal.get();
}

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

void SettingsStore::loaded(const CalcState &state)
{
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
    if (m_journal)
        m_journal->keep(record.archive99Text);
    return SaveSettings(record, m_loaded, m_directory, showMessage, waiting, &m_session);
}
