#include "storage/couplejournal.h"

#include "core/linebreaks.h"
#include "storage/fileio.h"
#include "storage/filesync.h"
#include "storage/textfile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

// On Linux the journal is appended through a mapping of the file (see append()).
#if defined(Q_OS_LINUX) && !defined(Q_OS_WASM)
#define HURMILA_MAPPED_JOURNAL
#include <fcntl.h>
#include <sys/mman.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView JournalPrefix = u"hurmila.ini.";
constexpr QStringView JournalSuffix = u".journal";
constexpr qsizetype TokenDigits = 12;

#ifdef HURMILA_MAPPED_JOURNAL
// The steps the mapped journal grows by.
constexpr qint64 MapStep = 64 * 1024;
#endif

// How long a journal that could not be made waits before keep() tries again (keep()
// runs before every pair of a run; a sync asked for tries at once).
constexpr qint64 OpenRetryMs = 1000;

QString JournalName()
{
    const quint64 token = QRandomGenerator::global()->generate64() & 0xffffffffffffULL;
    return JournalPrefix.toString() + u"%1"_s.arg(token, int(TokenDigits), 16, QChar(u'0')) + JournalSuffix.toString();
}

// CRC-32 of IEEE 802.3 (the one of zip and PNG), reflected, polynomial 0xEDB88320.
constexpr std::array<quint32, 256> CrcTable = [] {
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

quint32 Crc32(char kind, QByteArrayView text)
{
    quint32 c = 0xFFFFFFFFU;
    c = CrcTable[(c ^ quint8(kind)) & 0xFF] ^ (c >> 8);
    for (const char b : text)
        c = CrcTable[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

constexpr qsizetype RecordHead = 10; // kind, 8 hex digits, space

char KindByte(JournalChange change)
{
    return change == JournalChange::Added ? '+' : '-';
}

// The text of a record or of a line of the previous version, when it is one.
std::optional<QString> RecordText(QByteArrayView bytes)
{
    // UTF-8 takes at most 3 bytes for each UTF-16 unit.
    if (bytes.size() > 3 * JournalTextMaxChars)
        return std::nullopt;
    for (const char b : bytes) {
        if (b == '\0' || b == '\r' || b == '\n')
            return std::nullopt;
    }
    if (!IsWellFormedUtf8(bytes))
        return std::nullopt;
    QString text = QString::fromUtf8(bytes);
    if (text.size() > JournalTextMaxChars)
        return std::nullopt;
    return text;
}

struct Record
{
    JournalChange change;
    QString text;
};

std::optional<quint32> HexDigits(QByteArrayView digits)
{
    quint32 value = 0;
    for (const char d : digits) {
        if (d >= '0' && d <= '9')
            value = value << 4 | quint32(d - '0');
        else if (d >= 'a' && d <= 'f')
            value = value << 4 | quint32(d - 'a' + 10);
        else
            return std::nullopt;
    }
    return value;
}

// A line of a journal (without its CR LF) as a record, when it is a whole one.
std::optional<Record> ParseRecord(QByteArrayView line)
{
    if (line.size() < RecordHead || (line[0] != '+' && line[0] != '-') || line[RecordHead - 1] != ' ')
        return std::nullopt;
    const std::optional<quint32> check = HexDigits(line.sliced(1, 8));
    const QByteArrayView bytes = line.sliced(RecordHead);
    if (!check || *check != Crc32(line[0], bytes))
        return std::nullopt;
    std::optional<QString> text = RecordText(bytes);
    if (!text)
        return std::nullopt;
    return Record{line[0] == '+' ? JournalChange::Added : JournalChange::Removed, std::move(*text)};
}

// Calls `line` with each line of a journal's body that CR LF ends, without it, in
// order, until it returns false; returns what follows the last CR LF (the whole body
// when it was stopped).
template <typename Line>
QByteArrayView ForEachLine(QByteArrayView bytes, Line line)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        if (end < 0)
            return bytes.sliced(start);
        if (!line(bytes.sliced(start, end - start)))
            return bytes;
        start = end + 2;
    }
}

// Whether the bytes after a previous version's last CR LF are what a window ended in
// the middle of a write leaves: the start of a line (its last character perhaps cut
// short, its CR perhaps written), or bytes a power cut left as NULs.
bool IsCutLine(QByteArrayView tail)
{
    if (tail.contains('\0'))
        return true;
    if (tail.endsWith('\r'))
        tail.chop(1);
    if (tail.contains('\r') || tail.contains('\n'))
        return false;
    // A multi-byte character cut short: up to 3 bytes of its start.
    for (qsizetype cut = 0; cut <= std::min<qsizetype>(3, tail.size()); ++cut) {
        const QByteArrayView kept = tail.first(tail.size() - cut);
        if (cut > 0 && quint8(tail[kept.size()]) < 0xC2)
            break;
        if (IsWellFormedUtf8(kept))
            return true;
    }
    return false;
}

} // namespace

