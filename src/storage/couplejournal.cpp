#include "storage/couplejournal.h"

#include "core/linebreaks.h"
#include "storage/checkedfilewriter.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

#if defined(Q_OS_WIN)
#include <io.h>
#elif defined(Q_OS_UNIX)
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView JournalPrefix = u"hurmila.ini.";
constexpr QStringView JournalSuffix = u".journal";

// A journal is read whole; one this large is no journal of this program's.
constexpr qint64 LargestJournal = qint64(1) << 30;

QString JournalName()
{
    const quint64 token = QRandomGenerator::global()->generate64() & 0xffffffffffffULL;
    return JournalPrefix.toString() + u"%1"_s.arg(token, 12, 16, QChar(u'0')) + JournalSuffix.toString();
}

} // namespace

CoupleJournal::CoupleJournal(const QDir &directory)
    : m_directory(directory)
{
}

// A journal that was written stays: it is there for the window that never saves.
CoupleJournal::~CoupleJournal() = default;

void CoupleJournal::start(const QString &loadedArchive)
{
    m_kept = loadedArchive.size();
}

void CoupleJournal::restart(const QString &archive)
{
    m_kept = archive.size();
}

bool CoupleJournal::open()
{
    if (m_file.isOpen())
        return true;
    if (m_broken)
        return false;
    // A new name each time: never through a link, never into another's journal.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path = m_directory.filePath(JournalName());
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        if (m_lock.tryLock(path, FileLock::Open::File) == FileLock::Attempt::Locked) {
            m_path = path;
            return true;
        }
        m_file.close();
        QFile::remove(path);
    }
    qWarning("hurmila.ini: no journal of new couples can be kept in this folder");
    m_broken = true;
    return false;
}

void CoupleJournal::keep(const QString &archive)
{
    if (archive.size() <= m_kept) {
        m_kept = std::min(m_kept, archive.size());
        return;
    }
    const QStringView added = QStringView(archive).sliced(m_kept);
    const qsizetype end = added.lastIndexOf(CrLf);
    if (end < 0 || !open())
        return;
    const QByteArray bytes = added.first(end + CrLf.size()).toUtf8();
    // One write a batch, straight to the system: a window killed a moment later has
    // its couples on disk.
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        qWarning("hurmila.ini: the journal of new couples could not be written");
        m_writeFailed = true;
        return;
    }
    m_kept += end + CrLf.size();
    m_unsynced = true;
}

bool CoupleJournal::sync()
{
    if (!m_file.isOpen() || !m_unsynced)
        return !m_writeFailed;
#if defined(Q_OS_WIN)
    const bool synced = _commit(m_file.handle()) == 0;
#elif defined(Q_OS_UNIX) && !defined(Q_OS_WASM)
    const bool synced = ::fsync(m_file.handle()) == 0;
#else
    const bool synced = true;
#endif
    if (!synced)
        m_writeFailed = true;
    m_unsynced = false;
    return synced;
}

void CoupleJournal::discard()
{
    if (!m_file.isOpen())
        return;
    m_file.close();
    QFile::remove(m_path);
    m_lock.unlock();
    m_path.clear();
}

void LeftJournals::remove()
{
    for (const QString &path : paths)
        QFile::remove(path);
    locks.clear();
}

QStringList JournalLines(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const qsizetype end = text.lastIndexOf(CrLf);
    if (end < 0)
        return {};
    return QStringView(text).first(end).toString().split(CrLf.toString(), Qt::SkipEmptyParts);
}

LeftJournals FindLeftJournals(const QDir &directory, const QString &ownPath, bool keepLocked)
{
    LeftJournals left;
    const QStringList names = directory.entryList({JournalPrefix.toString() + u"*"_s + JournalSuffix.toString()},
                                                  QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QString path = directory.filePath(name);
        if (path == ownPath || QFileInfo(path).isSymLink())
            continue;
        auto lock = std::make_unique<FileLock>();
        if (lock->tryLock(path, FileLock::Open::File) != FileLock::Attempt::Locked)
            continue; // a living window's, or nothing this program can take
        const FileBytesRead read = ReadFileBytes(path, LargestJournal);
        if (read.status != FileBytesRead::Status::Read)
            continue;
        left.lines += JournalLines(read.bytes);
        left.paths += path;
        if (keepLocked)
            left.locks.push_back(std::move(lock));
    }
    return left;
}
