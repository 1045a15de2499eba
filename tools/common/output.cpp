#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int checkedOutput(const char* program, int status)
{
    // Where a line-buffered stream met the error at an earlier line, the
    // flush has nothing left to write, and the reason is the errno that write left.
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout))
        return status;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                 std::strerror(error ? error : EIO));
    return status == 0 ? 1 : status;
}
