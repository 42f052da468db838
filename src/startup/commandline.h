#pragma once

#include <QString>
#include <QStringList>

// The program's command line. Its own options:
//   --data-folder   work in the user's data folder (UserDataFolder()) instead of the
//                   folder the program was started in
//   -h, --help      print the help and end
//   -v, --version   print the version and end
// Anything else is an error. Qt's own options (-platform …) are taken out of the
// arguments by the application object before they are read here.
struct CommandLine
{
    enum class Action { Run, Help, Version, Error };

    Action action = Action::Run;
    bool dataFolder = false;
    // For Action::Error: one line naming the argument that is not understood.
    QString error;
};

// Reads the arguments, the program's own name first. A request for the help or the
// version wins over anything else on the line, so that it is answered even beside
// arguments that only Qt understands.
CommandLine ParseCommandLine(const QStringList &arguments);

// The arguments without Qt's own options (and the values they take), as the
// application object takes them out: the program's own options can then be judged
// before anything needs a window system. Both "-" and "--" spellings are Qt's.
QStringList WithoutQtOptions(const QStringList &arguments);

// The help text, in Finnish, for the program started as `programName`;
// `dataFolder` is the folder --data-folder works in. Ends with a line break.
QString CommandLineHelp(const QString &programName, const QString &dataFolder);

// "hurmila 1.0.0" and a line break.
QString CommandLineVersion();
