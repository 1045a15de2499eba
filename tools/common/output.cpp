#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int checkedOutput(const char* program, int status)
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout))
        return status;
    // An earlier write that failed left only the error flag, not its reason.
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                 std::strerror(!flushed && error ? error : EIO));
    return status == 0 ? 1 : status;
}