bool IsJournalName(QStringView name)
{
    if (name.size() != JournalPrefix.size() + TokenDigits + JournalSuffix.size() || !name.startsWith(JournalPrefix)
        || !name.endsWith(JournalSuffix))
        return false;
    const QStringView token = name.sliced(JournalPrefix.size(), TokenDigits);
    return std::all_of(token.begin(), token.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

QByteArray JournalRecord(JournalChange change, QStringView text)
{
    if (text.size() > JournalTextMaxChars || !text.isValidUtf16() || text.contains(u'\0') || text.contains(u'\r')
        || text.contains(u'\n'))
        return {};
    const QByteArray bytes = text.toUtf8();
    const char kind = KindByte(change);
    QByteArray record;
    record.reserve(RecordHead + bytes.size() + 2);
    record += kind;
    record += QByteArray::number(Crc32(kind, bytes), 16).rightJustified(8, '0');
    record += ' ';
    record += bytes;
    record += "\r\n";
    return record;
}

void JournalChanges::note(JournalChange change, const QString &text)
{
    auto found = m_net.find(text);
    if (found == m_net.end()) {
        found = m_net.insert(text, 0);
        m_order.append(text);
    }
    found.value() += change == JournalChange::Added ? 1 : -1;
}

void JournalChanges::add(const JournalChanges &other)
{
    if (m_order.isEmpty()) {
        *this = other; // shared, not copied
        return;
    }
    for (const QString &text : other.m_order) {
        const qsizetype net = other.m_net.value(text);
        auto found = m_net.find(text);
        if (found == m_net.end()) {
            found = m_net.insert(text, 0);
            m_order.append(text);
        }
        found.value() += net;
    }
}

QStringList JournalChanges::added() const
{
    QStringList lines;
    for (const QString &text : m_order) {
        if (m_net.value(text) > 0)
            lines.append(text);
    }
    return lines;
}

QStringList JournalChanges::removed() const
{
    QStringList lines;
    for (const QString &text : m_order) {
        for (qsizetype n = m_net.value(text); n < 0; ++n)
            lines.append(text);
    }
    return lines;
}

bool JournalChanges::isEmpty() const
{
    return std::all_of(m_net.cbegin(), m_net.cend(), [](qsizetype net) { return net == 0; });
}

JournalRead ReadJournal(QByteArrayView bytes)
{
    // One line at a time: what is held is the changes, never the lines.
    JournalRead read;
    const bool header = bytes.startsWith(JournalHeader);
    const QByteArrayView body = header ? bytes.sliced(JournalHeader.size()) : bytes;
    bool anyRecord = header;
    if (!anyRecord) {
        ForEachLine(body, [&](QByteArrayView line) {
            anyRecord = ParseRecord(line).has_value();
            return !anyRecord;
        });
    }
    // This version's: the header, or records whose header a power cut took.
    if (anyRecord) {
        read.isJournal = true;
        ForEachLine(body, [&](QByteArrayView line) {
            if (const std::optional<Record> record = ParseRecord(line))
                read.changes.note(record->change, record->text);
            return true;
        });
        return read;
    }

    // The previous version's: added lines only. A line a power cut filled with NULs
    // is left out; any other line that is not one makes the file no journal.
    bool couples = true;
    const QByteArrayView tail = ForEachLine(body, [&](QByteArrayView line) {
        if (line.isEmpty() || line.contains('\0'))
            return true;
        const std::optional<QString> text = RecordText(line);
        couples = text && text->contains(u" + ");
        if (couples)
            read.changes.note(JournalChange::Added, *text);
        return couples;
    });
    if (!couples || !IsCutLine(tail))
        return {};
    read.isJournal = true;
    return read;
}

CoupleJournal::CoupleJournal(const QDir &directory)
    : m_directory(directory)
{
}

// A journal that was written stays: it is there for the window that never saves.
CoupleJournal::~CoupleJournal()
{
    if (m_file.isOpen() && m_unsynced)
        SyncOpenFile(m_file);
    unmap();
}

void CoupleJournal::unmap()
{
#ifdef HURMILA_MAPPED_JOURNAL
    if (m_map)
        ::munmap(m_map, std::size_t(m_mapped));
    m_map = nullptr;
    m_mapped = 0;
#endif
}

qint64 CoupleJournal::append(QByteArrayView bytes)
{
#ifdef HURMILA_MAPPED_JOURNAL
    // Through a shared mapping of the file, grown in steps whose blocks are allocated
    // first (so that a full disk fails here, not in the copy): a record is in the
    // system's cache, safe from a kill, once it is copied, and a run that finds a
    // couple at every other pair makes no system call for it. Until a step is filled
    // the file ends in NULs, which the reader leaves out.
    if (!m_mapUnusable) {
        if (m_written + bytes.size() > m_mapped) {
            // The next step, or more for a file that has grown large already.
            const qint64 wanted = m_written + bytes.size() + std::min(m_mapped, 16 * MapStep);
            const qint64 size = wanted / MapStep * MapStep + MapStep;
            void *map = MAP_FAILED;
            const int fd = m_file.handle();
            if (::posix_fallocate(fd, 0, size) == 0) {
                map = m_map ? ::mremap(m_map, std::size_t(m_mapped), std::size_t(size), MREMAP_MAYMOVE)
                            : ::mmap(nullptr, std::size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            }
            if (map == MAP_FAILED) {
                // Written as the other systems write, from where the mapping stopped.
                unmap();
                m_mapUnusable = true;
                if (!m_file.seek(m_written))
                    return -1;
                return m_file.write(bytes.data(), bytes.size());
            }
            m_map = static_cast<char *>(map);
            m_mapped = size;
        }
        std::memcpy(m_map + m_written, bytes.data(), std::size_t(bytes.size()));
        return bytes.size();
    }
#endif
    return m_file.write(bytes.data(), bytes.size());
}

void CoupleJournal::start(QStringView archive)
{
    m_kept = archive.size();
}

bool CoupleJournal::open()
{
    if (m_file.isOpen())
        return true;
    // A new name each time: never through a link, never into another's journal.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path = m_directory.filePath(JournalName());
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered))
            continue;
        if (m_lock.tryLock(path, FileLock::Open::File) == FileLock::Attempt::Locked) {
            m_path = path;
            m_written = 0;
            m_mapUnusable = false;
            m_folderSynced = false;
            m_pending.prepend(JournalHeader.toByteArray());
            m_sinceOpenFailed.invalidate();
            return true;
        }
        m_file.close();
        QFile::remove(path);
    }
    if (!m_sinceOpenFailed.isValid())
        qWarning("hurmila.ini: no journal of new couples can be kept in this folder");
    m_sinceOpenFailed.start();
    return false;
}

