#pragma once

#include "core/calcstate.h"

#include <QMainWindow>

#include <memory>

// Form1: the program's working surface. Owns the one CalcState.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    CalcState &state() { return *m_state; }

private:
    std::unique_ptr<CalcState> m_state;
};
