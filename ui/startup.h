#pragma once

namespace tavremik::ui {

// The application-wide settings every window of the program relies on: the program's name,
// Qt's own texts in Russian, the program icon and the design font for every window and
// dialog, and no quitting on the last window closed (the window owner decides when the program
// ends). Made once the QApplication exists and before any window; the program, its tools, the
// benchmarks and the window tests all start this way.
void setUpApplication();

} // namespace tavremik::ui
