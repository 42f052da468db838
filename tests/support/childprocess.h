#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// What a child process runs under, on top of what the test process has.
struct ChildLimits
{
    // The largest file the child may write (RLIMIT_FSIZE). SIGXFSZ is ignored, so a
    // write past it fails the way a full disk or a quota makes it fail.
    std::optional<qint64> fileSizeLimit;
    // When the tests run as root, the child drops to the unprivileged user "nobody",
    // so that file and folder permissions apply to it.
    bool unprivileged = false;
};

// True where tests can fork a child process (not on Windows, nor in WebAssembly).
bool ChildProcessesSupported();

// Runs `body` in a forked child under `limits` and returns what it returned; nullopt
// when the child did not end normally (it was killed) or no child could be made.
std::optional<bool> RunInChild(const std::function<bool()> &body, const ChildLimits &limits = {});

// The same in two steps, for children that run side by side: StartChild forks and
// returns the child's process id at once (-1 when no child could be made), and
// WaitForChild waits for it and gives what RunInChild would have.
qint64 StartChild(const std::function<bool()> &body, const ChildLimits &limits = {});
std::optional<bool> WaitForChild(qint64 child);

// The user a test's files must be open to for an unprivileged child: true when the
// child runs as another user than the test.
bool ChildRunsAsOtherUser(const ChildLimits &limits);

// A template for QTemporaryDir whose folder an unprivileged child can reach: the
// system's temporary folder may be one that only the test's own user may enter.
QString FolderForChildTemplate();

// Opens a test folder to an unprivileged child: it may enter the folder and read and
// write the files in it, and may create files there only when `writable`.
void OpenFolderToChild(const QString &folder, bool writable);

// Gives the folder back to its owner alone, so that it can be removed.
void CloseFolder(const QString &folder);
