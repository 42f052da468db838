#pragma once

class ClickLabel;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class StatusStrip;

// The controls of the main window, named as in the window design. Every control also
// carries its design name as its objectName ("txtpäättymättömät", "v_alkuylläri");
// the C++ names spell ä as a where an identifier has to be plain ASCII.
struct Form1Controls
{
    QWidget *clientArea = nullptr; // the window's own background, below the menu bar

    QLabel *Label3 = nullptr;
    QPlainTextEdit *laatikko1 = nullptr;
    QPlainTextEdit *laatikko2 = nullptr;

    QGroupBox *Frame1 = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QCheckBox *Check1 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *Command2 = nullptr;
    QLineEdit *txtavain = nullptr;
    QPushButton *Command1 = nullptr;

    ClickLabel *Label1 = nullptr;
    ClickLabel *Label5 = nullptr;
    ClickLabel *Label6 = nullptr;
    QPlainTextEdit *txttop10 = nullptr;
    QPlainTextEdit *txtbot10 = nullptr;
    QPlainTextEdit *txtpaattymattomat = nullptr; // "txtpäättymättömät"
    QLabel *Label2 = nullptr;
    QPlainTextEdit *txttulokset = nullptr;
    QLabel *Label8 = nullptr;

    StatusStrip *Picture1 = nullptr;
    QWidget *Shape1 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label7 = nullptr;

    QMenu *v_hurmila = nullptr;
    QAction *v_alkuyllari = nullptr; // "v_alkuylläri"
    QAction *v_puluset = nullptr;
    QAction *v_pois = nullptr;
};

// Builds the window design into `form`: its caption, size, border, icon, menu and
// every control in its first state. Behaviour is wired up by the caller.
Form1Controls BuildForm1(QMainWindow *form);

// Empties laatikko1, laatikko2, txtpäättymättömät, txttulokset, txttop10 and
// txtbot10, in this order. The clear button runs it; so does the start-up greeting.
void ClearAllBoxes(const Form1Controls &controls);
