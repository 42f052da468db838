// A folder's path on Windows and on a web page: its text, which names it exactly there.
#include "startup/datafolder.h"

#include <QDir>
#include <QStandardPaths>

FolderPath FolderPath::fromText(const QString &text)
{
    return {text, {}};
}

bool FolderPath::makePath() const
{
    return QDir().mkpath(text);
}

bool FolderPath::enter() const
{
    return QDir::setCurrent(text);
}

FolderPath UserDataFolderPath()
{
    return FolderPath::fromText(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}
