#include "core/nameparser.h"

#include "core/calcstate.h"
#include "core/trim.h"

namespace {

using NameTable = IndexedTable<QString, 1, CalcState::NameTableSize>;

bool DroppedFromName(QChar c)
{
    return c == u'\r' || c == u'\n' || c == NameListEndMarker;
}

// A raw name without its CR, LF and end marker characters. The box's own line breaks
// leave them only at its ends (an LF before, the CR or the end marker after), so the
// middle is looked through for them a whole block at a time, and copied at once.
QString CleanName(const QString &raw)
{
    QStringView middle(raw);
    while (!middle.isEmpty() && DroppedFromName(middle.front()))
        middle = middle.sliced(1);
    while (!middle.isEmpty() && DroppedFromName(middle.back()))
        middle.chop(1);
    if (!middle.contains(u'\r') && !middle.contains(u'\n') && !middle.contains(NameListEndMarker))
        return middle.toString();
    QString clean;
    clean.reserve(middle.size());
    for (const QChar c : middle) {
        if (!DroppedFromName(c))
            clean += c;
    }
    return clean;
}

// Collects the raw names of one box into `names` and compacts the non-empty cleaned
// ones down to 1..count. Returns the count. The caller has checked the line count.
qint16 SplitGroup(NameTable &names, QStringView boxText)
{
    // Collect: the box's text is scanned up to its first end marker, or up to the
    // one appended after it; every CR or that end marker closes a raw name, which is
    // trimmed with its closing character (and any LF it began with) still in place.
    // The scan goes from one CR to the next.
    const qsizetype markerAt = boxText.indexOf(NameListEndMarker);
    const qsizetype end = markerAt < 0 ? boxText.size() : markerAt;
    const QStringView scanned = boxText.first(end);
    int nameIndex = 1;
    names[1].clear();
    qsizetype rawStart = 0;
    for (qsizetype cr = scanned.indexOf(u'\r'); cr >= 0; cr = scanned.indexOf(u'\r', rawStart)) {
        names[nameIndex] = Trimmed(scanned.sliced(rawStart, cr + 1 - rawStart), Spaces).toString();
        rawStart = cr + 1;
        ++nameIndex;
        names[nameIndex].clear();
    }
    const QString last = scanned.sliced(rawStart).toString() + NameListEndMarker;
    names[nameIndex] = Trimmed(last, Spaces).toString();
    ++nameIndex;
    names[nameIndex].clear();

    // Compact: drop CR, LF and end marker; keep the non-empty names in order.
    qint16 count = qint16(nameIndex);
    int writeIndex = 0;
    const int rawCount = nameIndex;
    for (int i = 1; i <= rawCount; ++i) {
        ++writeIndex;
        QString cleanName = CleanName(names[i]);
        if (!cleanName.isEmpty()) {
            names[writeIndex] = cleanName;
        } else {
            --count;
            --writeIndex;
        }
    }
    return count;
}

} // namespace

int NameBoxLineCount(QStringView boxText)
{
    int lines = 1;
    for (const QChar c : boxText) {
        if (c == NameListEndMarker)
            break;
        if (c == u'\r')
            ++lines;
    }
    return lines;
}

bool ParseNameLists(CalcState &state, QStringView laatikko1Text, QStringView laatikko2Text, bool option1Selected)
{
    if (NameBoxLineCount(laatikko1Text) > MaxNameBoxLines || NameBoxLineCount(laatikko2Text) > MaxNameBoxLines)
        return false;

    state.groupCount[1] = SplitGroup(state.namesA, laatikko1Text);
    state.groupCount[2] = SplitGroup(state.namesB, laatikko2Text);

    if (option1Selected) {
        state.pairMode = 1;
        for (int i = 1; i <= state.groupCount[1]; ++i)
            state.namesB[i] = state.namesA[i];
        state.groupCount[2] = state.groupCount[1];
    } else {
        state.pairMode = 2;
    }
    return true;
}
