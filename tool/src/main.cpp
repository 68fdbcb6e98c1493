#include "console.h"
#include "tavremik/cli.h"

#include <cerrno>
#include <cstdio>

namespace {

// Writes what the run printed and says so when stdout takes less: a full disk, a closed
// descriptor, a reader that went away. A large write goes to the descriptor at once and fails
// there, so the final flush alone would not see it. 0 or the error number.
int writeStdout(const std::string& out)
{
    if (out.empty())
        return 0;
    errno = 0;
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size())
        return errno != 0 ? errno : EIO;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return errno != 0 ? errno : EIO;
    if (std::fclose(stdout) != 0)
        return errno != 0 ? errno : EIO;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    tavremik::cli::useBinaryStreams();
    const tavremik::cli::Result result = tavremik::cli::run(tavremik::cli::programArguments(argc, argv));
    if (const int error = writeStdout(result.out); error != 0) {
        const std::string message = tavremik::cli::outputFailure(error);
        std::fwrite(message.data(), 1, message.size(), stderr);
        return tavremik::cli::kWriteFailure;
    }
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    return result.exitStatus;
}
