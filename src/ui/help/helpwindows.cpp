/*
 * Builds two help windows in code: a guide that stays open beside the program and an about box
 * over a parent window. The guide is kept in one shared pointer, so a second request brings the
 * open window forward instead of making another, while each about request makes a new box. Neither
 * call waits for the user. Both windows delete themselves on closing, so a caller must not keep
 * the returned pointer as a plain one beyond that.
 */
#include "ui/help/helpwindows.h"

#include "ui/design/windowcentering.h"
#include "ui/platform/eventloop.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Becomes null by itself when the guide is deleted after closing; that is how ShowGuide knows to
// build a new one. A plain pointer would dangle here.
QPointer<QWidget> g_guide;

// The guide, as HTML of the simplest kind; every text a user reads in the windows is
// spelled as the windows spell it.
QString GuideHtml(const QString &dataFolder)
{
#ifdef Q_OS_WASM
    // A page names no folder: the sentence says the files are kept in the browser instead.
    Q_UNUSED(dataFolder)
    const QString where = u"Verkkosivulla ne säilyvät selaimessa."_s;
#else
    // The path is escaped last, after its separators are converted, so an ampersand or angle
    // bracket in a folder name shows as itself instead of being read as HTML.
    const QString where = u"Tämän ikkunan tiedostot ovat kansiossa <i>%1</i>."_s.arg(
        QDir::toNativeSeparators(dataFolder).toHtmlEscaped());
#endif
    // The adjacent literals form one string with a single %1, near the end, which takes the
    // sentence about where the files are. The inserted text is not searched for markers again, so
    // a folder name containing %1 comes through unchanged. A percent sign followed by a digit
    // elsewhere in the guide would be taken for a marker.
    return u"<h2>Hurmila – käyttöohje</h2>"
           "<p><b>Nimet.</b> Kirjoita nimet vasemmalle, yksi nimi riville, tai vedä laatikkoon "
           "tiedosto, jossa on nimiä. Ylempi laatikko on joukko A, alempi joukko B.</p>"
           "<p><b>Parit.</b> ”A” parittaa joukon A nimet keskenään (”Huomioi itserakkaus” myös "
           "jokaisen nimen itsensä kanssa); ”B kanssa” parittaa jokaisen A:n nimen jokaisen "
           "B:n nimen kanssa.</p>"
           "<p><b>Avainsana.</b> Avainsanan kirjaimet (aluksi LOVES) lasketaan parin nimistä, ja "
           "luvut yhdistetään kahdeksi numeroksi: se on parin rakkausprosentti.</p>"
           "<p><b>Laskeminen.</b> ”Laske!” laskee kaikki parit, ”Keskeytä” pysäyttää laskun ja "
           "”Tyhjennä” tyhjentää laatikot.</p>"
           "<p><b>Näkymät.</b> ”TOP-10”, ”BOT-10” ja ”Ei voi laskea” vaihtavat oikean yläkulman "
           "laatikon: kymmenen parasta, kymmenen huonointa ja parit, joita ei voi laskea. "
           "”Kaikki tulokset...” näyttää koko listan; liian pitkä lista tallennetaan tiedostoon "
           "tulokset.txt ja avataan. ”Tallenna tulokset…” (Ohje-valikossa ja tuloslaatikoiden "
           "omassa valikossa) tallentaa koko listan haluamaasi tiedostoon.</p>"
           "<p><b>Tervehdys.</b> Käynnistyessään Hurmila kysyy nimesi ja laskee sinulle parin. "
           "”Alkuylläri!” (Hurmila!-valikossa) kytkee tervehdyksen pois ja takaisin.</p>"
           "<p><b>Arkisto.</b> Parit, joiden tulos on 99, jäävät arkistoon. ”Puluset...” avaa "
           "arkiston ikkunan: siellä voit valita pareja hiirellä ja nuolinäppäimillä, kopioida "
           "(Ctrl+C), poistaa (Delete) ja palauttaa poistetun (Ctrl+Z). ”Vie arkisto…” tallentaa "
           "parit tiedostoon, ”Tuo arkisto…” lisää tiedoston parit arkistoon (Ctrl+Z peruu "
           "tuonnin).</p>"
           "<p><b>Tiedostot.</b> Tervehdyksen valinta ja arkisto ovat tiedostossa hurmila.ini. "
           "Valikosta käynnistetty Hurmila pitää tiedostonsa omassa kansiossaan, päätteestä "
           "käynnistetty siinä kansiossa, jossa se käynnistettiin. %1</p>"
           "<p><b>Näppäimet.</b> F1 avaa tämän ohjeen, Ctrl+Q lopettaa kuten ”Pois”, Esc sulkee "
           "tämän ikkunan.</p>"_s.arg(where);
}

