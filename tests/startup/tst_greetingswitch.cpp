/*
 * Toggles the greeting menu item twice on one state, each returned check mark going into the next
 * call.
 */
#include "core/calcstate.h"
#include "startup/greetingswitch.h"

#include <QTest>

class TestGreetingSwitch : public QObject
{
    Q_OBJECT

private slots:
    void menuItemToggles();
};

void TestGreetingSwitch::menuItemToggles()
{
    CalcState state;
    // Neither 0 nor 1, so both writes show: 2 becomes 0, then 1.
    state.greetingEnabled = 2;
    bool checked = true;
    checked = ToggleGreetingMenu(state, checked);
    QVERIFY(!checked);
    QCOMPARE(state.greetingEnabled, qint16(0));
    checked = ToggleGreetingMenu(state, checked);
    QVERIFY(checked);
    QCOMPARE(state.greetingEnabled, qint16(1));
}

QTEST_GUILESS_MAIN(TestGreetingSwitch)
#include "tst_greetingswitch.moc"
