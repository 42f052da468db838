/*
 * Loads Qt's Finnish catalogue and installs it on the application, which owns the translator; one
 * that fails either step is deleted at once.
 */
#include "ui/platform/qttranslation.h"

#include "core/platformfacts.h"

#include <QCoreApplication>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool InstallQtTranslation()
{
    const QString folder = QtTranslationFolder();
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(u"qtbase_fi"_s, folder) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}
