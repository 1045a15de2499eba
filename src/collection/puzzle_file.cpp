#include "collection/puzzle_file.h"

#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/interrupted_calls.h"

static int openFile(const char* path, int flags, mode_t mode) { return open(path, flags, mode); }

PuzzleFileSeam puzzleFileSeam = {openFile, read, write, fsync, close, std::rename};

int readPuzzleFile(const char* path, PuzzleRecord* records, std::string* why)
{
    // Without O_NONBLOCK a FIFO in the file's place would hold the game at its
    // start for ever; whatever is not a regular file is refused before a read.
    const int fd = puzzleFileSeam.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT)
            return 0;
        if (why)
            *why = std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (why)
            *why = "not a regular file";
        puzzleFileSeam.close(fd);
        return -1;
    }
    // Only the end of the file may stop the read: any error means what is on
    // the card is not what was read, and the caller must not replace it.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(records);
    size_t got = 0;
    int interrupted = 0;
    while (got < puzzleFileSize) {
        const ssize_t n = puzzleFileSeam.read(fd, bytes + got, puzzleFileSize - got);
        if (n < 0 && errno == EINTR && ++interrupted < interruptedTries)
            continue;
        if (n < 0) {
            if (why)
                *why = std::strerror(errno);
            puzzleFileSeam.close(fd);
            return -1;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    puzzleFileSeam.close(fd);
    return static_cast<int>(got / sizeof(PuzzleRecord));
}

// Writes all of `size` bytes, going on after short or interrupted writes.
static bool writeAll(int fd, const unsigned char* bytes, size_t size)
{
    int interrupted = 0;
    while (size > 0) {
        const ssize_t n = puzzleFileSeam.write(fd, bytes, size);
        if (n < 0 && errno == EINTR && ++interrupted < interruptedTries)
            continue;
        if (n == 0)
            errno = ENOSPC; // a device that takes nothing more is full, whatever it says
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

static int flushFile(int fd)
{
    int r;
    int tries = 0;
    do
        r = puzzleFileSeam.fsync(fd);
    while (r != 0 && errno == EINTR && ++tries < interruptedTries);
    return r;
}

static int renameFile(const char* from, const char* to)
{
    int r;
    int tries = 0;
    do
        r = puzzleFileSeam.rename(from, to);
    while (r != 0 && errno == EINTR && ++tries < interruptedTries);
    return r;
}

// Linux lets go of the descriptor even when close is interrupted, so it is
// never closed twice (that could close one opened meanwhile); the bytes were
// flushed before it, and an interrupted close loses none of them.
static int closeFile(int fd)
{
    const int r = puzzleFileSeam.close(fd);
    return r != 0 && errno == EINTR ? 0 : r;
}

static std::string directoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

static std::string baseOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the chain of symbolic links that starts at `path` ends: `path` itself
// when it is no link, the name a dangling link gives when nothing is there.
static bool followLinks(const std::string& path, std::string& end)
{
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return false;
            end = at;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            end = at;
            return true;
        }
        char to[PATH_MAX];
        const ssize_t n = readlink(at.c_str(), to, sizeof to - 1);
        if (n <= 0)
            return false;
        const std::string next(to, static_cast<size_t>(n));
        at = next[0] == '/' ? next : directoryOf(at) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

std::string puzzleFileFolder(const char* path)
{
    std::string target;
    if (!followLinks(path, target))
        return directoryOf(path);
    // A link to a device, a FIFO or a folder is never saved through: the game
    // plays without saving, and the folder it guards is the one the player
    // named, never /dev, which every such game on the machine would share.
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return directoryOf(path);
    return directoryOf(target);
}

// Whether the process that named a new file "….new-PID-N" still runs: then
// the file may be a save it is writing right now.
static bool namedByLiveProcess(const std::string& name, const std::string& stem)
{
    if (name.size() <= stem.size() + 1)
        return false;
    const char* digits = name.c_str() + stem.size() + 1;
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '-' || pid <= 0 || pid > INT_MAX || pid == getpid())
        return false;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Whether a game is writing the file: every save holds a lock on its new file
// until it is renamed (a file system without locks tells nothing here).
static bool beingWritten(const std::string& full)
{
    const int fd = open(full.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

// Removes what earlier saves of `target` left when they were cut short: a
// regular file of ours named like one of our new files, and no other name for
// it. A link, a folder, a FIFO, another user's file, or a second name of
// "puzzles.dat" itself is not ours to remove and stays where it is; so does a
// new file that another game is still writing.
static void removeLeftovers(const std::string& target)
{
    const std::string folder = directoryOf(target);
    const std::string stem = baseOf(target) + ".new";
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> ours;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != stem && name.compare(0, stem.size() + 1, stem + "-") != 0)
            continue;
        struct stat st;
        const std::string full = folder + "/" + name;
        if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1
            && !namedByLiveProcess(name, stem) && !beingWritten(full))
            ours.push_back(full);
    }
    closedir(dir);
    for (const std::string& full : ours)
        unlink(full.c_str());
}

// Creates the new file so that it can only be a fresh regular file of ours:
// O_EXCL with O_NOFOLLOW fails on anything already there, a dangling link
// included, so nothing is ever written through a stray. When a stray holds the
// usual name, a name of our own beside it is taken instead. The file is never
// more open to others than `mode` says.
static int createFresh(const std::string& target, mode_t mode, std::string& fresh)
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    fresh = target + ".new";
    int fd = puzzleFileSeam.open(fresh.c_str(), flags, mode);
    for (int n = 0; fd < 0 && errno == EEXIST && n < 100; ++n) {
        fresh = target + ".new-" + std::to_string(getpid()) + "-" + std::to_string(n);
        fd = puzzleFileSeam.open(fresh.c_str(), flags, mode);
    }
    if (fd >= 0)
        flock(fd, LOCK_EX | LOCK_NB); // tells another game's save that this one is ours, in use
    return fd;
}

// The new file takes the old one's owner, group and mode, where the system lets
// this process set them (a FAT card has no owners and one mode for all: the
// refusal there changes nothing).
static void takeOwnerAndMode(int fd, const struct stat& old)
{
    struct stat now;
    if (fstat(fd, &now) != 0)
        return;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        // An ordinary user may still give the file its group, if not its owner.
        if (fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    // After the owner: a change of owner clears the set-id bits. Where the mode
    // cannot be set, the umask has already kept it from being more open.
    (void)!fchmod(fd, old.st_mode & 07777);
}

static bool fail(std::string* why, const std::string& reason)
{
    if (why)
        *why = reason;
    return false;
}

bool writePuzzleFile(const char* path, const PuzzleRecord* records, std::string* why)
{
    // The old file must survive anything short of a finished write: the new
    // contents go to a file beside it, reach storage, and only then replace it.
    // Through a link the file replaced is the one the link leads to, so the
    // link stays and keeps leading to the progress.
    std::string target;
    if (!followLinks(path, target))
        return fail(why, std::strerror(errno));
    struct stat old;
    const bool oldThere = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // What lies past the 200 records is not the game's: a save would cut it off.
    if (oldThere && old.st_size > static_cast<off_t>(puzzleFileSize))
        return fail(why, "it is " + std::to_string(static_cast<long long>(old.st_size))
                             + " bytes long, not " + std::to_string(puzzleFileSize)
                             + "; it is left as it is, so that nothing past the puzzles is lost");
    removeLeftovers(target);
    std::string fresh;
    const int fd = createFresh(target, oldThere ? (old.st_mode & 0666) : 0644, fresh);
    if (fd < 0)
        return fail(why, std::strerror(errno));
    if (oldThere)
        takeOwnerAndMode(fd, old);
    bool ok = writeAll(fd, reinterpret_cast<const unsigned char*>(records), puzzleFileSize);
    int error = errno; // the first failure is the one to tell
    if (flushFile(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (closeFile(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && renameFile(fresh.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(fresh.c_str());
        return fail(why, std::strerror(error));
    }
    // The rename itself is on storage only once the directory is flushed.
    const int dir = puzzleFileSeam.open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
        flushFile(dir);
        closeFile(dir);
    }
    return true;
}
