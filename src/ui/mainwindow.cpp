/*
 * Creates the calculation state together with the window and sets its name and title.
 */
#include "ui/mainwindow.h"

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_state(std::make_unique<CalcState>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("//muLoTech Hurmila!"));
}

MainWindow::~MainWindow() = default;
