/*
 * Checks how the program's arguments are turned into an action, a data-folder flag and an error
 * text, and how Qt's own options are taken out of an argument list. The two table-driven tests get
 * their rows from the matching _data functions, which Qt Test runs first, and each row goes
 * through a single call. Parsing and stripping are tested apart, so a Qt option given straight to
 * the parser counts as unknown. The help and version texts are compared as plain strings, with no
 * state shared between tests.
 */
#include "startup/commandline.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets QVariant hold the enum, which the "action" column and its QFETCH need. The macro has to
// stand outside any namespace and before that use.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void withoutQtOptions_data();
    void withoutQtOptions();
    void helpNamesTheOptionAndFolder();
    void version();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<bool>("dataFolder");
    // Text the error has to contain; empty means that the error must be empty too. It is separate
    // from the action, since a Help row can carry an error.
    QTest::addColumn<QString>("errorNames");

    using A = CommandLine::Action;
    // Not even a program name: the parser must not take a first element for granted.
    QTest::newRow("nothing") << QStringList{} << A::Run << false << QString();
    QTest::newRow("program only") << QStringList{u"hurmila"_s} << A::Run << false << QString();
    QTest::newRow("data folder") << QStringList{u"hurmila"_s, u"--data-folder"_s} << A::Run << true << QString();
    QTest::newRow("data folder twice") << QStringList{u"hurmila"_s, u"--data-folder"_s, u"--data-folder"_s} << A::Run
                                       << true << QString();
    for (const QString &help : {u"-h"_s, u"--help"_s, u"-?"_s})
        QTest::addRow("%s", qPrintable(help)) << QStringList{u"hurmila"_s, help} << A::Help << false << QString();
    for (const QString &version : {u"-v"_s, u"--version"_s})
        QTest::addRow("%s", qPrintable(version))
            << QStringList{u"hurmila"_s, version} << A::Version << false << QString();
    QTest::newRow("help wins over version")
        << QStringList{u"hurmila"_s, u"--version"_s, u"--help"_s} << A::Help << false << QString();
    // Help decides the action, yet the error still names the first unknown argument, "-platform",
    // and not the "x" after it.
    QTest::newRow("help beside an unknown one")
        << QStringList{u"hurmila"_s, u"-platform"_s, u"x"_s, u"--help"_s} << A::Help << false << u"-platform"_s;
    QTest::newRow("unknown option") << QStringList{u"hurmila"_s, u"--bogus"_s} << A::Error << false << u"--bogus"_s;
    QTest::newRow("option with a value") << QStringList{u"hurmila"_s, u"--data-folder=/tmp"_s} << A::Error << false
                                         << u"--data-folder=/tmp"_s;
    QTest::newRow("single dash spelling")
        << QStringList{u"hurmila"_s, u"-data-folder"_s} << A::Error << false << u"-data-folder"_s;
    QTest::newRow("case counts") << QStringList{u"hurmila"_s, u"--Data-Folder"_s} << A::Error << false
                                 << u"--Data-Folder"_s;
    QTest::newRow("a file name") << QStringList{u"hurmila"_s, u"nimet.txt"_s} << A::Error << false << u"nimet.txt"_s;
    // The quotes are part of the expected text. The flag read before the unknown argument stays
    // true although the action is Error.
    QTest::newRow("first unknown is named")
        << QStringList{u"hurmila"_s, u"--data-folder"_s, u"-x"_s, u"-y"_s} << A::Error << true << u"'-x'"_s;
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(bool, dataFolder);
    QFETCH(QString, errorNames);

    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(line.dataFolder, dataFolder);
    if (errorNames.isEmpty()) {
        QVERIFY(line.error.isEmpty());
        return;
    }
    // One line, naming the argument and where to read more.
    QVERIFY2(line.error.contains(errorNames), qPrintable(line.error));
    QVERIFY(line.error.startsWith(u"hurmila: "_s));
    QVERIFY(line.error.contains(u"--help"_s));
    QVERIFY(!line.error.contains(u'\n'));
    // Matters for the row with both "-x" and "-y": one error names one argument, the first.
    if (line.action == CommandLine::Action::Error)
        QVERIFY(!line.error.contains(u"'-y'"_s));
}

void TestCommandLine::withoutQtOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("remaining");
    const QString p = u"hurmila"_s;
    QTest::newRow("none of Qt's") << QStringList{p, u"--data-folder"_s, u"--bogus"_s}
                                  << QStringList{p, u"--data-folder"_s, u"--bogus"_s};
    QTest::newRow("with their values") << QStringList{p,           u"-platform"_s, u"offscreen"_s, u"-style"_s,
                                                      u"Fusion"_s, u"-display"_s,  u":1"_s,        u"--bogus"_s}
                                       << QStringList{p, u"--bogus"_s};
    QTest::newRow("double dash") << QStringList{p, u"--platform"_s, u"xcb"_s, u"--reverse"_s} << QStringList{p};
    // "--help" is taken as the window title and goes with its option, so it can't ask for help
    // afterwards.
    QTest::newRow("a value that looks like an option")
        << QStringList{p, u"-qwindowtitle"_s, u"--help"_s} << QStringList{p};
    // A value after "=" is in the same argument, so the following "x" is kept.
    QTest::newRow("value after =") << QStringList{p, u"-style=fusion"_s, u"-qmljsdebugger=port:1"_s, u"x"_s}
                                   << QStringList{p, u"x"_s};
    // The list ends where the value would be; the option is still removed.
    QTest::newRow("last one without its value") << QStringList{p, u"-platform"_s} << QStringList{p};
    QTest::newRow("only whole names") << QStringList{p, u"-platforms"_s, u"-reversed"_s}
                                      << QStringList{p, u"-platforms"_s, u"-reversed"_s};
    // The first element is kept whatever it says, and so "x" isn't taken as its value.
    QTest::newRow("the program's own name")
        << QStringList{u"-platform"_s, u"x"_s} << QStringList{u"-platform"_s, u"x"_s};
}

void TestCommandLine::withoutQtOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, remaining);
    QCOMPARE(WithoutQtOptions(arguments), remaining);
}

void TestCommandLine::helpNamesTheOptionAndFolder()
{
    // The usage line shows just the last part of this path.
    const QString help = CommandLineHelp(u"/usr/bin/hurmila"_s, u"/home/maija/.local/share/hurmila"_s);
    QVERIFY(help.startsWith(u"Käyttö: hurmila [valitsimet]\n"_s));
    for (const QString &option : {u"--data-folder"_s, u"-h, --help"_s, u"-v, --version"_s})
        QVERIFY2(help.contains(option), qPrintable(option));
    QVERIFY(help.contains(QDir::toNativeSeparators(u"/home/maija/.local/share/hurmila"_s)));
    QVERIFY(help.endsWith(u'\n'));
    // The text ends in a line feed, so the last piece is empty and passes. The line with the
    // folder counts towards the limit as well.
    for (const QString &line : help.split(u'\n'))
        QVERIFY2(line.size() <= 79, qPrintable(line));
}

void TestCommandLine::version()
{
    QCOMPARE(CommandLineVersion(), u"hurmila %1\n"_s.arg(QStringLiteral(HURMILA_VERSION)));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
