#pragma once

#include "storage/fileidentity.h"
#include "storage/filelock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

// The changes a window has made to the archive since it loaded, kept on disk the
// moment they are made, so that a window that never gets to save (killed, its display
// gone, its session ended while it waited for the lock) loses none of them.
//
// Each window that changes the archive makes a journal of its own beside hurmila.ini,
// hurmila.ini.<12 lower-case hex digits>.journal. It starts with the header line
// (JournalHeader); each record after it is one line of the archive added (+) or taken
// out (-), with a CRC-32 of its kind and text, so that a reader takes in only records
// that are whole and were written as they stand. The window holds the journal's lock
// (FileLock) for as long as it lives, and removes the file once a save holds its
// changes. A journal whose lock can be taken belongs to a window that has ended
// without saving: the next load shows its changes and the next save, under the
// settings lock, merges them into hurmila.ini and removes it.

// The first line of a journal: what the file is, and the version of its form.
inline constexpr QByteArrayView JournalHeader = "hurmila-journal 2\r\n";

// The longest text a record holds: a couple of two names of 32 767 characters each
// (the longest line of a name list). A longer line is not journaled; it is saved
// with the rest when the window closes.
inline constexpr qsizetype JournalTextMaxChars = 2 * 32767 + 3;

// How long appended records may stay unsynced while the window keeps calling keep().
inline constexpr qint64 JournalSyncIntervalMs = 100;

enum class JournalChange { Added, Removed };

// Whether `name` is a journal's own file name: hurmila.ini., 12 lower-case hex digits,
// .journal.
bool IsJournalName(QStringView name);

// The bytes of one record, CR LF included: the kind (+ or -), the CRC-32 of the kind's
// byte and the text's UTF-8 as 8 lower-case hex digits, a space, the text's UTF-8.
// Empty when the text cannot be a record: a line break or NUL in it, not whole UTF-16,
// longer than JournalTextMaxChars.
QByteArray JournalRecord(JournalChange change, QStringView text);

// What journals add to the archive and take out of it, every record counted: a line
// added and then taken out again is neither; one taken out and found again is what
// it was. Records of several journals add up the same way.
class JournalChanges
{
public:
    void note(JournalChange change, const QString &text);
    void add(const JournalChanges &other);

    // The lines added, each once, in the order they were first recorded.
    QStringList added() const;
    // The lines taken out, each as often as it takes a line out of the archive.
    QStringList removed() const;
    bool isEmpty() const;

private:
    QHash<QString, qsizetype> m_net;
    QStringList m_order;
};

// A journal's bytes as the reader finds them.
struct JournalRead
{
    // The program's journal: the header, or a body of the previous version (lines of
    // UTF-8 each ending in CR LF, without the header), or records whose header was
    // lost. Any other file is not touched.
    bool isJournal = false;
    JournalChanges changes;
};

// Reads a journal's bytes. Only whole records are taken: each ends in CR LF, is
// strictly UTF-8 without NUL and without a line break inside, at most
// JournalTextMaxChars, and its check matches. A damaged record (a tail cut short, a
// block of NULs from a power cut, bytes changed) is left out; the records around it
// are taken. A file of the previous version holds only additions; one with anything
// but its own lines (a line of other bytes, lines ended by LF alone) besides a cut or
// zero-filled tail is no journal of this program's (each of its lines is a couple,
// "a + b").
JournalRead ReadJournal(QByteArrayView bytes);

class CoupleJournal
{
public:
    explicit CoupleJournal(const QDir &directory = QDir());
    ~CoupleJournal();

    CoupleJournal(const CoupleJournal &) = delete;
    CoupleJournal &operator=(const CoupleJournal &) = delete;

    enum class Sync {
        WhenDue, // when JournalSyncIntervalMs or more have passed since the last sync
        Now,     // before the program waits for the user
    };

    // Where the journal starts: the archive as the window first shows it (what
    // follows it in the archive is what the window adds).
    void start(QStringView archive);
    // Appends to the journal the whole lines of `archive` past what it holds already.
    // Cheap when nothing was added, so it can be called before every pair of a run.
    void keep(const QString &archive, Sync sync = Sync::WhenDue);
    // After lines were taken out of the archive and put back (the 99% window): records
    // them, synced at once. `archive` is the archive after the change.
    void edited(const QString &archive, const QStringList &removed, const QStringList &restored);

    // True while records could not be written (no journal can be made here, a full
    // disk): they are kept in memory and tried again.
    bool unavailable() const { return m_failed; }

    // The journal's file, empty while nothing was written.
    QString path() const { return m_path; }
    // After a save that holds every change of the journal: the file goes.
    void discard();

private:
    bool open();
    void write(Sync sync);
    // Appends bytes at m_written; returns how many went in, -1 for none.
    qint64 append(QByteArrayView bytes);
    void unmap();
    void sync();

    QDir m_directory;
    QString m_path;
    QFile m_file;
    FileLock m_lock;
    qsizetype m_kept = 0; // characters of the archive the journal accounts for
    QByteArray m_pending; // records not written yet
    qint64 m_written = 0; // bytes of the file known to be whole
    bool m_unsynced = false;
    bool m_failed = false;
    // The file mapped, where the system allows it (Linux), and its size: the file's,
    // NULs past m_written.
    [[maybe_unused]] char *m_map = nullptr;
    [[maybe_unused]] qint64 m_mapped = 0;
    bool m_mapUnusable = false;
    bool m_folderSynced = false; // the folder synced since the journal was made
    QElapsedTimer m_sinceSync;
    QElapsedTimer m_sinceOpenFailed;
};

// The journals of windows that ended without saving, locked while this lives (when
// asked to) so that no other save takes them at the same time.
struct LeftJournals
{
    struct Journal
    {
        QString path;
        FileIdentity identity;
        bool read = false; // its changes are in `changes` (it was not one of the known)
        std::unique_ptr<FileLock> lock;
    };
    std::vector<Journal> journals;
    JournalChanges changes; // the records of those read, added up
    // Journals left alone because hurmila.ini would grow beyond what the program reads
    // (SettingsFileMaxBytes) with them: not read, not removed.
    QStringList tooLarge;

    QStringList paths() const;
    // The lines the journals not read (the known ones) add, read now.
    QStringList knownAdded() const;
    // Removes the journals (their changes are saved by now), then lets go.
    void remove();
    // Lets go of the journals that were read, untouched: their changes were not saved.
    void keepRead();
};

// Finds the journals in `directory` that no living window holds, apart from `ownPath`:
// only a file of a journal's exact name that is a regular file with one link, the
// program's journal by its content. Reads their changes, but for those in `known`
// (whose changes the window holds already), while their bytes fit in `room` (bytes
// hurmila.ini may still grow by); the others go to tooLarge unread. With `keepLocked`
// false the locks are let go of at once (to show the changes, not to take them).
LeftJournals FindLeftJournals(const QDir &directory, const QString &ownPath, const QStringList &known, qint64 room,
                              bool keepLocked);
