// Syncs and links on Windows: FlushFileBuffers, CreateHardLinkW. A folder cannot be
// flushed there; NTFS logs the changes of names itself.
#include "storage/filesync.h"

#include <QDir>
#include <QFile>

#include <io.h>

#include <windows.h>

namespace {

std::wstring Native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

bool SyncFile(const QString &path)
{
    // FlushFileBuffers needs a handle with write access; nothing is written through it.
    const HANDLE handle = CreateFileW(Native(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers(handle);
    CloseHandle(handle);
    return flushed;
}

bool SyncOpenFile(QFile &file)
{
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))) != 0;
}

void SyncFolderOf(const QString &)
{
}

LinkResult LinkFile(const QString &existing, const QString &newName)
{
    const DWORD attributes = GetFileAttributesW(Native(existing).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES
        || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return LinkResult::CannotLink;
    if (CreateHardLinkW(Native(newName).c_str(), Native(existing).c_str(), nullptr))
        return LinkResult::Linked;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? LinkResult::NameTaken : LinkResult::CannotLink;
}
