#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "valgrind/callgrind.h"

extern "C" void benchMark(char request)
{
    // The mark itself: what the counter watches for, before anything else runs.
    __asm__ volatile("orr r10, r10, r10" ::: "memory");
    static int fd = -2;
    if (fd == -2) {
        const char* path = std::getenv("DELVARON_MARKS");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    }
    if (fd >= 0 && write(fd, &request, 1) != 1) {
        close(fd);
        fd = -1; // a mark lost would shift every count after it: none are written
        unlink(std::getenv("DELVARON_MARKS"));
    }
}
