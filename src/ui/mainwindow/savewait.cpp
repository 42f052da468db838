#include "ui/mainwindow/savewait.h"

#include "storage/settings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

SaveWait::SaveWait(QWidget *parent)
    : m_parent(parent)
{
}

SaveWait::~SaveWait()
{
    end();
}

void SaveWait::end()
{
    if (m_box)
        delete m_box.data();
    if (std::exchange(m_busy, false))
        QGuiApplication::restoreOverrideCursor();
    if (std::exchange(m_windowBusy, false) && m_parent)
        m_parent->unsetCursor();
}

QString SaveWait::noticeText()
{
    return u"Toinen Hurmila-ikkuna tallentaa parhaillaan asetuksia. Tämän ikkunan asetukset tallennetaan heti, "
           u"kun se on valmis.\n\nJos peruutat, ikkuna jää auki, eikä mitään menetetä."_s;
}

QString SaveWait::endingNoticeText()
{
    return u"Toinen Hurmila-ikkuna tallentaa parhaillaan asetuksia. Tämän ikkunan asetukset tallennetaan heti, "
           u"kun se on valmis, ja ikkuna suljetaan."_s;
}

void SaveWait::mustSave()
{
    m_mustSave = true;
    if (!m_box)
        return;
    m_box->setText(endingNoticeText());
    m_box->button(QMessageBox::Cancel)->hide();
}

bool SaveWait::keepWaiting(int waitedMs)
{
    if (!m_busy && waitedMs >= LockMomentMs) {
        m_busy = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (!m_box && waitedMs >= LockNoticeMs) {
        m_box = new QMessageBox(QMessageBox::NoIcon, u"HURMILA!"_s, noticeText(), QMessageBox::Cancel, m_parent);
        m_box->setObjectName(BoxName.toString());
        // Qt's Finnish translation would say "Peru".
        m_box->button(QMessageBox::Cancel)->setText(u"Peruuta"_s);
        m_box->setModal(true);
        // Only the user gives up; a box closed once the session ends just goes.
        QObject::connect(m_box.data(), &QMessageBox::finished, m_box.data(), [this] { m_givenUp = !m_mustSave; });
        if (m_mustSave)
            mustSave();
        // The box keeps the normal cursor, since the user can answer it; the window
        // shows that it is busy.
        if (std::exchange(m_busy, false))
            QGuiApplication::restoreOverrideCursor();
        if (m_parent) {
            m_windowBusy = true;
            m_parent->setCursor(Qt::WaitCursor);
        }
        m_box->show();
    }
    // Before the box is there, input waits: nothing may start while the window closes.
    QCoreApplication::processEvents(m_box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !m_givenUp;
}
