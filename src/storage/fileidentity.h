#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Which file a path names, links followed: the device and inode number, or on
// Windows the volume and the file index. Two paths with one identity name one file,
// whether through a hard link, a symbolic link or two spellings of one path.
struct FileIdentity
{
    quint64 device = 0;
    quint64 file = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// The identity of the file at `path`; nullopt when there is none (or it cannot be
// examined).
std::optional<FileIdentity> IdentityOfFile(const QString &path);

// True when `path` is a symbolic link (on Windows a junction too), or names a
// file that has other names too (more than one hard link): whatever is written
// there also changes a file elsewhere, which the program did not make there.
bool IsLinkedPath(const QString &path);
