/*
 * Answers from a hashed index whether an archive holds a couple's line, in either order and any
 * letter case, and appends the line when it does not. A search first brings the index in step with
 * the archive it is given, then hashes the wanted line as the archive's lines were hashed and
 * compares the entries of equal tag character by character. New entries gather in a plain list
 * that is merged into the buckets once it outgrows its limit. Entries are positions in the shared
 * copy, so the two must change together.
 */
#include "core/archivesearch.h"

#include "core/archive.h"
#include "core/casing.h"
#include "core/linebreaks.h"
#include "core/ranking.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

// How many of the last characters before the last " + " a key holds, at most.
constexpr qsizetype HeadKeyLength = 2;
// Entries wait unbucketed, searched one by one, until there are this many.
constexpr std::size_t RecentLimit = 1024;

// UpperChar, with the common characters on a short way.
char16_t Upper(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u;
    return UpperChar(c).unicode();
}

// The key: a 64-bit hash of the part after the last " + ", followed by the part
// before's characters from its end; the key of j characters is the one after j steps.
constexpr quint64 HashStart = 0xcbf29ce484222325ULL;

quint64 Step(quint64 hash, char16_t c)
{
    return (hash ^ c) * 0x100000001b3ULL;
}

// Mixes all 64 bits into the 32 kept: the tag's top bits choose the bucket, and the whole tag then
// filters that bucket's entries.
quint32 Tag(quint64 hash)
{
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ULL;
    hash ^= hash >> 33;
    return quint32(hash);
}

// An entry holds a place in 32 bits.
bool Indexable(const QString &archive)
{
    return archive.size() < qsizetype(std::numeric_limits<quint32>::max());
}

// "A + B + C" splits at 5, after "A + B". Indexing and searching must split alike, or their keys
// would differ.
qsizetype LastJoin(QStringView text)
{
    return text.lastIndexOf(PairLabel::Join);
}

} // namespace

bool AnyCaseArchiveSearch::holds(const QString &archive, QStringView nameA, QStringView nameB)
{
    follow(archive);
    QString line;
    line.reserve(nameA.size() + PairLabel::Join.size() + nameB.size());
    for (const auto &[first, second] : {std::pair{nameA, nameB}, std::pair{nameB, nameA}}) {
        line.resize(0);
        line += first;
        line += PairLabel::Join;
        line += second;
        if (holdsLine(UpperCase(line)))
            return true;
    }
    return false;
}

bool AnyCaseArchiveSearch::add(QString &archive, QStringView nameA, QStringView nameB)
{
    if (holds(archive, nameA, nameB))
        return false;
    // The shared copy let go first, so that the line goes in without copying the
    // archive.
    m_archive = QString();
    archive += nameA;
    archive += PairLabel::Join;
    archive += nameB;
    archive += CrLf;
    m_archive = archive;
    // Resuming at the unfinished last line joins any text left there without a break to the couple
    // just added. Past the size limit the old entries stay, but holdsLine tests the same limit and
    // does not consult them.
    if (Indexable(archive))
        indexFrom(m_resume);
    return true;
}

qsizetype AnyCaseArchiveSearch::indexBytes() const
{
    return qsizetype(m_entries.capacity() * sizeof(Entry) + m_bucketStart.capacity() * sizeof(quint32)
                     + m_recent.capacity() * sizeof(Entry));
}

void AnyCaseArchiveSearch::follow(const QString &archive)
{
    // While m_archive shares the buffer, a write through another QString detaches to a new one, so
    // the same address and size mean the same text.
    if (m_following && archive.constData() == m_archive.constData() && archive.size() == m_archive.size())
        return;
    m_archive = archive;
    m_following = true;
    m_resume = 0;
    m_entries.clear();
    m_bucketStart.clear();
    m_bucketBits = 0;
    m_recent.clear();
    if (!Indexable(archive))
        return;
    indexFrom(0);
    // A large archive was bucketed by indexFrom already; this does it for one below RecentLimit.
    if (!m_recent.empty())
        rebucket();
}

