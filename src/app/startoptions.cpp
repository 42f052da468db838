#include "startoptions.h"

#include "startup/commandline.h"
#include "startup/datafolder.h"
#include "ui/platform/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

namespace {

void Print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// What the program does with a line that asks for information or holds an error.
std::optional<int> Answer(const CommandLine &line, const QString &programName)
{
    switch (line.action) {
    case CommandLine::Action::Help:
        NameProgramForQt();
        Print(stdout, CommandLineHelp(programName, UserDataFolder()));
        return 0;
    case CommandLine::Action::Version:
        Print(stdout, CommandLineVersion());
        return 0;
    case CommandLine::Action::Error:
        Print(stderr, line.error + u'\n');
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> AnswerInformationRequests(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Judged without Qt's own options, which the application takes: a wrong argument
    // ends the program here, before a missing display could.
    return Answer(ParseCommandLine(WithoutQtOptions(arguments)), arguments.value(0));
}

std::optional<int> ApplyCommandLine()
{
    const QStringList arguments = QCoreApplication::arguments();
    const CommandLine line = ParseCommandLine(arguments);
    if (const std::optional<int> status = Answer(line, arguments.value(0)))
        return status;
    if (line.dataFolder) {
        NameProgramForQt();
        const QStringList problems = EnterDataFolder(UserDataFolderPath(), QDir::homePath());
        for (const QString &problem : problems)
            ShowMessageBox(problem);
    }
    return std::nullopt;
}
