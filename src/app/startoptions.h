#pragma once

#include <optional>

// The command line's part in the program's start (startup/commandline.h).

// Before the application is made: answers --help and --version on the standard
// output, so that they need no window system. Returns the exit status when the
// program is to end here.
std::optional<int> AnswerInformationRequests(int argc, char **argv);

// Once the application has taken out Qt's own options: an argument the program does
// not understand ends it with one line on the standard error and exit status 2;
// --data-folder makes the user's data folder the working folder, before any file is
// read, and shows in a message box what went wrong doing so. Returns the exit status
// when the program is to end here.
std::optional<int> ApplyCommandLine();
