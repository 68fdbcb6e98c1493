#pragma once

#include <string>
#include <vector>

namespace tavremik::cli {

struct Result {
    int exitStatus = 0;
    std::string out;  // exactly what goes to stdout
    std::string err;  // exactly what goes to stderr
};

// Runs tavremik-compose on its arguments (without the program name) and returns what it prints.
Result run(const std::vector<std::string>& arguments);

// The message on stderr when stdout could not be written, for the system's error number.
std::string outputFailure(int error);

}  // namespace tavremik::cli
