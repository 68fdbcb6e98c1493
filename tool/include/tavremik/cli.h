#pragma once

#include <string>
#include <vector>

namespace tavremik::cli {

// Exit statuses. They are the same number because the scripts that run the tool were written
// against it; the names say which failure it was.
inline constexpr int kUsageError = 2;   // the command line asks for something the tool cannot do
inline constexpr int kWriteFailure = 2; // the article file or stdout could not be written

struct Result {
    int exitStatus = 0;
    std::string out; // exactly what goes to stdout
    std::string err; // exactly what goes to stderr
};

// Runs tavremik-compose on its arguments (without the program name) and returns what it prints.
Result run(const std::vector<std::string>& arguments);

// The message on stderr when stdout could not be written, for the system's error number.
std::string outputFailure(int error);

} // namespace tavremik::cli
