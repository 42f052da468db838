// The journal's reader on arbitrary bytes, and the search for journals left by ended
// windows on a file holding them: neither crashes, nothing taken holds a NUL or a
// line break or is longer than a record may be, what is taken is written back as
// records that read the same again, and the search takes what the reader takes from
// the file, or nothing when the reader says it is no journal.
#include "storage/couplejournal.h"
#include "storage/textfile.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckTexts(const QStringList &texts)
{
    for (const QString &text : texts) {
        Check(text.size() <= JournalTextMaxChars && text.isValidUtf16());
        Check(!text.contains(u'\0') && !text.contains(u'\r') && !text.contains(u'\n'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const JournalRead read = ReadJournal(bytes);
    const QStringList added = read.changes.added();
    const QStringList removed = read.changes.removed();
    Check(read.isJournal || (added.isEmpty() && removed.isEmpty()));
    CheckTexts(added);
    CheckTexts(removed);
    for (const QString &text : added)
        Check(!removed.contains(text));

    // Written back as records of their own, the changes read the same.
    QByteArray again = JournalHeader.toByteArray();
    for (const QString &text : removed)
        again += JournalRecord(JournalChange::Removed, text);
    for (const QString &text : added)
        again += JournalRecord(JournalChange::Added, text);
    const JournalRead reread = ReadJournal(again);
    Check(reread.isJournal && reread.changes.added() == added && reread.changes.removed() == removed);

    // The same bytes as a journal left in a folder.
    static QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString path = folder.filePath(QStringLiteral("hurmila.ini.0123456789ab.journal"));
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(file.write(bytes.data(), bytes.size()) == bytes.size());
    file.close();
    const LeftJournals left = FindLeftJournals(folder, QString(), {}, SettingsFileMaxBytes, false);
    Check(left.journals.size() == (read.isJournal ? 1U : 0U));
    Check(left.changes.added() == added && left.changes.removed() == removed);
    return 0;
}
