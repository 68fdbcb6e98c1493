#pragma once

#include <memory>

namespace tavremik::ui {

class WindowOwner;

// The program's start, the one used by main, the screenshots tool and the benchmarks: the
// application-wide name, icon and font, the window owner, which ends the event loop once the
// program has finished, and the splash window shown. The QApplication must exist; the program
// runs while the returned owner lives and the event loop turns.
std::unique_ptr<WindowOwner> startProgram();

} // namespace tavremik::ui
