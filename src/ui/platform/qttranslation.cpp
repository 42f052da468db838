#include "ui/platform/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool InstallQtTranslation()
{
#if defined(Q_OS_WIN)
    const QString folder = QCoreApplication::applicationDirPath() + u"/translations"_s;
#elif defined(Q_OS_WASM)
    const QString folder = u":/hurmila/translations"_s; // built into the page's program
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(u"qtbase_fi"_s, folder) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}
