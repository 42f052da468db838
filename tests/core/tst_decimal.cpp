/*
 * Checks two digit readers against one table of texts: DecimalDigits, which also takes a threshold
 * and answers with an optional, and ResultNumber, which takes the text alone. Each row feeds both,
 * so it holds two expected answers. A text refused for a character that is no digit gives an empty
 * optional from the first and 0 from the second.
 */
#include "core/decimal.h"

#include <QTest>

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

using Number = std::optional<qint64>;
Q_DECLARE_METATYPE(Number)

class TestDecimal : public QObject
{
    Q_OBJECT

private slots:
    void digits_data();
    void digits();
};

void TestDecimal::digits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("stopAbove");
    QTest::addColumn<Number>("number");
    QTest::addColumn<qint64>("resultNumber");

    // This is 922337203685477580, so high that every row using it except the last is read to its
    // end.
    constexpr qint64 wide = std::numeric_limits<qint64>::max() / 10;
    QTest::newRow("empty") << QString() << wide << Number(0) << qint64(0);
    QTest::newRow("leading zero") << u"07"_s << wide << Number(7) << qint64(7);
    QTest::newRow("X") << u"X"_s << wide << Number() << qint64(0);
    QTest::newRow("letter after digits") << u"12a"_s << wide << Number() << qint64(0);
    QTest::newRow("sign") << u"-5"_s << wide << Number() << qint64(0);
    QTest::newRow("two counts side by side")
        << u"3276732767"_s << wide << Number(Q_INT64_C(3276732767)) << Q_INT64_C(3276732767);
    // 1, 12 and 123 are built in turn; 123 is the first above 99, so 4 and 5 stay unread.
    QTest::newRow("stops once above") << u"12345"_s << qint64(99) << Number(123) << qint64(12345);
    QTest::newRow("what follows the stop is not read") << u"123x"_s << qint64(99) << Number(123) << qint64(0);
    // Only a number above the threshold stops the reading: 99 is not above 99, so the x is reached
    // and refuses the text.
    QTest::newRow("at the stop reads on") << u"99x"_s << qint64(99) << Number() << qint64(0);
    QTest::newRow("16-bit edge") << u"32768"_s << qint64(32768) << Number(32768) << qint64(32768);
    QTest::newRow("past the 16-bit edge") << u"32769"_s << qint64(32768) << Number(32769) << qint64(32769);
    // 19 digits would overflow; reading stops at 18, above a tenth of the largest.
    QTest::newRow("no overflow") << u"9999999999999999999"_s << wide << Number(Q_INT64_C(999999999999999999))
                                 << Q_INT64_C(999999999999999999);
}

void TestDecimal::digits()
{
    QFETCH(QString, text);
    QFETCH(qint64, stopAbove);
    QFETCH(Number, number);
    QFETCH(qint64, resultNumber);
    QCOMPARE(DecimalDigits(text, stopAbove), number);
    QCOMPARE(ResultNumber(text), resultNumber);
}

QTEST_APPLESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
