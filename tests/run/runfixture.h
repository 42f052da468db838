#pragma once

#include "core/calcstate.h"
#include "fakerunsurface.h"
#include "run/pairrun.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Name box text: one name per line, CR LF between them.
inline QString Box(const QStringList &names)
{
    return names.join(QStringLiteral("\r\n"));
}

// Lines of a program text, each followed by CR LF.
inline QString Lines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// One window's worth of run: the state, the fake window and the run button.
struct RunFixture
{
    std::unique_ptr<CalcState> state = std::make_unique<CalcState>();
    FakeRunSurface surface;
    PairRun run{*state, surface};

    // Group A with group B (Option2).
    void runWithGroupB(const QStringList &groupA, const QStringList &groupB)
    {
        surface.groupA = Box(groupA);
        surface.groupB = Box(groupB);
        surface.option1 = false;
        run.click();
    }

    // Group A with itself (Option1).
    void runWithinGroupA(const QStringList &groupA)
    {
        surface.groupA = Box(groupA);
        surface.groupB.clear();
        surface.option1 = true;
        run.click();
    }
};

// Makes a fresh temporary directory the working directory for as long as it lives,
// so the results file lands there.
class WorkingDirectory
{
public:
    WorkingDirectory()
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
    }
    ~WorkingDirectory() { QDir::setCurrent(m_previous); }
    WorkingDirectory(const WorkingDirectory &) = delete;
    WorkingDirectory &operator=(const WorkingDirectory &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
