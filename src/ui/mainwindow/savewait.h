#pragma once

#include <QPointer>
#include <QString>
#include <QStringView>

class QMessageBox;
class QWidget;

// What the window shows while its save waits for another window's save to let go of
// the settings lock: the busy cursor after a moment, and after a few seconds a box
// saying that another Hurmila window is saving, whose "Peruuta" gives the save up so
// that the window stays open with its couples (not once the session ends). Meanwhile events run, so the window
// keeps answering the desktop; user input reaches only the box.
class SaveWait
{
public:
    explicit SaveWait(QWidget *parent);
    ~SaveWait();

    SaveWait(const SaveWait &) = delete;
    SaveWait &operator=(const SaveWait &) = delete;

    // A LockWait: lets events run; false once the user has given up.
    bool keepWaiting(int waitedMs);
    // The session ends: the save can no longer be given up. The box, shown or still
    // to come, says that the window closes once it has saved, and has no button;
    // closing it only hides it.
    void mustSave();

    bool givenUp() const { return m_givenUp; }
    // The wait is over: the box goes, the cursors are as before (also when it ends).
    void end();
    // The box's object name: the session's end leaves it open (the save goes on).
    static constexpr QStringView BoxName = u"tallennusOdottaa";
    static QString noticeText();
    static QString endingNoticeText();

private:
    QPointer<QWidget> m_parent;
    QPointer<QMessageBox> m_box;
    bool m_busy = false;       // the application's busy cursor is shown
    bool m_windowBusy = false; // the window's own busy cursor is shown (beside the box)
    bool m_givenUp = false;
    bool m_mustSave = false;
};
