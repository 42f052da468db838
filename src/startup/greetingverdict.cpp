/*
 * Computes the greeting's percentage for the drawn couple and turns it into a Finnish sentence.
 * GreetingVerdict takes the names from places 1 and 2 of namesA, so the name lists must be parsed
 * before it is called; the keyword must be prepared before the calculation. GreetingMessage only
 * maps a result to a sentence and changes nothing.
 */
#include "startup/greetingverdict.h"

#include "core/archive.h"
#include "core/calcstate.h"
#include "core/calculator.h"
#include "core/decimal.h"

#include <initializer_list>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString Join(std::initializer_list<QStringView> pieces)
{
    QString text;
    for (const QStringView piece : pieces)
        text.append(piece);
    return text;
}

} // namespace

QString GreetingMessage(QStringView value, QStringView a1, QStringView a2)
{
    if (value == u"X")
        return Join({u"Rakkausprosenttia ", a1, u" + ", a2, u" ei voi laskea"});

    const qint64 n = ResultNumber(value);
    // The bands are tested in rising order and each one returns, so an upper bound is enough: 45
    // passes by the tests up to 39 and stops at 49.
    if (n <= 9)
        return Join({u"Jos sittenkin vilkaisisit sitä poikaa/tyttöä naapurissa. Kunhan se ei vain ole ", a2, u". (",
                     value, u"%)"});
    if (n <= 19)
        return Join(
            {u"Jos muuttaisit nimeäsi, sinä ja ", a2, u" voisitte olla oikein suloisia yhdessä. (", value, u"%)"});
    if (n <= 29)
        return Join({u"Sinä ja ", a2, u" olisitte verrattain toivoton tapaus (", value, u"%)"});
    if (n <= 39)
        return Join({u"Sinä, ", a2, u" ja yksi romanttinen ilta. Kunhan ette vaan yhdessä ole. (", value, u"%)"});
    if (n <= 49)
        return Join({u"Kyllähän Sinä ja ", a2, u" juttuun tulisitte. (", value, u"%)"});
    if (n <= 59)
        return Join({u"Eipä voisi paljon keskinkertaisempaa pari olla kuin Sinä ja ", a2, u"(", value, u"%)"});
    // Ends at 68 because 69 has a sentence of its own, shown without the percent sign; 70 goes on
    // to the band after that.
    if (n <= 68)
        return Join({u"No ei tällä vielä ihan varsinaisesti kehuskella. Sinä + ", a2, u" = ", value, u"%"});
    if (n == 69)
        return Join({u"Sinä, ", a2, u" ja ", value});
    if (n <= 79)
        return Join({u"Kyllähän tälläkin brassailee. Sinä + ", a2, u" = ", value, u"%"});
    if (n <= 89)
        return Join({u"Sinä, ", a2, u" ja ", value, u"%"});
    if (n <= 99)
        return Join({u"Voi kuinka Sinä ja ", a2, u" olisitte niin kamalan suloinen pari, hellanlettas sentään! (",
                     value, u"%)"});
    return QString();
}

void GreetingVerdict(CalcState &state, QStringView keywordBoxText,
                     const std::function<void(const QString &)> &showMessage)
{
    // A keyword too long for the tables leaves the earlier one in place; the box
    // admits fewer characters than the tables hold, so this does not happen.
    PrepareKeyword(state, keywordBoxText);

    const QString a1 = state.namesA[1];
    const QString a2 = state.namesA[2];
    const QString value = ComputeLovePercentage(state, a1 + a2, GreetingPassLimit).value_or(u"X"_s);
    // "X" is ruled out before the text is read as a number. The couple is added to the state's
    // archive text; saving it is left to others.
    if (value != u"X" && ResultNumber(value) == 99)
        AddLowerCaseCouple(state.archive99Text, a1, a2); // the greeting's search, core/archive.h

    const QString message = GreetingMessage(value, a1, a2);
    // An empty message means no box at all, and an empty std::function would throw if called.
    if (!message.isEmpty() && showMessage)
        showMessage(message);
}