void CoupleJournal::write(Sync sync)
{
    if (!m_pending.isEmpty()) {
        const bool retryDue = !m_sinceOpenFailed.isValid() || sync == Sync::Now
            || m_sinceOpenFailed.elapsed() >= OpenRetryMs;
        if (!m_file.isOpen() && (!retryDue || !open())) {
            m_failed = true;
            return;
        }
        // Straight to the system (unbuffered): a window killed a moment later has its
        // records on disk. What a failed write did not take is tried again next time,
        // from where it stopped.
        const qint64 n = append(m_pending);
        if (n > 0) {
            m_written += n;
            m_pending.remove(0, n);
            m_unsynced = true;
        }
        if (!m_pending.isEmpty()) {
            if (!m_failed)
                qWarning("hurmila.ini: the journal of new couples could not be written");
            m_failed = true;
            return;
        }
        m_failed = false;
    }
    if (m_unsynced && (sync == Sync::Now || !m_sinceSync.isValid() || m_sinceSync.elapsed() >= JournalSyncIntervalMs))
        this->sync();
}

void CoupleJournal::sync()
{
    m_sinceSync.start();
    if (!SyncOpenFile(m_file)) {
        m_failed = true;
        return;
    }
    // The journal's name too, the first time.
    if (!m_folderSynced)
        SyncFolderOf(m_path);
    m_folderSynced = true;
    m_unsynced = false;
}

