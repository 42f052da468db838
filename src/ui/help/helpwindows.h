#pragma once

#include <QString>

class QWidget;

// "&Käyttöohje": a short guide in Finnish, in a window of its own (one at a time: asked
// again, it comes to the front). `dataFolder` is the folder the program keeps its
// files in, named in the guide. Returns the window.
QWidget *ShowGuide(const QString &dataFolder);

// "&Tietoja Hurmilasta…": the program's name and version (`versionLine`, as
// --version prints it), its licence, the faces' licence and the credits, in a box
// over `parent` that does not hold the caller up. Returns the box.
QWidget *ShowAbout(const QString &versionLine, QWidget *parent);
