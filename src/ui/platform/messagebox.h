#pragma once

#include <QString>

#include <functional>

class QWidget;

// Shows a message to the user: a modal box titled "HURMILA!" with the text, one OK
// button and no icon. Returns when the user has closed it.
void ShowMessageBox(const QString &text, QWidget *parent = nullptr);

// Tests put a hook in place of the box so that nothing waits for a person; an empty
// hook brings the real box back. Returns the hook that was in place.
using MessageBoxHook = std::function<void(const QString &text, QWidget *parent)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Asks the user a question: a modal box titled "HURMILA!" with the text, "&Kyllä"
// (Yes, the default) and "&Ei" (No), and no icon. True when the user chose Yes;
// Escape and the close box answer No.
bool AskYesNo(const QString &text, QWidget *parent = nullptr);

// The same for the question box: the hook answers in its place.
using QuestionBoxHook = std::function<bool(const QString &text, QWidget *parent)>;
QuestionBoxHook SetQuestionBoxHook(QuestionBoxHook hook);
