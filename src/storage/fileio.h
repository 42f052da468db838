#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <optional>

// Whole files read and written: ReadFileBytes, and WriteFileBytes with the
// CheckedFileWriter it writes through.

// Writes a whole file so that it is replaced only once its new content is
// completely on disk. Every file the program writes goes through here.
//
// The new content goes to a temporary file beside the target, which is forced to the
// disk and then takes the target's place on commit(); the folder is forced to the disk
// after that, so that after a power cut the path names the old file or the new one,
// whole. Every write and the final flush are checked, and any
// failure (a full disk, a quota, a file-size limit) discards the temporary file, so
// the previous file stays byte for byte. Checking the flush matters: a short file is
// held in the device's buffer until commit, and a commit after a failed flush would
// put a truncated file in place.
//
// When the folder refuses the temporary file but the file itself may be written (a
// writable file in a folder the user may not write to), the new content is written
// into the file in place, still checked, and forced to the disk at the commit; on
// failure the previous content is put back.
//
// A file whose owner-write bit is clear counts as read-only and is never replaced,
// also for a user whom the system would let write it anyway.
class CheckedFileWriter
{
public:
    explicit CheckedFileWriter(const QString &path);
    // An open write that was not committed is discarded.
    ~CheckedFileWriter();

    CheckedFileWriter(const CheckedFileWriter &) = delete;
    CheckedFileWriter &operator=(const CheckedFileWriter &) = delete;

    bool open();
    // Appends bytes to the new content. After a failure every further call fails.
    bool write(QByteArrayView bytes);
    // Puts the new content in place of the file. False, with the previous file kept,
    // when anything failed since open().
    bool commit();

    // Whether open() found no room for a temporary file and writes into the file
    // itself: whatever else names that file (a hard link) then changes with it.
    bool writesInPlace() const { return m_mode == Mode::InPlace; }

    // Why the last failure happened, for logs and tests.
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &reason);
    bool openInPlace();
    // Discards what was written: drops the temporary file, or puts the previous
    // bytes back into a file written in place.
    void discard();

    enum class Mode { Closed, Temporary, InPlace, Finished };

    QString m_path;
    QSaveFile m_temporary;
    QFile m_inPlace;
    // The file's content before an in-place write, to put back on failure; nullopt
    // when it could not be read (a write-only file).
    std::optional<QByteArray> m_previous;
    qint64 m_written = 0;
    Mode m_mode = Mode::Closed;
    bool m_failed = false;
    QString m_error;
};

// Writes `bytes` as the whole content of the file at `path` through a
// CheckedFileWriter. On failure returns false and, when errorString is given, sets
// it to the reason.
bool WriteFileBytes(const QString &path, QByteArrayView bytes, QString *errorString = nullptr);

// A whole file's bytes as ReadFileBytes found them.
struct FileBytesRead
{
    enum class Status {
        Missing,    // nothing of that name, or a symbolic link to nothing
        Unreadable, // no regular file (a folder, a device), or it cannot be opened or read to its end
        TooLarge,   // larger than the caller's limit: not read, nothing held
        Read,       // bytes holds the whole file
    };
    Status status = Status::Missing;
    QByteArray bytes;
};

// Reads the whole file at `path`, links followed, when it holds at most `maxBytes`
// bytes. The size is checked before anything is read, so a file far too large costs
// no memory, and again while reading, for a file that grows meanwhile; every read
// is checked, so a read that fails half way never passes for the whole file.
FileBytesRead ReadFileBytes(const QString &path, qint64 maxBytes);
