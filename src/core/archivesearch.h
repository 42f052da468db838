#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <vector>

// The run's search (HoldsCoupleAnyCase, core/archive.h) over an archive of any size,
// without a pass over it for each couple: an index of the archive's line ends, kept
// for as long as the archive is.
//
// A couple's line "A + B" CR LF holds no other line break, so where the upper-cased
// archive holds it, it ends right at a CR LF of the archive, at the end of the text
// since the break before (a CR or an LF). Its last " + " is then that text's last
// " + " as well (casing never makes or unmakes a space, a plus or a line break): the
// text's part after it equals the couple's, and its part before ends with the
// couple's part before. Each such text is indexed by its part after the last " + "
// together with the last character and the last two characters of the part before,
// and a search looks at the few texts of its own key, comparing them whole. A
// couple whose line holds a line break, or has nothing before its last " + ", is
// looked for in the plain way, as is any couple in an archive of 2^32 characters or
// more (8 GB in memory), whose places an entry cannot hold.
//
// The index follows the archive it was last given: it keeps a shared copy of it,
// which costs nothing while the archive stays as it is. Lines this search appends are
// indexed as they go in; an archive changed elsewhere (another text, lines taken out
// or added) is indexed anew when it is next searched.
class AnyCaseArchiveSearch
{
public:
    // HoldsCoupleAnyCase(archive, nameA, nameB).
    bool holds(const QString &archive, QStringView nameA, QStringView nameB);
    // Appends the couple's line to `archive` unless it holds the couple; returns
    // whether it did.
    bool add(QString &archive, QStringView nameA, QStringView nameB);

    // The index's own memory in bytes, the archive aside.
    qsizetype indexBytes() const;

private:
    struct Entry
    {
        quint32 tag; // the key's bits the bucket does not tell
        quint32 end; // where the text's CR is
    };

    void follow(const QString &archive);
    void indexFrom(qsizetype from);
    void addLine(qsizetype segmentStart, qsizetype crAt);
    void rebucket();
    bool holdsLine(QStringView upperLine) const;
    bool matchesAt(QStringView upperLine, qsizetype end) const;

    QString m_archive; // the archive indexed, shared with its owner
    bool m_following = false;
    qsizetype m_resume = 0;             // indexing goes on from here: after the last LF
    std::vector<Entry> m_entries;       // in bucket order
    std::vector<quint32> m_bucketStart; // m_entries' start of each bucket, and the end
    int m_bucketBits = 0;
    std::vector<Entry> m_recent; // entries not in a bucket yet
};
