#pragma once

#include <QString>

#include <functional>

class QWidget;

// Shows a message to the user: a modal box titled "HURMILA!" with the text, one OK
// button (the standard one) and no icon. Returns when the user has closed it.
void ShowMessageBox(const QString &text, QWidget *parent = nullptr);

// Makes the box that ShowMessageBox shows over `parent` ready before it is needed:
// built, styled and with its window made, kept hidden as a child of `parent` and
// shown again for every message over it. A run's message then comes up at once.
// On a web page it does nothing: each message has a box of its own there.
void PrepareMessageBox(QWidget *parent);

// Tests put a hook in place of the box so that nothing waits for a person; an empty
// hook brings the real box back. Returns the hook that was in place.
using MessageBoxHook = std::function<void(const QString &text, QWidget *parent)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Asks the user a question: a modal box titled "HURMILA!" with the text, "&Kyllä"
// (Yes, the default) and "&Ei" (No), and no icon. True when the user chose Yes;
// Escape and the close box answer No.
bool AskYesNo(const QString &text, QWidget *parent = nullptr);

// Asks the user to choose one of two ways on: a modal box titled "HURMILA!" with the
// text and two buttons, `acceptText` and `rejectText`, and no icon. The safe way is
// `rejectText`: it is the default, and Escape and the close box choose it too. True
// when the user chose `acceptText`.
bool AskChoice(const QString &text, const QString &acceptText, const QString &rejectText, QWidget *parent = nullptr);

// The same for the question boxes (AskYesNo's, AskChoice's): the hook answers in
// their place, true for Yes or `acceptText`.
using QuestionBoxHook = std::function<bool(const QString &text, QWidget *parent)>;
QuestionBoxHook SetQuestionBoxHook(QuestionBoxHook hook);

// Gives the keyboard back to the window of `asker` after a box or dialog over it has
// closed: some window managers leave it with no window, or with another one of the
// program's. The boxes above do it themselves.
void ActivateAsker(QWidget *asker);
