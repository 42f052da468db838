#pragma once

#include "storage/filelock.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

// The couples a window has found since it loaded, kept on disk the moment they are
// found, so that a window that never gets to save (killed, its display gone, its
// session ended while it waited for the lock) loses none of them.
//
// Each window that finds a couple makes a journal of its own beside hurmila.ini,
// hurmila.ini.<token>.journal: the archive's lines it added, UTF-8, each ending in
// CR LF, appended as they come. The window holds the journal's lock (FileLock) for
// as long as it lives, and removes the file once a save holds its lines. A journal
// whose lock can be taken belongs to a window that has ended without saving: the next
// load shows its couples and the next save, under the settings lock, merges them into
// hurmila.ini and removes it. hurmila.ini itself keeps its format and is written when
// it always was.
class CoupleJournal
{
public:
    explicit CoupleJournal(const QDir &directory = QDir());
    ~CoupleJournal();

    CoupleJournal(const CoupleJournal &) = delete;
    CoupleJournal &operator=(const CoupleJournal &) = delete;

    // Where the journal starts: the archive as loaded (what follows it in the archive
    // is what the window adds).
    void start(const QString &loadedArchive);
    // Appends to the journal the whole lines of `archive` past what it holds already.
    // Cheap when nothing was added, so it can be called before every pair of a run.
    void keep(const QString &archive);
    // After lines were taken out of the archive: whatever it holds now is known.
    void restart(const QString &archive);
    // Forces what was appended to the disk (the program is about to wait for the
    // user). False when it could not be.
    bool sync();
    // True once a journal could not be made or written: the couples found since live
    // only in the window's memory until a save.
    bool unavailable() const { return m_broken || m_writeFailed; }

    // The journal's file, empty while nothing was written.
    QString path() const { return m_path; }
    // After a save that holds every line of the journal: the file goes.
    void discard();

private:
    bool open();

    QDir m_directory;
    QString m_path;
    QFile m_file;
    FileLock m_lock;
    qsizetype m_kept = 0; // characters of the archive the journal accounts for
    bool m_broken = false; // no journal can be made here: not tried again
    bool m_writeFailed = false; // an append or a sync failed
    bool m_unsynced = false; // appended since the last sync
};

// The journals of windows that ended without saving, locked while this lives so that
// no other save takes them at the same time.
struct LeftJournals
{
    QStringList paths;
    QStringList lines; // their couples, in the order found
    std::vector<std::unique_ptr<FileLock>> locks;

    // Removes the journals (their lines are saved by now), then lets go.
    void remove();
};

// Finds and locks the journals in `directory` that no living window holds, apart from
// `ownPath`, and reads their couples. With `keepLocked` false the locks are let go of
// at once (to show the couples, not to take them).
LeftJournals FindLeftJournals(const QDir &directory, const QString &ownPath, bool keepLocked);

// The couples of a journal's bytes: its whole lines (a line cut short by an ended
// window has no CR LF and is left out).
QStringList JournalLines(QByteArrayView bytes);
