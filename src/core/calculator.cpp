#include "core/calculator.h"

#include "core/calcstate.h"
#include "core/casing.h"
#include "core/trim.h"

#include <array>
#include <limits>

namespace {

// Folding works on plain digit values. The row never holds more than 60 digits:
// at most 12 counts of at most 5 digits, and a pass begins with at most 30 digits,
// so it ends with at most 2 × 29.
constexpr int MaxFoldDigits = 30;
using DigitRow = std::array<char, 64>;

int AppendNumber(DigitRow &row, int length, int number)
{
    char reversed[8];
    int n = 0;
    do {
        reversed[n++] = char(number % 10);
        number /= 10;
    } while (number > 0);
    while (n > 0)
        row[std::size_t(length++)] = reversed[--n];
    return length;
}

// From this length on a text's characters are counted by character before they are
// matched to the keyword's letters.
constexpr qsizetype LongText = 512;

// The results "00" to "99", made once and shared: a run computes tens of thousands
// of them.
const QString &TwoDigitResult(int number)
{
    static const std::array<QString, 100> results = [] {
        std::array<QString, 100> texts;
        for (int n = 0; n < 100; ++n)
            texts[std::size_t(n)] = QString::number(n).rightJustified(2, u'0');
        return texts;
    }();
    return results[std::size_t(number)];
}

} // namespace

bool PrepareKeyword(CalcState &state, QStringView keywordBoxText)
{
    const QString keyword = UpperCase(Trimmed(keywordBoxText, Spaces));
    if (keyword.size() > CalcState::KeyTableSize)
        return false;
    state.keyword = keyword;
    state.keywordLength = qint16(keyword.size());
    for (int k = 1; k <= state.keywordLength; ++k)
        state.keyLetters[k] = keyword[k - 1];
    return true;
}

std::optional<QString> ComputeLovePercentage(CalcState &state, QStringView pairText, qint16 passLimit)
{
    return ComputeLovePercentage(state, pairText, QStringView(), passLimit);
}

std::optional<QString> ComputeLovePercentage(CalcState &state, QStringView nameA, QStringView nameB, qint16 passLimit)
{
    return ComputeLovePercentage(state, CountKeyLetters(state, nameA), CountKeyLetters(state, nameB), passLimit);
}

KeyLetterCounts CountKeyLetters(const CalcState &state, QStringView text)
{
    static_assert(std::tuple_size_v<decltype(KeyLetterCounts::tally)> == CalcState::KeyTableSize + 1);
    const int keyLength = state.keywordLength;

    // One tally per keyword position, in keyword order. The letters are read into a
    // plain array once, so that the loop over the text stays tight.
    std::array<char16_t, CalcState::KeyTableSize + 1> letters{};
    for (int k = 1; k <= keyLength; ++k)
        letters[std::size_t(k)] = state.keyLetters[k].unicode();
    KeyLetterCounts counts;
    auto &tally = counts.tally;
    const auto countUpper = [&](char16_t upper, qint64 times) {
        for (int k = 1; k <= keyLength; ++k)
            tally[std::size_t(k)] += letters[std::size_t(k)] == upper ? times : 0;
    };
    // ASCII maps a-z to A-Z and nothing else; every other character goes through the
    // shared per-character mapping.
    const auto upperOf = [](char16_t u) {
        return u < 0x80 ? char16_t(u >= u'a' && u <= u'z' ? u - (u'a' - u'A') : u) : UpperChar(QChar(u)).unicode();
    };

    if (text.size() < LongText) {
        for (const QChar c : text)
            countUpper(upperOf(c.unicode()), 1);
        return counts;
    }
    // A long text (a name pasted by mistake, tens of thousands of characters) is
    // counted by character first, one step a character for the first 256 of them,
    // and the counts matched to the keyword afterwards.
    std::array<qint64, 256> byCharacter{};
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < byCharacter.size())
            ++byCharacter[u];
        else
            countUpper(upperOf(u), 1);
    }
    for (std::size_t u = 0; u < byCharacter.size(); ++u) {
        if (byCharacter[u] != 0)
            countUpper(upperOf(char16_t(u)), byCharacter[u]);
    }
    return counts;
}

std::optional<QString> ComputeLovePercentage(CalcState &state, const KeyLetterCounts &nameA,
                                             const KeyLetterCounts &nameB, qint16 passLimit)
{
    const int keyLength = state.keywordLength;
    std::array<qint64, CalcState::KeyTableSize + 1> tally{};
    for (int k = 1; k <= keyLength; ++k)
        tally[std::size_t(k)] = nameA.tally[std::size_t(k)] + nameB.tally[std::size_t(k)];
    // Two rows, read from one and written to the other on each pass.
    DigitRow rows[2];
    int current = 0;
    int rowLength = 0;
    for (int k = 1; k <= keyLength; ++k) {
        if (tally[std::size_t(k)] > std::numeric_limits<qint16>::max())
            return std::nullopt;
        state.letterTally[k] = qint16(tally[std::size_t(k)]);
        rowLength = AppendNumber(rows[current], rowLength, tally[std::size_t(k)]);
    }

    // Fold. The first pass reads only the first keywordLength digits; later passes
    // read the whole row. The pass counter is 16 bits wide like passLimit, so it
    // also stops at its own maximum, whatever limit a caller passes.
    int foldLength = keyLength;
    int passCount = 0;
    while (foldLength != 2) {
        ++passCount;
        if (foldLength > MaxFoldDigits)
            return QStringLiteral("X");
        const DigitRow &row = rows[current];
        DigitRow &next = rows[current ^ 1];
        int nextLength = 0;
        for (int i = 0; i + 1 < foldLength; ++i) {
            // A sum of two digits is 0 to 18: one digit, or 1 and the rest.
            const int sum = row[std::size_t(i)] + row[std::size_t(i + 1)];
            if (sum >= 10) {
                next[std::size_t(nextLength++)] = 1;
                next[std::size_t(nextLength++)] = char(sum - 10);
            } else {
                next[std::size_t(nextLength++)] = char(sum);
            }
        }
        current ^= 1;
        rowLength = nextLength;
        foldLength = nextLength;
        if (passCount == passLimit || passCount == std::numeric_limits<qint16>::max())
            return QStringLiteral("X");
    }

    const DigitRow &row = rows[current];
    if (rowLength == 2)
        return TwoDigitResult(row[0] * 10 + row[1]);
    QString result(rowLength, Qt::Uninitialized);
    for (int i = 0; i < rowLength; ++i)
        result[i] = QChar(u'0' + row[std::size_t(i)]);
    return result;
}
