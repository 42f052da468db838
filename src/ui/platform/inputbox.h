#pragma once

#include <QString>

#include <functional>

class QWidget;

// Asks the user for a text: a modal box with the prompt, the title, one empty text
// field, "OK" and "Peruuta" (Cancel). Returns the text typed; Cancel gives the empty
// text.
QString ShowInputBox(const QString &prompt, const QString &title, QWidget *parent = nullptr);

// Tests put a hook in place of the box so that nothing waits for a person; an empty
// hook brings the real box back. Returns the hook that was in place.
using InputBoxHook = std::function<QString(const QString &prompt, const QString &title, QWidget *parent)>;
InputBoxHook SetInputBoxHook(InputBoxHook hook);
