#pragma once

#include "ui/design/fonts.h"
#include "ui/design/twips.h"
#include "ui/mainwindow/mainwindow.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>

// Helpers shared by the main-window tests.
namespace Form1Testing {

// A control of the window by its design name.
inline QWidget *Control(const MainWindow &window, const QString &name)
{
    return window.findChild<QWidget *>(name);
}

// A rectangle in pixels, read back in twips.
inline QRect InTwips(const QRect &pixels)
{
    return QRect(qRound(PixelsToTwips(pixels.x())), qRound(PixelsToTwips(pixels.y())),
                 qRound(PixelsToTwips(pixels.width())), qRound(PixelsToTwips(pixels.height())));
}

// What a control shows as its text or caption.
inline QString TextOf(const QWidget *control)
{
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto *frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    if (auto *line = qobject_cast<const QLineEdit *>(control))
        return line->text();
    if (auto *box = qobject_cast<const QPlainTextEdit *>(control))
        return box->toPlainText();
    return QString();
}

// Shows the window offscreen and waits until it can take events.
inline bool ShowAndWait(MainWindow &window)
{
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

} // namespace Form1Testing
