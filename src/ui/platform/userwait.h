#pragma once

#include <QObject>

#include <functional>

class QEvent;

// Runs a function each time a modal window is about to show, whatever shows it: a
// message box, a question, the greeting's input box, the box of a save that waits.
// From then on the program waits for the user, who may as well end it then (or the
// system may), so what must not be lost is put safe first. The function runs before
// the box appears; it must not show a window of its own.
class UserWaitWatch : public QObject
{
public:
    explicit UserWaitWatch(std::function<void()> beforeWait, QObject *parent = nullptr);
    ~UserWaitWatch() override;

    UserWaitWatch(const UserWaitWatch &) = delete;
    UserWaitWatch &operator=(const UserWaitWatch &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_beforeWait;
    bool m_running = false;
};
