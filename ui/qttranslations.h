#pragma once

#include <QString>
#include <QStringList>

namespace tavremik::ui {

// The program is Russian only, so Qt's own texts (the buttons of message boxes, the file
// dialogs, the text box's context menu) are Russian whatever the user's locale. They are in
// qtbase_ru.qm; a program shipped with its Qt libraries may carry them merged into qt_ru.qm.
inline const QStringList kQtTranslationFiles{QStringLiteral("qtbase_ru.qm"), QStringLiteral("qt_ru.qm")};

// Where Qt's translations are looked for, in this order: beside the program, in a
// "translations" folder beside it, then Qt's own translations folder.
QStringList qtTranslationFolders();

// Loads the first of kQtTranslationFiles found in qtTranslationFolders() into the application
// and makes Russian the default locale. Returns the file loaded, or empty when none was found;
// the program then shows Qt's texts in English.
QString installQtTranslations();

} // namespace tavremik::ui
