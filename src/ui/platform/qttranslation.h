#pragma once

// Qt's own texts (the buttons of its dialogs, the text boxes' context menus) in
// Finnish, whatever the system's locale, as the program's own texts are Finnish;
// those are not translated. The translation is Qt's qtbase_fi.qm: on Windows from
// the folder "translations" beside the program, on a web page from the program's
// own resources (the same file, built in), elsewhere from Qt's translations folder
// (Debian's qt6-translations-l10n). Call it once the application exists.
// False when the file was not found or not loaded: Qt's texts then stay English.
bool InstallQtTranslation();
