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
