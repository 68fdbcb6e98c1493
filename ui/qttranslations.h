#pragma once

class QCoreApplication;

namespace tavremik::ui {

// Installs Qt's own Russian texts (qtbase_ru.qm: the buttons and labels of the file dialog and
// the message boxes) from translations/ beside the program, where the Windows build ships them,
// or else from Qt's translations folder. False when neither holds them.
bool installQtTranslations(QCoreApplication& app);

} // namespace tavremik::ui
