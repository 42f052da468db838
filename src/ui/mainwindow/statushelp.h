#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

// The status-line help: the status line (Label7) explains the control under the
// mouse pointer, and shows the idle text when the pointer is over the window's bare
// background or when one of the stacked result boxes changes its text.
//
// The same table gives each control its description for assistive technology, so
// that a screen reader hears the help text the status line shows.
//
// One event filter serves every control of the table in statushelp.cpp. A control
// handles only moves over its own area: a disabled control takes none (Qt passes
// them on to its container), and a move over one of its children belongs to the child.
class StatusHelp : public QObject
{
    Q_OBJECT

public:
    // `form` holds the controls by their design names; `background` is its client
    // area, named "Form1" in the table.
    StatusHelp(QWidget *form, QWidget *background, QLabel *statusLine);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_statusLine;
    QHash<const QObject *, QString> m_moveTexts;
};
