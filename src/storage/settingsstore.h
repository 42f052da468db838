#pragma once

#include "storage/settings.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

struct CalcState;
class CoupleJournal;

// When and how a window's settings reach hurmila.ini: the one object the windows,
// the session's end and the page call. It loads the settings (LoadSettings) and keeps
// what the load found, keeps the couples the window finds in its journal the moment
// they are found (on the desktop), saves with the merge under the lock
// (SaveSettings), tells whether anything changed since the load, and on a page saves
// each change as it is told of it.
class SettingsStore
{
public:
    // With `journal`, new couples are kept at once in a journal beside hurmila.ini
    // (couplejournal.h); a page, which saves after every change, keeps none.
    explicit SettingsStore(const QDir &directory = QDir(), bool journal = true);
    ~SettingsStore();

    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The folder whose hurmila.ini this store loads and saves.
    const QDir &directory() const { return m_directory; }

    // Reads hurmila.ini into the state's switch and archive, or into `record` (see
    // LoadSettings), and keeps what it found for the saves that follow.
    void load(CalcState &state);
    void load(SettingsRecord &record);
    // The greeting switch of hurmila.ini from its first bytes alone, when the file has
    // `minimumBytes` or more and those bytes tell it for sure: the text up to the first
    // comma, in ASCII after an optional byte-order mark, parsed as the whole file's
    // would be. Otherwise nothing. Lets a large file's load wait (deferredload.h).
    std::optional<qint16> switchOfLargeFile(qint64 minimumBytes) const;
    // What the last load found (or a save on a page adopted).
    const LoadedSettings &loadedSettings() const { return m_loaded; }

    // After the load: what follows the archive as the load left it is the window's.
    void loaded(const CalcState &state);
    // Keeps the couples added since the last call on disk, synced when
    // JournalSyncIntervalMs or more have passed since the last sync. Cheap when there
    // are none, so it can run before every pair of a run.
    void keepNewCouples(const CalcState &state);
    // The same, synced now: before the program waits for the user.
    void keepNewCouplesNow(const CalcState &state);
    // After couples were taken out of the archive (`removed`) or put back (`restored`)
    // in the 99% window: the journal records them, synced at once. keepNewCouples
    // before the change keeps what was found before it.
    void archiveEdited(const CalcState &state, const QStringList &removed, const QStringList &restored);
    // True while the journal could not be made or written: the new couples and
    // removals not yet saved live only in memory (they are tried again).
    bool journalUnavailable() const;

    // Whether the greeting switch or the archive differ from what was loaded.
    bool changedSinceLoaded(const CalcState &state) const;
    // After a save on a page, which goes on from the file it saved as if it had loaded
    // it: the archive as the file now holds it (merged with other tabs') becomes the
    // loaded one, followed by what was added while the save ran (the part of the
    // archive after `savedArchive`, the archive the save wrote).
    void adoptSaved(CalcState &state, const QString &savedArchive);

    // Tells the store that the greeting switch or the archive may have changed (a
    // run's or the greeting's couples, couples brought in, a removal or its undo, the
    // switch, the window's unload). The desktop, which saves when the window closes
    // and keeps new couples in the journal, does nothing here
    // (settingsstore_desktop.cpp). A page has no close to save at
    // (settingsstore_wasm.cpp): when the switch or the archive differ from the page's
    // hurmila.ini (or the browser could not store it last time), they are saved at
    // once. The stored files are read into the page's folder, the record merged with
    // them and written as on the desktop (save), and the program's files stored in
    // the browser again in one transaction, which stores nothing when another tab
    // stored hurmila.ini meanwhile: the save then goes round again. The state then
    // holds the merged archive as loaded (adoptSaved), so that the next save adds
    // only what follows it. Failures (the save's own, or the browser's storage
    // failing) go to showMessage. Told while the page is paused (PageIsPaused: from
    // a handler that runs during a run's pause or another save), it only notes it:
    // the save that is waiting goes round once more, and a run's end tells it anyway.
    void changed(CalcState &state, const std::function<void(const QString &)> &showMessage);

    // Saves the settings (see SaveSettings): merged with what other windows saved,
    // waiting for the lock as long as it is held (`waiting` keeps the window
    // responsive and may give up), the journal's couples taken in. False when the
    // save failed (showMessage has been told) or was given up.
    bool save(const CalcState &state, const std::function<void(const QString &)> &showMessage,
              const LockWait &waiting = {});
    // The same for a switch and an archive of their own, loaded by load(record).
    bool save(const SettingsRecord &record, const std::function<void(const QString &)> &showMessage,
              const LockWait &waiting = {});

private:
    QDir m_directory;
    std::unique_ptr<CoupleJournal> m_journal;
    SaveSession m_session;
    LoadedSettings m_loaded;
    // The page's saves (changed): told again while a save waited for the browser
    // (that save goes round once more when it is done), and the page's hurmila.ini
    // holds what the browser could not store (the next save stores it even when
    // nothing has changed since).
    bool m_askedAgain = false;
    bool m_unstored = false;
};
