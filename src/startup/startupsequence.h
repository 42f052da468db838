#pragma once

#include "startup/randomsource.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>

struct CalcState;
class DeferredSettingsLoad;
class SettingsStore;

inline constexpr QStringView GreetingPrompt = u"Anna nimesi?";
inline constexpr QStringView GreetingTitle = u"//muLoTech Hurmila! Alkuylläri!";

// What the startup sequence needs of the main window. The window implements it;
// texts of the name boxes are program texts with CR LF line breaks.
class StartupSurface
{
public:
    virtual ~StartupSurface() = default;

    // CenterOnScreen: puts the window's outer rectangle in the middle of the screen
    // (again once the window system has framed it).
    virtual void centerOnScreen() = 0;

    // The check mark of v_alkuylläri.
    virtual void setGreetingMenuChecked(bool checked) = 0;

    // The controls the greeting reads and writes: txtavain, laatikko2 and whether
    // Option1 ("A") is selected, laatikko1; ClearAllBoxes. Named as RunSurface names
    // them, so that one adapter serves both.
    virtual QString keywordText() const = 0;
    virtual QString groupBText() const = 0;
    virtual bool pairsWithinGroupA() const = 0;
    virtual void setGroupAText(const QString &text) = 0;
    virtual void clearAllBoxes() = 0;

    // A modal input box (Cancel gives the empty text) and a modal message box.
    virtual QString inputBox(const QString &prompt, const QString &title) = 0;
    virtual void message(const QString &text) = 0;
};

// Where the sequence finds its files and its random numbers.
struct StartupEnvironment
{
    RandomSource &random;
    // hurmila.ini and the list files are looked for here.
    QDir workingDirectory;
    // A list file missing from the working directory is looked for here (the folder
    // the install puts them in, InstalledListFolder()); empty for none.
    QString installFolder;
};

// The lines of list file n (hurmila1.lst or hurmila2.lst), from the working
// directory or, when it cannot be used there, the install folder. Empty when neither
// has one that can be read. Every line counts, blank ones too; the last one may lack
// its line break. A file larger than ListFileMaxBytes is not read: it is passed over
// as a missing one, and when `problems` is given a Finnish message saying so is
// added to it.
QStringList ReadGreetingList(int n, const StartupEnvironment &environment, QStringList *problems = nullptr);

// The main window's Load handler, run before the window is first shown: seeds the
// random numbers, loads the settings, centres the window, and when greetingEnabled
// is exactly 1 greets the user: asks the name, draws a partner from a list file,
// puts both into laatikko1, parses, clears the boxes and shows the verdict.
//
// A list file that is missing or has no lines gives way to the other one; when
// neither has a line the greeting ends quietly. A list too large to read is passed
// over the same way, after a message box that says so.
//
// The settings are loaded by `settings`; with `deferred`, a large file's load may be
// left for later (DeferredSettingsLoad), and then only its greeting switch, never 1,
// is read now.
void RunStartupSequence(CalcState &state, StartupSurface &surface, const StartupEnvironment &environment,
                        SettingsStore &settings, DeferredSettingsLoad *deferred = nullptr);
