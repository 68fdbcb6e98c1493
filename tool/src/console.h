#pragma once

#include <string>
#include <vector>

namespace tavremik::cli {

// The program's arguments, without its name, as UTF-8. On Windows they come from the wide
// command line, so that a file name keeps every character the ANSI code page lacks.
std::vector<std::string> programArguments(int argc, char** argv);

// Makes stdout and stderr pass bytes unchanged: on Windows they are switched to binary mode,
// which writes "\r\n" as it is instead of "\r\r\n", and a console shows the UTF-8 as UTF-8.
void useBinaryStreams();

} // namespace tavremik::cli
