#include "core/nameparser.h"

#include "core/calcstate.h"
#include "core/trim.h"

namespace {

using NameTable = IndexedTable<QString, 1, CalcState::nameTableSize>;

// Collects the raw names of one box into `names` and compacts the non-empty cleaned
// ones down to 1..count. Returns the count. The caller has checked the line count.
qint16 SplitGroup(CalcState &state, NameTable &names, QStringView boxText)
{
    const QString scanText = boxText.toString() + NameListEndMarker;

    // Collect: every CR or end marker closes a raw name, which is trimmed with its
    // closing character (and any LF it began with) still in place.
    state.nameIndex = 1;
    state.charPos = 0;
    QChar lastChar = u' ';
    names[1].clear();
    qsizetype rawStart = 0;
    while (lastChar != NameListEndMarker) {
        ++state.charPos;
        lastChar = scanText[state.charPos - 1];
        if (lastChar == u'\r' || lastChar == NameListEndMarker) {
            names[state.nameIndex] =
                Trimmed(QStringView(scanText).sliced(rawStart, state.charPos - rawStart), Spaces).toString();
            rawStart = state.charPos;
            ++state.nameIndex;
            names[state.nameIndex].clear();
        }
    }

    // Compact: drop CR, LF and end marker; keep the non-empty names in order.
    qint16 count = qint16(state.nameIndex);
    state.writeIndex = 0;
    const int rawCount = state.nameIndex;
    for (int i = 1; i <= rawCount; ++i) {
        ++state.writeIndex;
        QString cleanName;
        cleanName.reserve(names[i].size());
        for (const QChar c : std::as_const(names[i])) {
            if (c != u'\r' && c != u'\n' && c != NameListEndMarker)
                cleanName += c;
        }
        if (!cleanName.isEmpty()) {
            names[state.writeIndex] = cleanName;
        } else {
            --count;
            --state.writeIndex;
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

bool ParseNameLists(CalcState &state, QStringView laatikko1Text, QStringView laatikko2Text,
                    bool option1Selected)
{
    if (NameBoxLineCount(laatikko1Text) > MaxNameBoxLines || NameBoxLineCount(laatikko2Text) > MaxNameBoxLines)
        return false;

    state.groupCount[1] = SplitGroup(state, state.namesA, laatikko1Text);
    state.groupCount[2] = SplitGroup(state, state.namesB, laatikko2Text);

    if (option1Selected) {
        state.pairMode = 1;
        for (state.nameIndex = 1; state.nameIndex <= state.groupCount[1]; ++state.nameIndex)
            state.namesB[state.nameIndex] = state.namesA[state.nameIndex];
        state.groupCount[2] = state.groupCount[1];
    } else {
        state.pairMode = 2;
    }
    return true;
}
