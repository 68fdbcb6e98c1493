// Feeds tavremik-compose arbitrary argument lists: one argument per line of the input.
#include "cli.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            arguments.emplace_back();
        else
            arguments.back().push_back(static_cast<char>(data[i]));
    }
    if (arguments.back().empty())
        arguments.pop_back();

    const tavremik::cli::Result result = tavremik::cli::run(arguments);
    // success prints only to stdout; a usage error only to stderr, with status 2
    const bool sound = result.exitStatus == 0 ? result.err.empty()
                                              : result.exitStatus == 2 && result.out.empty() && !result.err.empty();
    if (!sound)
        std::abort();
    return 0;
}
