// Feeds arbitrary texts through the calculation core: the name-list parser, the
// keyword, the calculation of every pair of the parsed names, and the ranking of
// their results, checking the core's invariants on the way.
//
// Input layout:
//   byte 0     flags: bit 0 Option1 selected; bit 1 the rest is UTF-16 (little
//              endian), else UTF-8; bits 2-7 the pass limit (0 means 100).
//   the rest   keyword, box 1 and box 2, separated by the byte 0xFF in UTF-8 (it
//              never occurs there) or by U+FFFF in UTF-16. Missing parts are empty.

#include "core/calcstate.h"
#include "core/calculator.h"
#include "core/decimal.h"
#include "core/nameparser.h"
#include "core/ranking.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

#define CHECK(condition)                                                                                               \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "fuzz_core: check failed at line %d: %s\n", __LINE__, #condition);                    \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace {

// Caps on the work per input, so that long names and many lines stay quick.
constexpr int MaxPairs = 64;
constexpr qsizetype MaxPairChars = 1'000'000;

QStringList SplitInput(const uint8_t *data, size_t size, bool utf16)
{
    if (utf16) {
        QString text(qsizetype(size / 2), Qt::Uninitialized);
        std::memcpy(text.data(), data, size / 2 * 2);
        return text.split(QChar(0xFFFF));
    }
    QStringList parts;
    const char *begin = reinterpret_cast<const char *>(data);
    const char *end = begin + size;
    const char *start = begin;
    for (const char *p = begin; p != end; ++p) {
        if (static_cast<unsigned char>(*p) == 0xFF) {
            parts << QString::fromUtf8(start, p - start);
            start = p + 1;
        }
    }
    parts << QString::fromUtf8(start, end - start);
    return parts;
}

// Lines of a box as the parser collects them: up to the first end marker, one more
// than the number of CRs before it.
int LinesOf(const QString &box)
{
    const qsizetype marker = box.indexOf(NameListEndMarker);
    return int(QStringView(box).first(marker < 0 ? box.size() : marker).count(u'\r')) + 1;
}

bool AllDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

// Stored comparison value of a ranked result: a stored "00" counts as 1.
qint64 StoredComparison(const QString &value)
{
    return value == u"00" ? 1 : ResultNumber(value);
}

void CheckResult(const CalcState &state, const QString &pairText, const std::optional<QString> &result)
{
    if (!result) {
        // Only a letter count beyond 16 bits gives no result.
        CHECK(pairText.size() > 32767);
        return;
    }
    const QString &value = *result;
    CHECK(value == u"X" || AllDigits(value));
    for (int k = 1; k <= state.keywordLength; ++k)
        CHECK(state.letterTally[k] >= 0 && state.letterTally[k] <= pairText.size());
    if (state.keywordLength < 2)
        CHECK(value == u"X");
    else if (state.keywordLength == 2)
        CHECK(value == QString::number(state.letterTally[1]) + QString::number(state.letterTally[2]));
    else if (value != u"X")
        CHECK(value.size() == 2);
}

CalcState &State()
{
    // One state for every input, as the program has one: each routine rebuilds what
    // it uses, and what is left above the counts is never read.
    static CalcState *state = new CalcState;
    return *state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const bool option1 = flags & 1;
    const bool utf16 = flags & 2;
    const qint16 passLimit = qint16((flags >> 2) == 0 ? RunPassLimit : (flags >> 2));

    const QStringList parts = SplitInput(data + 1, size - 1, utf16);
    const QString keywordText = parts.value(0);
    const QString box1 = parts.value(1);
    const QString box2 = parts.value(2);

    CalcState &state = State();

    // Keyword: a fixed one first, so that a refused keyword leaves a known one.
    CHECK(PrepareKeyword(state, u"LOVES"));
    const bool keywordTaken = PrepareKeyword(state, keywordText);
    if (keywordTaken) {
        CHECK(state.keywordLength >= 0 && state.keywordLength <= CalcState::KeyTableSize);
        CHECK(state.keywordLength == state.keyword.size());
        CHECK(!state.keyword.startsWith(u' ') && !state.keyword.endsWith(u' '));
        for (int k = 1; k <= state.keywordLength; ++k)
            CHECK(state.keyLetters[k] == state.keyword[k - 1]);
    } else {
        CHECK(state.keyword == u"LOVES" && state.keywordLength == 5);
    }

    // The raw texts themselves as one pair text: every character, line breaks and
    // end markers included, reaches the counting.
    {
        const QString pairText = box1 + box2;
        CheckResult(state, pairText, ComputeLovePercentage(state, pairText, passLimit));
    }

    // Parse.
    const qint16 countsBefore[2] = {state.groupCount[1], state.groupCount[2]};
    const qint16 modeBefore = state.pairMode;
    const bool tooManyLines = LinesOf(box1) > MaxNameBoxLines || LinesOf(box2) > MaxNameBoxLines;
    const bool parsed = ParseNameLists(state, box1, box2, option1);
    CHECK(parsed == !tooManyLines);
    if (!parsed) {
        CHECK(state.groupCount[1] == countsBefore[0] && state.groupCount[2] == countsBefore[1]);
        CHECK(state.pairMode == modeBefore);
        return 0;
    }
    for (int g = 1; g <= 2; ++g)
        CHECK(state.groupCount[g] >= 0 && state.groupCount[g] <= MaxNameBoxLines);
    CHECK(state.pairMode == (option1 ? 1 : 2));
    for (int i = 1; i <= state.groupCount[1]; ++i) {
        const QString &name = state.namesA[i];
        CHECK(!name.isEmpty());
        CHECK(!name.contains(u'\r') && !name.contains(u'\n') && !name.contains(NameListEndMarker));
    }
    for (int i = 1; i <= state.groupCount[2]; ++i) {
        const QString &name = state.namesB[i];
        CHECK(!name.isEmpty());
        CHECK(!name.contains(u'\r') && !name.contains(u'\n') && !name.contains(NameListEndMarker));
    }
    if (option1) {
        CHECK(state.groupCount[2] == state.groupCount[1]);
        for (int i = 1; i <= state.groupCount[1]; ++i)
            CHECK(state.namesB[i] == state.namesA[i]);
    }

    // Every pair of the parsed names, as a run forms them, into the ranking.
    int pairs = 0;
    qsizetype chars = 0;
    for (int i = 1; i <= state.groupCount[1] && pairs < MaxPairs && chars < MaxPairChars; ++i) {
        for (int j = 1; j <= state.groupCount[2] && pairs < MaxPairs && chars < MaxPairChars; ++j) {
            const QString pairText = state.namesA[i] + state.namesB[j];
            chars += pairText.size();
            const std::optional<QString> result = ComputeLovePercentage(state, pairText, passLimit);
            CheckResult(state, pairText, result);
            // The run counts the two names without joining them: the same result.
            CHECK(ComputeLovePercentage(state, state.namesA[i], state.namesB[j], passLimit) == result);
            if (!result)
                continue;
            ++pairs;
            CHECK(state.rankIndex.insert(state.namesA[i] + u" + "_s + state.namesB[j], *result));
        }
    }
    CHECK(state.rankIndex.size() == pairs);
    SettleRanking(state);
    for (int p = 2; p <= pairs; ++p)
        CHECK(StoredComparison(state.rankValue[p - 1]) >= StoredComparison(state.rankValue[p]));
    EmptyRankValues(state);
    for (int p = 0; p <= pairs; ++p)
        CHECK(state.rankValue[p].isEmpty());
    CHECK(state.rankIndex.size() == 0);
    return 0;
}
