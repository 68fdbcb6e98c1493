/*
 * Hands the arguments after the program name to run, prints both texts, and returns 1 if flushing
 * stdout fails.
 */
#include "cli.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const tavremik::cli::Result result = tavremik::cli::run(std::vector<std::string>(argv + 1, argv + argc));
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    return std::fflush(stdout) == 0 ? result.exitStatus : 1;
}
