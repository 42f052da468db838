#pragma once

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
struct Form1Controls;

// What the main window has beyond its design: a second menu after "&Hurmila!", the
// archive's and the results' transfers in it and in the result boxes' own context
// menus, and Ctrl+Q, which quits as "&Pois" does. The first menu stays as designed.
struct Form1Menus
{
    QMenu *v_ohje = nullptr;         // "&Ohje"
    QAction *v_kayttoohje = nullptr; // "v_käyttöohje": "&Käyttöohje", F1
    QAction *v_vie = nullptr;        // "&Vie arkisto…"
    QAction *v_tuo = nullptr;        // "T&uo arkisto…"
    QAction *v_tallenna = nullptr;   // "T&allenna tulokset…", also in the result boxes' menus
    QAction *v_tietoja = nullptr;    // "&Tietoja Hurmilasta…"
    QAction *quit = nullptr;         // Ctrl+Q, in no menu
};

// Builds them into `form`, whose design `controls` already holds; behaviour is wired
// up by the caller. The result boxes' menus are their standard ones with
// "T&allenna tulokset…" below. `beforeShowing` runs before "&Ohje" or a result box's
// menu shows, to enable what can be done then ("T&allenna tulokset…" starts disabled).
Form1Menus BuildForm1Menus(QMainWindow *form, const Form1Controls &controls,
                           const std::function<void()> &beforeShowing);