void CoupleJournal::keep(const QString &archive, Sync sync)
{
    if (archive.size() < m_kept) {
        m_kept = archive.size();
    } else if (archive.size() > m_kept) {
        const QStringView added = QStringView(archive).sliced(m_kept);
        const qsizetype end = added.lastIndexOf(CrLf);
        if (end >= 0) {
            for (const QStringView line : added.first(end).tokenize(CrLf, Qt::SkipEmptyParts))
                m_pending += JournalRecord(JournalChange::Added, line);
            m_kept += end + CrLf.size();
        }
    }
    write(sync);
}

void CoupleJournal::edited(const QString &archive, const QStringList &removed, const QStringList &restored)
{
    for (const QString &line : removed)
        m_pending += JournalRecord(JournalChange::Removed, line);
    for (const QString &line : restored)
        m_pending += JournalRecord(JournalChange::Added, line);
    m_kept = archive.size();
    write(Sync::Now);
}

void CoupleJournal::discard()
{
    m_pending.clear();
    m_failed = false;
    m_unsynced = false;
    if (!m_file.isOpen())
        return;
    unmap();
    m_file.close();
    QFile::remove(m_path);
    m_lock.unlock();
    m_path.clear();
    m_written = 0;
}

QStringList LeftJournals::paths() const
{
    QStringList list;
    for (const Journal &journal : journals)
        list.append(journal.path);
    return list;
}

QStringList LeftJournals::knownAdded() const
{
    JournalChanges known;
    for (const Journal &journal : journals) {
        if (journal.read)
            continue;
        const FileBytesRead bytes = ReadFileBytes(journal.path, SettingsFileMaxBytes);
        if (bytes.status == FileBytesRead::Status::Read)
            known.add(ReadJournal(bytes.bytes).changes);
    }
    return known.added();
}

void LeftJournals::remove()
{
    for (const Journal &journal : journals) {
        // Only the file that was read: one put in its place meanwhile stays.
        if (!IsLinkedPath(journal.path) && IdentityOfFile(journal.path) == journal.identity)
            QFile::remove(journal.path);
    }
    journals.clear();
}

void LeftJournals::keepRead()
{
    std::erase_if(journals, [](const Journal &journal) { return journal.read; });
}

LeftJournals FindLeftJournals(const QDir &directory, const QString &ownPath, const QStringList &known, qint64 room,
                              bool keepLocked)
{
    LeftJournals left;
    const QStringList names = directory.entryList({JournalPrefix.toString() + u"*"_s + JournalSuffix.toString()},
                                                  QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QString path = directory.filePath(name);
        // The program's own name, a file of its own: no link of either kind.
        if (!IsJournalName(name) || path == ownPath || IsLinkedPath(path) || !QFileInfo(path).isFile())
            continue;
        const std::optional<FileIdentity> identity = IdentityOfFile(path);
        if (!identity)
            continue;
        auto lock = std::make_unique<FileLock>();
        if (lock->tryLock(path, FileLock::Open::File) != FileLock::Attempt::Locked)
            continue; // a living window's, or nothing this program can take
        const auto unchanged = [&] { return !IsLinkedPath(path) && IdentityOfFile(path) == identity; };
        if (!unchanged())
            continue;
        LeftJournals::Journal journal{path, *identity, false, keepLocked ? std::move(lock) : nullptr};
        if (!known.contains(path)) {
            // Its size first: a journal that cannot fit is never read.
            if (QFileInfo(path).size() > room) {
                left.tooLarge.append(path);
                continue;
            }
            const FileBytesRead bytes = ReadFileBytes(path, room);
            if (bytes.status == FileBytesRead::Status::TooLarge)
                left.tooLarge.append(path);
            if (bytes.status != FileBytesRead::Status::Read || !unchanged())
                continue;
            const JournalRead read = ReadJournal(bytes.bytes);
            if (!read.isJournal)
                continue;
            room -= bytes.bytes.size();
            left.changes.add(read.changes);
            journal.read = true;
        }
        left.journals.push_back(std::move(journal));
    }
    return left;
}
