#include "startup/commandline.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    bool help = false;
    bool version = false;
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

QString CommandLineHelp(const QString &programName, const QString &dataFolder)
{
    const QString name = QFileInfo(programName).fileName();
    const QString folder = dataFolder.isEmpty() ? u"(ei tiedossa)"_s : QDir::toNativeSeparators(dataFolder);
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
           "tulokset.txt kansiossa, jossa se käynnistetään. Qt:n omat valitsimet,\n"
           "kuten -platform, käyvät myös.\n"_s.arg(name, folder);
}

QString CommandLineVersion()
{
    return u"hurmila %1\n"_s.arg(QStringLiteral(HURMILA_VERSION));
}
