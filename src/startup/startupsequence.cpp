/*
 * Carries the start from seeding the random numbers to the greeting's verdict, touching the window
 * only through StartupSurface. The settings step yields the greeting switch by one of two routes,
 * and everything after the centring depends on it being 1. The first random number picks the list
 * file and the second the line, so a scripted source must supply them in that order.
 */
#include "startup/startupsequence.h"

#include "core/calcstate.h"
#include "core/linebreaks.h"
#include "core/nameparser.h"
#include "startup/deferredload.h"
#include "startup/greetingverdict.h"
#include "storage/fileio.h"
#include "storage/settings.h"
#include "storage/settingsstore.h"
#include "storage/textfile.h"

#include <QDir>

#include <optional>

using namespace Qt::StringLiterals;

QStringList ReadGreetingList(int n, const StartupEnvironment &environment, QStringList *problems)
{
    const QString name = u"hurmila%1.lst"_s.arg(n);
    QStringList paths{environment.workingDirectory.filePath(name)};
    if (!environment.installFolder.isEmpty())
        paths << QDir(environment.installFolder).filePath(name);
    for (const QString &path : paths) {
        // The first file that can be read ends the search, even when it gives no lines; the
        // install folder's copy is then not tried.
        const FileBytesRead file = ReadFileBytes(path, ListFileMaxBytes);
        if (file.status == FileBytesRead::Status::Read)
            return SplitLines(DecodeFileText(file.bytes));
        // Too large to be a list: said, and then passed over like a missing one. The
        // working directory's list is named as the user knows it, by its bare name.
        if (file.status == FileBytesRead::Status::TooLarge && problems) {
            const QString shown = path == paths.front() ? name : QDir::toNativeSeparators(path);
            *problems << u"Tiedosto '%1' on liian suuri luettavaksi."_s.arg(shown);
        }
    }
    return {};
}

void RunStartupSequence(CalcState &state, StartupSurface &surface, const StartupEnvironment &environment,
                        SettingsStore &settings, DeferredSettingsLoad *deferred)
{
    environment.random.seedFromClock();
    qint16 greeting = 0;
    // After a deferral the state is not loaded yet, so the switch must come from the returned
    // value, not from state.greetingEnabled.
    if (const std::optional<qint16> left = deferred ? deferred->defer(state, settings) : std::nullopt) {
        greeting = *left;
    } else {
        settings.load(state);
        greeting = state.greetingEnabled;
    }
    // Any value but 0 sets the mark, while only 1 greets: a stored 2 shows a checked item and no
    // greeting.
    surface.setGreetingMenuChecked(greeting != 0);
    surface.centerOnScreen();
    if (greeting != 1)
        return;

    const QString answer = surface.inputBox(GreetingPrompt.toString(), GreetingTitle.toString());
    if (answer.isEmpty())
        return;

    // n = int(2r + 1) and k = int(1 + r * count); the bounds only guard against a
    // source that returns 1.
    int n = qBound(1, int(2 * environment.random.next() + 1), 2);
    QStringList problems;
    QStringList lines = ReadGreetingList(n, environment, &problems);
    // 3 - n swaps 1 and 2.
    if (lines.isEmpty()) {
        n = 3 - n;
        lines = ReadGreetingList(n, environment, &problems);
    }
    // Shown before the empty check, so the user hears of an oversized list even when no greeting
    // follows.
    for (const QString &problem : problems)
        surface.message(problem);
    if (lines.isEmpty())
        return;
    const auto count = int(lines.size());
    // With 4 lines and r = 0.6, int(1 + 2.4) is 3, which is lines[2]. The return above guarantees
    // the count of at least 1 that the bounds need.
    const int k = qBound(1, int(1 + environment.random.next() * count), count);

    const QString box1 = answer + CrLf.toString() + lines[k - 1];
    surface.setGroupAText(box1);
    // Reads the second box and the option before clearAllBoxes empties the form.
    const bool parsed = ParseNameLists(state, box1, surface.groupBText(), surface.pairsWithinGroupA());
    surface.clearAllBoxes();
    if (!parsed) // laatikko2 held more lines than the tables take
        return;
    GreetingVerdict(state, surface.keywordText(), [&surface](const QString &text) { surface.message(text); });
}
