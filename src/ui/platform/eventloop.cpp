// The desktop's side of what a web page does otherwise (see eventloop.h); the
// page's is in webpage.cpp.
#include "ui/platform/eventloop.h"

#include <QWidget>

void ShowTopLevel(QWidget *window)
{
    window->show();
}

void PrepareEventLoop()
{
}

void LetPageRun()
{
}

bool PageRunDue()
{
    return true;
}