void AnyCaseArchiveSearch::indexFrom(qsizetype from)
{
    const QStringView text(m_archive);
    const qsizetype n = text.size();
    qsizetype segmentStart = from;
    // With "A + B" CR LF "C + D" CR LF, the first CR is at 5 and gives the segment 0 to 5. The
    // next round starts at the LF at 6, which moves the segment's start to 7, and the CR at 12
    // ends it.
    for (qsizetype at = from; at < n;) {
        const qsizetype cr = text.indexOf(u'\r', at);
        const qsizetype end = cr < 0 ? n : cr;
        const qsizetype lf = text.sliced(at, end - at).lastIndexOf(u'\n');
        if (lf >= 0)
            segmentStart = at + lf + 1;
        if (cr < 0)
            break;
        if (cr + 1 < n && text[cr + 1] == u'\n')
            addLine(segmentStart, cr);
        segmentStart = cr + 1;
        at = cr + 1;
    }
    // Not after the last CR: a lone CR at the end may still get its LF from text added later. Each
    // CR LF indexed so far lies before this point, so none is entered twice.
    const qsizetype lastLf = text.sliced(from).lastIndexOf(u'\n');
    if (lastLf >= 0)
        m_resume = from + lastLf + 1;
    if (m_recent.size() > RecentLimit)
        rebucket();
}

void AnyCaseArchiveSearch::addLine(qsizetype segmentStart, qsizetype crAt)
{
    const QStringView segment = QStringView(m_archive).sliced(segmentStart, crAt - segmentStart);
    const qsizetype join = LastJoin(segment);
    if (join <= 0)
        return; // no couple's line ends here: a search needs something before its " + "
    const auto end = quint32(crAt);
    quint64 hash = HashStart;
    for (const QChar c : segment.sliced(join + PairLabel::Join.size()))
        hash = Step(hash, Upper(c));
    // "Anna + Ville" is entered under VILLE with A, and under VILLE with A and N. The shorter key
    // serves a search whose first name is a single character.
    for (qsizetype j = 1; j <= std::min(HeadKeyLength, join); ++j) {
        hash = Step(hash, Upper(segment[join - j]));
        m_recent.push_back({Tag(hash), end});
    }
}

void AnyCaseArchiveSearch::rebucket()
{
    std::vector<Entry> all = std::move(m_entries);
    all.insert(all.end(), m_recent.begin(), m_recent.end());
    m_recent.clear();
    m_recent.shrink_to_fit();
    // About two entries a bucket.
    m_bucketBits = std::clamp(int(std::bit_width(all.size() / 2)), 1, 32);
    // 1025 entries give 10 bits, so 1024 buckets and a shift of 22. At least one bit is kept
    // because shifting a 32-bit tag by 32 is undefined.
    const int shift = 32 - m_bucketBits;
    std::vector<quint32> start((std::size_t(1) << m_bucketBits) + 1, 0);
    // A counting sort: counts go one slot up, so that the running sums turn them into each
    // bucket's start, with the total as the last element.
    for (const Entry &entry : all)
        ++start[(entry.tag >> shift) + 1];
    for (std::size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    m_entries.assign(all.size(), Entry{});
    std::vector<quint32> next(start.begin(), start.end() - 1);
    for (const Entry &entry : all)
        m_entries[next[entry.tag >> shift]++] = entry;
    m_bucketStart = std::move(start);
}

bool AnyCaseArchiveSearch::holdsLine(QStringView upperLine) const
{
    const qsizetype join = LastJoin(upperLine);
    if (join <= 0 || !Indexable(m_archive) || upperLine.contains(u'\r') || upperLine.contains(u'\n')) {
        QString line = upperLine.toString();
        line += CrLf;
        return HoldsUpperCaseLine(m_archive, line);
    }
    quint64 hash = HashStart;
    for (const QChar c : upperLine.sliced(join + PairLabel::Join.size()))
        hash = Step(hash, c.unicode());
    // Only the longest key is looked up, as a line that matches was entered under it too.
    for (qsizetype j = 1; j <= std::min(HeadKeyLength, join); ++j)
        hash = Step(hash, upperLine[join - j].unicode());
    const quint32 tag = Tag(hash);

    if (!m_bucketStart.empty()) {
        const quint32 bucket = tag >> (32 - m_bucketBits);
        for (quint32 e = m_bucketStart[bucket]; e < m_bucketStart[bucket + 1]; ++e) {
            if (m_entries[e].tag == tag && matchesAt(upperLine, m_entries[e].end))
                return true;
        }
    }
    return std::any_of(m_recent.begin(), m_recent.end(),
                       [&](const Entry &entry) { return entry.tag == tag && matchesAt(upperLine, entry.end); });
}

bool AnyCaseArchiveSearch::matchesAt(QStringView upperLine, qsizetype end) const
{
    const qsizetype length = upperLine.size();
    // The line would begin before the archive does.
    if (end < length)
        return false;
    const QChar *text = m_archive.constData() + end - length;
    // Equal tags can come from different texts, so every character is compared. The wanted line
    // has no break, so a match cannot reach back into the line before.
    for (qsizetype k = 0; k < length; ++k) {
        if (Upper(text[k]) != upperLine[k].unicode())
            return false;
    }
    return true;
}
