#pragma once

#include "storage/settings.h"

#include <QDir>
#include <QString>

#include <functional>
#include <memory>

struct CalcState;
class CoupleJournal;

// When and how a window's settings reach hurmila.ini: the one object the windows,
// the session's end and the page call. It keeps the couples the window finds in its
// journal the moment they are found (on the desktop), saves with the merge under the
// lock (SaveSettings), and tells whether anything changed since the load. The load
// itself is the startup sequence's (LoadSettings, before the greeting).
class SettingsStore
{
public:
    // With `journal`, new couples are kept at once in a journal beside hurmila.ini
    // (couplejournal.h); a page, which saves after every change, keeps none.
    explicit SettingsStore(const QDir &directory = QDir(), bool journal = true);
    ~SettingsStore();

    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // After the load: what follows the loaded archive from now on is the window's.
    void loaded(const CalcState &state);
    // Keeps the couples added since the last call on disk. Cheap when there are none,
    // so it can run before every pair of a run.
    void keepNewCouples(const CalcState &state);
    // The same, and what the journal holds forced to the disk: the program is about
    // to wait for the user.
    void keepNewCouplesNow(const CalcState &state);
    // True once a journal could not be made or written: new couples live only in
    // memory until a save holds them.
    bool journalUnavailable() const;
    // After couples were taken out of the archive or put back (the 99% window).
    void archiveEdited(const CalcState &state);

    // Whether the greeting switch or the archive differ from what was loaded.
    bool changedSinceLoaded(const CalcState &state) const;
    // After a save on a page, which goes on from the file it saved as if it had loaded
    // it: the archive as the file now holds it (merged with other tabs') becomes the
    // loaded one, followed by what was added while the save ran (the part of the
    // archive after `savedArchive`, the archive the save wrote).
    void adoptSaved(CalcState &state, const QString &savedArchive) const;

    // Saves the settings (see SaveSettings): merged with what other windows saved,
    // waiting for the lock as long as it is held (`waiting` keeps the window
    // responsive and may give up), the journal's couples taken in. False when the
    // save failed (showMessage has been told) or was given up.
    bool save(const CalcState &state, const std::function<void(const QString &)> &showMessage,
              const LockWait &waiting = {});

private:
    QDir m_directory;
    std::unique_ptr<CoupleJournal> m_journal;
    SaveSession m_session;
};
