#include "collection/puzzle_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
    while (got < puzzleFileSize) {
        const ssize_t n = puzzleFileSeam.read(fd, bytes + got, puzzleFileSize - got);
        if (n < 0 && errno == EINTR)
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

// Writes all of `size` bytes, going on after short writes.
static bool writeAll(int fd, const unsigned char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t n = puzzleFileSeam.write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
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
    return directoryOf(followLinks(path, target) ? target : std::string(path));
}

// Removes what earlier saves of `target` left when they were cut short: a
// regular file of ours named like one of our new files, and no other name for
// it. A link, a folder, a FIFO, another user's file, or a second name of
// "puzzles.dat" itself is not ours to remove and stays where it is.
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
        if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1)
            ours.push_back(full);
    }
    closedir(dir);
    for (const std::string& full : ours)
        unlink(full.c_str());
}

// Creates the new file so that it can only be a fresh regular file of ours:
// O_EXCL with O_NOFOLLOW fails on anything already there, a dangling link
// included, so nothing is ever written through a stray. When a stray holds the
// usual name, a name of our own beside it is taken instead.
static int createFresh(const std::string& target, std::string& fresh)
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    fresh = target + ".new";
    int fd = puzzleFileSeam.open(fresh.c_str(), flags, 0644);
    for (int n = 0; fd < 0 && errno == EEXIST && n < 100; ++n) {
        fresh = target + ".new-" + std::to_string(getpid()) + "-" + std::to_string(n);
        fd = puzzleFileSeam.open(fresh.c_str(), flags, 0644);
    }
    return fd;
}

bool writePuzzleFile(const char* path, const PuzzleRecord* records)
{
    // The old file must survive anything short of a finished write: the new
    // contents go to a file beside it, reach storage, and only then replace it.
    // Through a link the file replaced is the one the link leads to, so the
    // link stays and keeps leading to the progress.
    std::string target;
    if (!followLinks(path, target))
        return false;
    removeLeftovers(target);
    std::string fresh;
    const int fd = createFresh(target, fresh);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, reinterpret_cast<const unsigned char*>(records), puzzleFileSize);
    ok = puzzleFileSeam.fsync(fd) == 0 && ok;
    ok = puzzleFileSeam.close(fd) == 0 && ok;
    ok = ok && puzzleFileSeam.rename(fresh.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(fresh.c_str());
        return false;
    }
    // The rename itself is on storage only once the directory is flushed.
    const int dir = puzzleFileSeam.open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
        puzzleFileSeam.fsync(dir);
        puzzleFileSeam.close(dir);
    }
    return true;
}