// The faces the windows are drawn in and the licences the program comes under.
QString LicenceText()
{
    // Plain text, as the box that shows it reads no markup: line breaks are newlines and quotation
    // marks are escaped for C++ alone. The paragraphs after the licence have no breaks inside them
    // and wrap to the box's width.
    return u"Hurmila on MIT-lisenssin alainen:\n\n"
           "MIT License\n\n"
           "Copyright (c) 2026 Hurmila developers\n\n"
           "Permission is hereby granted, free of charge, to any person obtaining a copy\n"
           "of this software and associated documentation files (the \"Software\"), to deal\n"
           "in the Software without restriction, including without limitation the rights\n"
           "to use, copy, modify, merge, publish, distribute, sublicense, and/or sell\n"
           "copies of the Software, and to permit persons to whom the Software is\n"
           "furnished to do so, subject to the following conditions:\n\n"
           "The above copyright notice and this permission notice shall be included in all\n"
           "copies or substantial portions of the Software.\n\n"
           "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR\n"
           "IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,\n"
           "FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE\n"
           "AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER\n"
           "LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,\n"
           "OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE\n"
           "SOFTWARE.\n\n"
           "Kirjasimet: Linuxissa ja verkkosivulla ikkunat piirretään Liberation Sans-, Liberation Serif- ja "
           "Liberation "
           "Mono -kirjasimilla (Copyright (c) 2010 Google Corporation, Copyright (c) 2012 Red Hat, "
           "Inc.), jotka ovat SIL Open Font License 1.1 -lisenssin alaisia. Lisenssi sallii "
           "kirjasinten käytön, jakamisen ja muokkaamisen, kunhan niitä ei myydä sellaisinaan ja "
           "muokatut kirjasimet nimetään toisin: https://openfontlicense.org\n\n"
           "Hurmila käyttää Qt 6 -kirjastoa LGPL 3 -lisenssin ehdoin."_s;
}

} // namespace

// The folder is read only while the window is being built: a call made while the guide is open
// keeps the text it already has.
QWidget *ShowGuide(const QString &dataFolder)
{
    if (!g_guide) {
        // It has no parent to delete it, so WA_DeleteOnClose below is what frees it, together with
        // the child widgets made here.
        auto *window = new QWidget(nullptr, Qt::Window);
        window->setObjectName(u"ohjeikkuna"_s);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // The guide does not keep the program running once its windows have closed.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        window->setWindowTitle(u"Hurmila – käyttöohje"_s);
        auto *text = new QTextEdit(window);
        text->setObjectName(u"ohjeteksti"_s);
        text->setReadOnly(true);
        text->setHtml(GuideHtml(dataFolder));
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(text);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
        // Close has the reject role, so the button box reports it as rejected, not accepted.
        QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QWidget::close);
        layout->addWidget(buttons);
        // A plain QWidget does not close on Esc as a QDialog does, hence the shortcut. Its default
        // context is the whole window, so it also works while the text has the focus.
        QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, window,
                         &QWidget::close);
        window->resize(560, 520);
        // Centring uses the window's current size, so it follows the resize. The window is still
        // hidden here, which lets CenterOnScreen correct the position once the frame is known.
        CenterOnScreen(*window);
        g_guide = window;
    }
    // Reached by a new guide and an open one alike; raising and activating matter for one lying
    // behind other windows.
    ShowTopLevel(g_guide);
    g_guide->raise();
    g_guide->activateWindow();
    return g_guide;
}

QWidget *ShowAbout(const QString &versionLine, QWidget *parent)
{
    auto *box = new QDialog(parent);
    box->setObjectName(u"tietoja"_s);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(u"Tietoja Hurmilasta"_s);
    auto *layout = new QVBoxLayout(box);
    auto *name = new QLabel(u"<b>Hurmila</b>"_s, box);
    name->setObjectName(u"nimi"_s);
    // Trimmed so that a line break at the end of the version line does not add an empty line to
    // the label.
    auto *version = new QLabel(versionLine.trimmed(), box);
    version->setObjectName(u"versio"_s);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *credits = new QLabel(u"© muLoTech ja Hurmila developers – tehty rakkaudella ja pulujen siunauksella."_s, box);
    credits->setObjectName(u"kiitokset"_s);
    credits->setWordWrap(true);
    auto *licences = new QPlainTextEdit(LicenceText(), box);
    licences->setObjectName(u"lisenssit"_s);
    licences->setReadOnly(true);
    licences->setAccessibleName(u"Lisenssit"_s);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box);
    // Accepting closes the dialog, and with WA_DeleteOnClose set that also deletes it.
    QObject::connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
    // The order here is the order from top to bottom. The casts give the list one element type,
    // which the loop needs to deduce it.
    for (QWidget *part :
         {static_cast<QWidget *>(name), static_cast<QWidget *>(version), static_cast<QWidget *>(credits),
          static_cast<QWidget *>(licences), static_cast<QWidget *>(buttons)})
        layout->addWidget(part);
    box->resize(600, 460);
    box->setWindowModality(Qt::WindowModal);
    PrepareEventLoop();
    // Unlike exec(), open() returns at once; the box is window modal, so it blocks its parent
    // while the caller carries on.
    box->open();
    // Puts the keyboard on OK rather than in the licence text, so Space closes the box straight
    // away.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    return box;
}
