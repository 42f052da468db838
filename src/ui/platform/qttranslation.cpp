#include "ui/platform/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool InstallQtTranslation()
{
#ifdef Q_OS_WIN
    const QString folder = QCoreApplication::applicationDirPath() + u"/translations"_s;
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(u"qtbase_fi"_s, folder) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}
