/*
 * Turns the argument list into a decision for the caller and builds the texts that answer a help
 * or version request. WithoutQtOptions is a filter that can run first: it keeps the program's name
 * in front, so its result has the shape ParseCommandLine expects. Nothing here prints, ends the
 * program or changes shared state; the caller acts on the returned values.
 */
#include "startup/commandline.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

// The action is chosen only after the whole line has been read, so the order of arguments does not
// matter: "x --help" records an error for x and still gives Help. dataFolder and error stay filled
// in whatever the action, so callers must go by action, not by whether error is empty.
CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    bool help = false;
    bool version = false;
    // Starts at 1 to skip the program's name; an empty list, or the name alone, leaves
    // Action::Run.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"--data-folder"_s)
            line.dataFolder = true;
        else if (argument == u"-h"_s || argument == u"--help"_s || argument == u"-?"_s)
            help = true;
        else if (argument == u"-v"_s || argument == u"--version"_s)
            version = true;
        else if (line.error.isEmpty())
            line.error = argument.startsWith(u'-')
                ? u"hurmila: tuntematon valitsin '%1' (katso 'hurmila --help')"_s.arg(argument)
                : u"hurmila: ylimääräinen argumentti '%1' (katso 'hurmila --help')"_s.arg(argument);
    }
    if (help)
        line.action = CommandLine::Action::Help;
    else if (version)
        line.action = CommandLine::Action::Version;
    else if (!line.error.isEmpty())
        line.action = CommandLine::Action::Error;
    return line;
}

// For {"hurmila", "--platform", "offscreen", "--data-folder"} the result is {"hurmila",
// "--data-folder"}: the second argument matches as "-platform" and takes "offscreen" with it.
QStringList WithoutQtOptions(const QStringList &arguments)
{
    // Qt's options that take the next argument as their value: the application's,
    // the widgets' and those of the X11 platform.
    static const QStringList withValue = {
        // clang-format off
        u"-platform"_s, u"-platformpluginpath"_s, u"-platformtheme"_s, u"-plugin"_s,
        u"-qwindowgeometry"_s, u"-qwindowtitle"_s, u"-qwindowicon"_s, u"-session"_s,
        u"-geometry"_s, u"-title"_s, u"-icon"_s, u"-display"_s, u"-name"_s, u"-visual"_s,
        u"-style"_s, u"-stylesheet"_s,
        // clang-format on
    };
    // And those that stand alone, or carry their value after "=".
    static const QStringList alone = {
        u"-reverse"_s, u"-widgetcount"_s, u"-testability"_s, u"-nograb"_s, u"-dograb"_s, u"-sync"_s,
    };
    // Matched as prefixes, since the value is part of the same argument: "-style=fusion" goes
    // alone and the argument after it is kept.
    static const QStringList withEquals = {u"-style="_s, u"-stylesheet="_s, u"-qmljsdebugger="_s};

    QStringList remaining;
    // Starts at 0 so that the program's name is copied too; the i > 0 tests below keep it even if
    // it is spelled like an option.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Qt reads "--platform" as "-platform"; the program's own options are "--" only.
        const QString single = argument.startsWith(u"--"_s) ? argument.mid(1) : argument;
        // When such an option comes last there is no value to skip: i then passes the end and the
        // loop stops without reading there.
        if (i > 0 && withValue.contains(single)) {
            ++i; // its value, whatever it looks like
            continue;
        }
        if (i > 0
            && (alone.contains(single)
                || std::any_of(withEquals.cbegin(), withEquals.cend(),
                               [&single](const QString &prefix) { return single.startsWith(prefix); })))
            continue;
        // The original spelling is kept, not the shortened one, or ParseCommandLine would no
        // longer recognise "--data-folder".
        remaining << argument;
    }
    return remaining;
}

QString CommandLineHelp(const QString &programName, const QString &dataFolder)
{
    const QString name = QFileInfo(programName).fileName();
    const QString folder = dataFolder.isEmpty() ? u"(ei tiedossa)"_s : QDir::toNativeSeparators(dataFolder);
    // Both values go in with one arg call, so a "%2" inside the program's name is not replaced in
    // turn. The percent sign of "99 %:n" has no digit after it and stays as it is.
    return u"Käyttö: %1 [valitsimet]\n"
           "Hurmila laskee nimipareille leikillisiä rakkausprosentteja.\n"
           "\n"
           "Valitsimet:\n"
           "  --data-folder  Käyttää työkansiona käyttäjän omaa kansiota\n"
           "                 %2\n"
           "                 ja luo sen tarvittaessa. Kun siinä ei vielä ole\n"
           "                 tiedostoa hurmila.ini mutta kotikansiossa on, se\n"
           "                 kopioidaan sinne kerran; kotikansion tiedosto jää\n"
           "                 ennalleen. Työpöydän valikko käynnistää ohjelman\n"
           "                 tällä valitsimella.\n"
           "  -h, --help     Näyttää tämän ohjeen.\n"
           "  -v, --version  Näyttää ohjelman version.\n"
           "\n"
           "Ilman valitsinta --data-folder Hurmila pitää tiedostonsa hurmila.ini ja\n"
           "tulokset.txt kansiossa, jossa se käynnistetään. Valikosta ja päätteestä\n"
           "käynnistetyllä ohjelmalla on siksi kummallakin oma 99 %:n parien\n"
           "arkistonsa. Qt:n omat valitsimet, kuten -platform, käyvät myös.\n"_s.arg(name, folder);
}

QString CommandLineVersion()
{
    // HURMILA_VERSION must be a string literal, because QStringLiteral builds its text at compile
    // time.
    return u"hurmila %1\n"_s.arg(QStringLiteral(HURMILA_VERSION));
}
