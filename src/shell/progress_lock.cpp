#include "shell/progress_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

int (*progressFlock)(int fd, int operation) = flock;

// Two games saving into one folder would each write back only their own
// solves, and the last save would win. The lock is on the folder itself,
// opened read-only: it needs no file of its own, works in a read-only folder,
// is not lost when a save renames the new file over the old one, and the
// system lets go of it when the process ends, however it ends.
namespace {
int heldFolder = -1;
dev_t heldDevice = 0;
ino_t heldInode = 0;
std::string lockFile; // the second guard, while this game holds it

std::string fullPath(const std::string& folder)
{
    char full[PATH_MAX];
    return realpath(folder.c_str(), full) ? std::string(full) : folder;
}

[[noreturn]] void turnAway(const std::string& folder)
{
    std::fprintf(stderr, "delvaron: another game is already running on the progress in %s\n",
                 fullPath(folder).c_str());
    std::exit(1);
}

bool processRuns(long pid)
{
    return pid > 0 && pid <= INT_MAX && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The number a lock file holds, 0 when it holds none (yet), -1 when it cannot be read.
long lockHolder(const std::string& path, time_t& written)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[24] = {};
    const ssize_t n = read(fd, text, sizeof text - 1);
    struct stat st;
    written = fstat(fd, &st) == 0 ? st.st_mtime : 0;
    close(fd);
    return n > 0 ? std::strtol(text, nullptr, 10) : 0;
}

enum class Guard { Taken, HeldByAnother, Failed };

// Where flock cannot be had: a file made with O_EXCL that holds this game's
// number. A file whose number names no running process is what a game that
// died left behind, and is taken over.
Guard takeLockFile(const std::string& folder, int& error)
{
    const std::string path = folder + "/puzzles.dat.lock";
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const std::string text = std::to_string(getpid()) + "\n";
            const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            error = errno;
            close(fd);
            if (!written) {
                unlink(path.c_str());
                return Guard::Failed;
            }
            lockFile = path;
            return Guard::Taken;
        }
        if (errno != EEXIST) {
            error = errno;
            return Guard::Failed;
        }
        time_t written = 0;
        const long holder = lockHolder(path, written);
        if (holder == getpid()) {
            lockFile = path; // the replay runner starts the game again in the same process
            return Guard::Taken;
        }
        if (processRuns(holder))
            return Guard::HeldByAnother;
        // No number yet may be a game that has only just made the file.
        if (holder == 0 && std::time(nullptr) - written < 5)
            return Guard::HeldByAnother;
        if (holder < 0 && errno != ENOENT) {
            error = errno;
            return Guard::Failed;
        }
        unlink(path.c_str());
    }
    error = EEXIST;
    return Guard::Failed;
}
} // namespace

void releaseProgressLock()
{
    if (lockFile.empty())
        return;
    time_t written = 0;
    if (lockHolder(lockFile, written) == getpid())
        unlink(lockFile.c_str());
    lockFile.clear();
}

void lockProgressFolder(const char* progressFolder)
{
    const std::string folder = progressFolder;
    int flockError = 0;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        flockError = errno; // a folder that cannot be read, only written
    } else {
        struct stat st;
        if (fstat(fd, &st) == 0 && heldFolder >= 0 && st.st_dev == heldDevice && st.st_ino == heldInode) {
            close(fd); // the replay runner starts the game again in the same process
            return;
        }
        if (progressFlock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (heldFolder >= 0)
                close(heldFolder);
            heldFolder = fd;
            heldDevice = st.st_dev;
            heldInode = st.st_ino;
            return;
        }
        flockError = errno;
        close(fd);
        if (flockError == EWOULDBLOCK)
            turnAway(folder);
    }

    // Without flock (a file system that has none, a folder that cannot be
    // read): the lock file.
    int fileError = 0;
    static bool releaseAtExit = false;
    switch (takeLockFile(folder, fileError)) {
    case Guard::Taken:
        if (!releaseAtExit) {
            releaseAtExit = true;
            std::atexit(releaseProgressLock);
        }
        return;
    case Guard::HeldByAnother:
        turnAway(folder);
    case Guard::Failed:
        std::fprintf(stderr,
                     "delvaron: cannot keep a second game off the progress in %s (%s; the lock file: %s);"
                     " playing unguarded\n",
                     fullPath(folder).c_str(), std::strerror(flockError), std::strerror(fileError));
        return;
    }
}
