#pragma once

#include <optional>

// The command line's part in the program's start (startup/commandline.h).

// Before the application is made, so that they need no window system: answers
// --help and --version on the standard output, and an argument that is neither the
// program's nor Qt's with one line on the standard error and exit status 2. Returns
// the exit status when the program is to end here.
std::optional<int> AnswerInformationRequests(int argc, char **argv);

// Once the application has taken out Qt's own options: an argument left that the
// program does not understand ends it as above (an option of one of Qt's platforms,
// -display, beside another platform); --data-folder makes the user's data folder
// the working folder, before any file is read, and shows in a message box what went
// wrong doing so. Returns the exit status when the program is to end here.
std::optional<int> ApplyCommandLine();
