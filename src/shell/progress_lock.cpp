#include "shell/progress_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

// Two games saving into one folder would each write back only their own
// solves, and the last save would win. The lock is on the folder itself,
// opened read-only: it needs no file of its own, works in a read-only folder,
// is not lost when a save renames the new file over the old one, and the
// system lets go of it when the process ends, however it ends.
namespace {
int heldFolder = -1;
dev_t heldDevice = 0;
ino_t heldInode = 0;
} // namespace

void lockProgressFolder(const char* folder)
{
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // a folder without read permission: the game plays unguarded
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return;
    }
    // The replay runner starts the game again in the same process.
    if (heldFolder >= 0 && st.st_dev == heldDevice && st.st_ino == heldInode) {
        close(fd);
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            char full[PATH_MAX];
            std::fprintf(stderr, "delvaron: another game is already running on the progress in %s\n",
                         realpath(folder, full) ? full : folder);
            std::exit(1);
        }
        close(fd); // a file system without locks: the game plays unguarded
        return;
    }
    if (heldFolder >= 0)
        close(heldFolder);
    heldFolder = fd;
    heldDevice = st.st_dev;
    heldInode = st.st_ino;
}
