#include "startup/datafolder.h"

#include "storage/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString UserDataFolder()
{
#ifdef Q_OS_WIN
    QCoreApplication::setApplicationName(u"Hurmila"_s);
#else
    QCoreApplication::setApplicationName(u"hurmila"_s);
#endif
    QCoreApplication::setOrganizationName(QString());
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QStringList EnterDataFolder(const QString &folder, const QString &homeFolder)
{
    const QString stay = u" Tiedostot pidetään kansiossa '%1'."_s.arg(Native(QDir::currentPath()));
    if (folder.isEmpty())
        return {u"Käyttäjän omaa kansiota ei löytynyt."_s + stay};
    if (!QDir().mkpath(folder))
        return {u"Kansiota '%1' ei voitu luoda."_s.arg(Native(folder)) + stay};
    if (!QDir::setCurrent(folder))
        return {u"Kansiota '%1' ei voitu ottaa käyttöön."_s.arg(Native(folder)) + stay};
    if (!BringInHomeSettings(folder, homeFolder)) {
        return {u"Tiedostoa '%1' ei voitu kopioida kansioon '%2'."_s.arg(
            Native(QDir(homeFolder).filePath(SettingsFileName.toString())), Native(folder))};
    }
    return {};
}

bool BringInHomeSettings(const QString &dataFolder, const QString &homeFolder)
{
    const QString name = SettingsFileName.toString();
    const QString target = QDir(dataFolder).filePath(name);
    const QString source = QDir(homeFolder).filePath(name);
    const auto present = [&target] {
        const QFileInfo info(target);
        return info.exists() || info.isSymLink();
    };
    if (present() || !QFileInfo(source).isFile())
        return true;
    const QString canonicalData = QFileInfo(dataFolder).canonicalFilePath();
    if (!canonicalData.isEmpty() && canonicalData == QFileInfo(homeFolder).canonicalFilePath())
        return true;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    in.close();

    // Under the lock a save of the settings takes, and looked at again inside it: a
    // window that saved meanwhile keeps its file.
    return WriteSettingsIfMissing(QDir(dataFolder), bytes);
}
