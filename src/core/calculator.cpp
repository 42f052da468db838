#include "core/calculator.h"

#include "core/calcstate.h"
#include "core/casing.h"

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

} // namespace

bool PrepareKeyword(CalcState &state, QStringView keywordBoxText)
{
    const QString keyword = UpperCase(TrimSpaces(keywordBoxText));
    if (keyword.size() > CalcState::keyTableSize)
        return false;
    state.keyword = keyword;
    state.keywordLength = qint16(keyword.size());
    for (int k = 1; k <= state.keywordLength; ++k)
        state.keyLetters[k] = keyword[k - 1];
    return true;
}

std::optional<QString> ComputeLovePercentage(CalcState &state, QStringView pairText, qint16 passLimit)
{
    const int keyLength = state.keywordLength;

    // Count: one tally per keyword position, in keyword order.
    std::array<int, CalcState::keyTableSize + 1> tally{};
    for (const QChar c : pairText) {
        const QChar upper = UpperChar(c);
        for (int k = 1; k <= keyLength; ++k)
            tally[std::size_t(k)] += (state.keyLetters[k] == upper);
    }
    DigitRow row{};
    int rowLength = 0;
    for (int k = 1; k <= keyLength; ++k) {
        if (tally[std::size_t(k)] > std::numeric_limits<qint16>::max())
            return std::nullopt;
        state.letterTally[k] = qint16(tally[std::size_t(k)]);
        rowLength = AppendNumber(row, rowLength, tally[std::size_t(k)]);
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
        DigitRow next{};
        int nextLength = 0;
        for (int i = 0; i + 1 < foldLength; ++i)
            nextLength = AppendNumber(next, nextLength, row[std::size_t(i)] + row[std::size_t(i + 1)]);
        row = next;
        rowLength = nextLength;
        foldLength = nextLength;
        if (passCount == passLimit || passCount == std::numeric_limits<qint16>::max())
            return QStringLiteral("X");
    }

    QString result(rowLength, Qt::Uninitialized);
    for (int i = 0; i < rowLength; ++i)
        result[i] = QChar(u'0' + row[std::size_t(i)]);
    return result;
}

qint64 ResultNumber(QStringView value)
{
    qint64 number = 0;
    for (const QChar c : value) {
        if (c < u'0' || c > u'9')
            return 0;
        number = number * 10 + (c.unicode() - u'0');
        if (number > std::numeric_limits<qint64>::max() / 10)
            break;
    }
    return number;
}
