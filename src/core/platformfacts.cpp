/*
 * Platform macros choose each function's branch at compile time, and no state is kept between
 * calls.
 */
#include "core/platformfacts.h"

#include "buildconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

QString InstalledListFolder()
{
#ifdef Q_OS_WASM
    return u":/hurmila/lists"_s;
#else
    // cleanPath folds ".." by text alone, without resolving symbolic links: "/opt/bin" with
    // "../share" gives "/opt/share". An absolute data folder would replace the program's folder
    // entirely.
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(HURMILA_DATA_DIR_FROM_BIN)));
#endif
}

QString QtTranslationFolder()
{
#if defined(Q_OS_WIN)
    return QCoreApplication::applicationDirPath() + u"/translations"_s;
#elif defined(Q_OS_WASM)
    return u":/hurmila/translations"_s;
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

QString BuiltInFontFolder()
{
#ifdef Q_OS_WASM
    return u"/hurmila-faces"_s; // filled by the page before the program starts
#else
    return QString();
#endif
}

bool RunningUnderWine()
{
#ifdef Q_OS_WIN
    // Wine's ntdll tells its version; Windows' has no such function.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // The handle adds no reference, so nothing is freed; the function's address is only tested,
    // never called.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}
