#pragma once

#include <QString>
#include <QStringList>

namespace tavremik::ui {

// The program is Russian only, so Qt's own texts (the buttons of message boxes, the file
// dialogs, the text box's context menu) are Russian whatever the user's locale.
inline const QString kQtTranslationFile = QStringLiteral("qtbase_ru.qm");

// Where Qt's translations are looked for, first match wins: beside the program, in a
// "translations" folder beside it (as a program shipped with its Qt libraries carries them),
// then Qt's own translations folder.
QStringList qtTranslationFolders();

// Loads the first kQtTranslationFile of qtTranslationFolders() into the application and makes
// Russian the default locale for numbers and dates. Returns the file loaded, or empty when
// none was found; the program then shows Qt's texts in English.
QString installQtTranslations();

} // namespace tavremik::ui
