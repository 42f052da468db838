#include "storage/fileio.h"

#include "storage/filesync.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The piece of a file ReadFileBytes reads at a time.
constexpr qsizetype ReadChunkBytes = 1024 * 1024;

// The name QSaveFile is given for `path`. It names its temporary file by an absolute
// path, made from the working folder's path as text; a working folder whose path is
// not UTF-8 (a data folder entered by its bytes) has no such text, and the temporary
// file would be looked for in a folder of another name. A relative path is then
// named through /proc/self/cwd, which is the working folder itself.
QString SaveFileName(const QString &path)
{
#ifdef Q_OS_LINUX
    if (QDir::isRelativePath(path)) {
        char *folder = getcwd(nullptr, 0);
        const QByteArray bytes(folder ? folder : "");
        std::free(folder);
        if (!bytes.isEmpty() && QFile::encodeName(QFile::decodeName(bytes)) != bytes)
            return u"/proc/self/cwd/"_s + path;
    }
#endif
    return path;
}

} // namespace

CheckedFileWriter::CheckedFileWriter(const QString &path)
    : m_path(path)
{
}

CheckedFileWriter::~CheckedFileWriter()
{
    if (m_mode == Mode::Temporary || m_mode == Mode::InPlace)
        discard();
}

bool CheckedFileWriter::fail(const QString &reason)
{
    if (!m_failed)
        m_error = reason;
    m_failed = true;
    return false;
}

bool CheckedFileWriter::open()
{
    if (m_mode != Mode::Closed)
        return fail(u"%1 is already open"_s.arg(m_path));

    const QFileInfo existing(m_path);
    if (existing.exists() && existing.isFile() && !(existing.permissions() & QFileDevice::WriteOwner))
        return fail(u"%1 is read-only"_s.arg(m_path));

    m_temporary.setFileName(SaveFileName(m_path));
    if (m_temporary.open(QIODevice::WriteOnly)) {
        m_mode = Mode::Temporary;
        return true;
    }
    const QString refused = m_temporary.errorString();
    if (existing.isFile() && existing.isWritable())
        return openInPlace();
    return fail(refused);
}

bool CheckedFileWriter::openInPlace()
{
    m_inPlace.setFileName(m_path);
    // Read and write, so that opening does not empty the file: until commit the
    // previous bytes stay beyond what has been written.
    if (m_inPlace.open(QIODevice::ReadWrite)) {
        QByteArray previous = m_inPlace.readAll();
        if (m_inPlace.error() == QFileDevice::NoError && m_inPlace.seek(0)) {
            m_previous = std::move(previous);
            m_mode = Mode::InPlace;
            return true;
        }
        m_inPlace.close();
    }
    // A file that may be written but not read: its content cannot be kept.
    if (!m_inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(m_inPlace.errorString());
    m_mode = Mode::InPlace;
    return true;
}

bool CheckedFileWriter::write(QByteArrayView bytes)
{
    if (m_failed || (m_mode != Mode::Temporary && m_mode != Mode::InPlace))
        return fail(m_error.isEmpty() ? u"%1 is not open"_s.arg(m_path) : m_error);
    QFileDevice &device = m_mode == Mode::Temporary ? static_cast<QFileDevice &>(m_temporary) : m_inPlace;
    if (device.write(bytes.data(), bytes.size()) != bytes.size())
        return fail(device.errorString());
    m_written += bytes.size();
    return true;
}

bool CheckedFileWriter::commit()
{
    if (m_failed || (m_mode != Mode::Temporary && m_mode != Mode::InPlace)) {
        discard();
        return fail(m_error.isEmpty() ? u"%1 is not open"_s.arg(m_path) : m_error);
    }

    if (m_mode == Mode::Temporary) {
        if (!m_temporary.flush() || m_temporary.error() != QFileDevice::NoError) {
            fail(m_temporary.errorString());
            discard();
            return false;
        }
        // The commit syncs the temporary file before it renames it into place.
        const bool committed = m_temporary.commit();
        m_mode = Mode::Finished;
        if (!committed)
            return fail(m_temporary.errorString());
        // The new name is kept on disk too. The file is in place by now whatever the
        // folder's sync says, so the write has succeeded.
        SyncFolderOf(m_path);
        return true;
    }

    // The file is cut to exactly the new content, whatever its length now: another
    // writer may have made it longer since it was opened, and a byte of theirs left
    // beyond the new content would read as part of it.
    if (!m_inPlace.flush() || m_inPlace.error() != QFileDevice::NoError || !m_inPlace.resize(m_written)) {
        fail(m_inPlace.errorString());
        discard();
        return false;
    }
    m_inPlace.close();
    m_mode = Mode::Finished;
    if (m_inPlace.error() != QFileDevice::NoError)
        return fail(m_inPlace.errorString());
    return SyncFile(m_path) || fail(u"%1 could not be forced to disk"_s.arg(m_path));
}

void CheckedFileWriter::discard()
{
    if (m_mode == Mode::Temporary) {
        // Nothing reaches the target: the temporary file is removed.
        m_temporary.cancelWriting();
        m_temporary.commit();
    } else if (m_mode == Mode::InPlace) {
        // The previous bytes go back over what was written; they fitted before, so
        // they fit again in the space the file already holds. A fresh handle, since
        // the one that failed may still hold bytes it could not write.
        m_inPlace.close();
        if (m_previous) {
            QFile restore(m_path);
            if (restore.open(QIODevice::ReadWrite) && restore.write(*m_previous) == m_previous->size()
                && restore.flush())
                restore.resize(m_previous->size());
        }
    }
    m_mode = Mode::Finished;
}

bool WriteFileBytes(const QString &path, QByteArrayView bytes, QString *errorString)
{
    CheckedFileWriter writer(path);
    const bool written = writer.open() && writer.write(bytes) && writer.commit();
    if (!written && errorString)
        *errorString = writer.errorString();
    return written;
}

FileBytesRead ReadFileBytes(const QString &path, qint64 maxBytes)
{
    using Status = FileBytesRead::Status;
    const QFileInfo info(path);
    if (!info.exists())
        return {Status::Missing, {}};
    if (!info.isFile())
        return {Status::Unreadable, {}};
    if (info.size() > maxBytes)
        return {Status::TooLarge, {}};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {QFileInfo::exists(path) ? Status::Unreadable : Status::Missing, {}};
    // The file opened may be another than the one looked at, put in its place since.
    const qint64 size = file.size();
    if (size > maxBytes)
        return {Status::TooLarge, {}};

    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    QByteArray chunk(ReadChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read < 0 || file.error() != QFileDevice::NoError)
            return {Status::Unreadable, {}};
        if (read == 0)
            break;
        if (bytes.size() + read > maxBytes)
            return {Status::TooLarge, {}};
        bytes.append(chunk.constData(), qsizetype(read));
    }
    return {Status::Read, bytes};
}
