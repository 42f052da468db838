/*
 * Forks the test process so that a piece of test code can run under a file-size limit or as
 * another user while the test itself keeps its rights. StartChild sets the limits in the child,
 * runs the body there and passes its bool back as an exit code, which WaitForChild turns into an
 * optional. The folder functions change permissions so that such a child can get in, and
 * afterwards give the folder back to its owner.
 */
#include "support/childprocess.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
constexpr uid_t NobodyId = 65534;

bool ApplyLimits(const ChildLimits &limits)
{
    if (limits.fileSizeLimit) {
        // By default SIGXFSZ ends the process; when it is ignored, the write returns an error that
        // the body can handle.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(*limits.fileSizeLimit), rlim_t(*limits.fileSizeLimit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
    }
    if (ChildRunsAsOtherUser(limits)) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups.
        if (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0)
            return false;
    }
    return true;
}
#endif

} // namespace

bool ChildProcessesSupported()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_WASM) // a WebAssembly program cannot fork
    return true;
#else
    return false;
#endif
}

bool ChildRunsAsOtherUser(const ChildLimits &limits)
{
#ifdef Q_OS_UNIX
    // Only root can switch users. For anyone else the permissions apply already, so the child
    // stays as it is.
    return limits.unprivileged && geteuid() == 0;
#else
    Q_UNUSED(limits);
    return false;
#endif
}

qint64 StartChild(const std::function<bool()> &body, const ChildLimits &limits)
{
#ifdef Q_OS_UNIX
    const pid_t pid = fork();
    if (pid == 0) {
        // Exit codes: 0 true, 1 false, 2 the limits could not be set.
        if (!ApplyLimits(limits))
            _exit(2);
        // The child holds a copy of the parent's memory, so only the exit code gets back. _exit
        // skips the exit handlers and the flushing of copied output buffers, which are the
        // parent's to run.
        _exit(body() ? 0 : 1);
    }
    return pid < 0 ? -1 : pid;
#else
    Q_UNUSED(body);
    Q_UNUSED(limits);
    return -1;
#endif
}

std::optional<bool> WaitForChild(qint64 child)
{
#ifdef Q_OS_UNIX
    // waitpid takes -1 as any child and 0 as any in the process group, so a failed StartChild must
    // not reach it.
    if (child <= 0)
        return std::nullopt;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means try again.
    while (waitpid(pid_t(child), &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    // Code 2, for limits that could not be set, gives nullopt like a killed child, so it is not
    // mistaken for a false from the body.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
#else
    Q_UNUSED(child);
    return std::nullopt;
#endif
}

std::optional<bool> RunInChild(const std::function<bool()> &body, const ChildLimits &limits)
{
    return WaitForChild(StartChild(body, limits));
}

QString FolderForChildTemplate()
{
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        return QStringLiteral("/tmp/hurmila-test-XXXXXX");
#endif
    return QDir::tempPath() + QStringLiteral("/hurmila-test-XXXXXX");
}

void OpenFolderToChild(const QString &folder, bool writable)
{
    const auto readWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
        | QFile::ReadOther | QFile::WriteOther;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        QFile::setPermissions(dir.filePath(name), readWrite);
    const auto enter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::ExeOther;
    // Without write permission on the folder, files in it can be rewritten but not created,
    // renamed or removed. The owner loses that right too, until CloseFolder restores it.
    const auto create = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    QFile::setPermissions(folder, writable ? enter | create : enter);
}

void CloseFolder(const QString &folder)
{
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
