#include "cli.h"
#include "console.h"

#include <cstdio>

int main(int argc, char** argv)
{
    tavremik::cli::useBinaryStreams();
    const tavremik::cli::Result result = tavremik::cli::run(tavremik::cli::programArguments(argc, argv));
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    return std::fflush(stdout) == 0 ? result.exitStatus : 1;
}
