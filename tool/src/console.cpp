#include "console.h"

namespace tavremik::cli {

std::vector<std::string> programArguments(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}

void useBinaryStreams() {}

} // namespace tavremik::cli
