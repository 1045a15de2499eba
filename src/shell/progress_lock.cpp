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
#include <sstream>
#include <string>

static int openFile(const char* path, int flags, mode_t mode) { return open(path, flags, mode); }

int (*progressFlock)(int fd, int operation) = flock;
ProgressLockSeam progressLockSeam = {openFile, link, std::rename, unlink};

// Two games saving into one folder would each write back only their own
// solves, and the last save would win. The lock is on the folder itself,
// opened read-only: it needs no file of its own, works in a read-only folder,
// is not lost when a save renames the new file over the old one, and the
// system lets go of it when the process ends, however it ends.
namespace {
int heldFolder = -1;
dev_t heldDevice = 0;
ino_t heldInode = 0;
std::string lockBase; // the lock file's absolute name; claims and new files are named after it
std::string lockFile; // the same, while this game holds it
int freshCount = 0;

std::string fullPath(const std::string& folder)
{
    char full[PATH_MAX];
    return realpath(folder.c_str(), full) ? std::string(full) : folder;
}

// Absolute, so that the lock is found again from any folder the game has moved to.
std::string absoluteFolder(const std::string& folder)
{
    char full[PATH_MAX];
    if (realpath(folder.c_str(), full))
        return full;
    if (!folder.empty() && folder[0] == '/')
        return folder;
    return getcwd(full, sizeof full) ? std::string(full) + "/" + folder : folder;
}

[[noreturn]] void turnAway(const std::string& folder)
{
    std::fprintf(stderr, "delvaron: another game is already running on the progress in %s\n",
                 fullPath(folder).c_str());
    std::exit(1);
}

// The first line of a small file of the system's, empty when it cannot be read.
std::string firstLine(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "";
    char text[512];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    const std::string line(text, n > 0 ? static_cast<size_t>(n) : 0);
    return line.substr(0, line.find('\n'));
}

// When a process started, in clock ticks after the boot: what a later process
// given the same number cannot have. Empty when there is no such process (or no /proc).
std::string startOf(long pid)
{
    // By way of "/proc/./": the kernel's own entry, where an emulator fakes
    // its own process's under the plain name (qemu-user gives a forked child
    // its parent's start time, and this game's start would not be the one
    // other processes read).
    const std::string stat = firstLine("/proc/./" + std::to_string(pid) + "/stat");
    const size_t nameEnd = stat.rfind(')'); // the name may hold spaces and brackets
    if (nameEnd == std::string::npos)
        return "";
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int n = 3; n <= 22 && fields >> field; ++n) // the state is field 3, the start field 22
        if (n == 22)
            return field;
    return "";
}

std::string bootId()
{
    return firstLine("/proc/sys/kernel/random/boot_id");
}

std::string orDash(const std::string& s)
{
    return s.empty() ? "-" : s;
}

// What a lock file of this game holds: "PID START BOOT", a dash for what /proc does not tell.
std::string ownIdentity()
{
    return std::to_string(getpid()) + " " + orDash(startOf(getpid())) + " " + orDash(bootId()) + "\n";
}

struct Holder {
    long pid = 0;
    std::string start, boot; // empty: not known (an older game wrote only its number)
};

Holder parseHolder(const std::string& text)
{
    Holder h;
    std::istringstream in(text);
    std::string pid, start, boot;
    in >> pid >> start >> boot;
    char* end = nullptr;
    const long n = std::strtol(pid.c_str(), &end, 10);
    h.pid = !pid.empty() && *end == '\0' ? n : 0;
    h.start = start == "-" ? "" : start;
    h.boot = boot == "-" ? "" : boot;
    return h;
}

// Whether the game that wrote the lock still runs: the same process, not one
// that was given its number later, nor one of an earlier boot.
bool holderRuns(const Holder& h)
{
    if (h.pid <= 0 || h.pid > INT_MAX)
        return false;
    const std::string boot = bootId();
    if (!h.boot.empty() && !boot.empty() && h.boot != boot)
        return false;
    if (!h.start.empty() && !startOf(getpid()).empty())
        return startOf(h.pid) == h.start;
    // Without /proc, or a lock that names only a number: whether a process of
    // this player has the number (one of another user's is no game on this progress).
    return kill(static_cast<pid_t>(h.pid), 0) == 0;
}

struct Seen {
    enum Kind { Missing, Unreadable, Read } kind = Missing;
    std::string text;
    time_t written = 0;
    int error = 0;
};

Seen readLock(const std::string& path)
{
    Seen seen;
    const int fd = progressLockSeam.open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        seen.error = errno;
        seen.kind = errno == ENOENT ? Seen::Missing : Seen::Unreadable;
        return seen;
    }
    struct stat st;
    char text[256];
    ssize_t n = -1;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        seen.written = st.st_mtime;
        n = read(fd, text, sizeof text);
    } else {
        errno = EEXIST; // a folder or a FIFO in its place is no lock of ours
    }
    seen.error = errno;
    close(fd);
    seen.kind = n >= 0 ? Seen::Read : Seen::Unreadable;
    if (n > 0)
        seen.text.assign(text, static_cast<size_t>(n));
    return seen;
}

// Whether what a lock file (or a claim) holds names a game that still runs.
// An empty one was made in place where no hard link can be had, and is filled
// at once: a young one is a game that has only just made it.
bool stillHeld(const Seen& seen)
{
    if (seen.text.empty())
        return std::time(nullptr) - seen.written < 5;
    return holderRuns(parseHolder(seen.text));
}

std::string freshName()
{
    return lockBase + ".new-" + std::to_string(getpid()) + "-" + std::to_string(++freshCount);
}

// A new file of this game's identity, under a name nobody else uses.
bool writeIdentity(const std::string& path, int& error)
{
    const std::string text = ownIdentity();
    int fd = progressLockSeam.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
        return false;
    }
    errno = ENOSPC;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    error = errno;
    close(fd);
    if (!written)
        progressLockSeam.unlink(path.c_str());
    return written;
}

enum class Made { Yes, Exists, Failed };

// Makes `name` hold this game's identity, whole from its first moment, unless
// something is there: written under a name of its own and linked into place.
Made makeExclusive(const std::string& name, int& error)
{
    const std::string fresh = freshName();
    if (!writeIdentity(fresh, error)) {
        if (error != EEXIST)
            return Made::Failed;
        progressLockSeam.unlink(fresh.c_str()); // left by an earlier process of our number
        if (!writeIdentity(fresh, error))
            return Made::Failed;
    }
    const int linked = progressLockSeam.link(fresh.c_str(), name.c_str());
    const int linkError = errno;
    progressLockSeam.unlink(fresh.c_str());
    if (linked == 0)
        return Made::Yes;
    if (linkError == EEXIST)
        return Made::Exists;
    if (linkError != EPERM && linkError != EOPNOTSUPP && linkError != ENOSYS && linkError != EMLINK) {
        error = linkError;
        return Made::Failed;
    }
    // A file system without hard links (FAT): made in place, empty for a moment.
    if (writeIdentity(name, error))
        return Made::Yes;
    return error == EEXIST ? Made::Exists : Made::Failed;
}

// The claim on whatever a holder left: whoever makes it alone may replace those files.
std::string claimOn(const std::string& text)
{
    const Holder h = parseHolder(text);
    std::string start;
    for (char c : h.start)
        if (c >= '0' && c <= '9' && start.size() < 20)
            start += c;
    return lockBase + "-" + std::to_string(h.pid > 0 ? h.pid : 0) + "-" + orDash(start);
}

enum class Outcome { Done, Changed, Busy, Failed };

// Replaces `path`, seen holding `seen` of a game that is gone, by a file that
// names this game. Removing the stale file first would let a second game make
// its own lock in between and then lose it to this one's late removal, so no
// file is removed: the game that makes the claim on the stale holder checks
// that `path` still holds it and renames its own file over it in one step.
// While the claim stands nobody else may replace what that holder left, so the
// check stays true until the rename. A claim whose game died is taken over the
// same way, a level down.
Outcome replaceStale(const std::string& path, const std::string& seen, int depth, int& error)
{
    const std::string claim = claimOn(seen);
    bool claimed = false;
    for (int attempt = 0; attempt < 3 && !claimed; ++attempt) {
        const Made made = makeExclusive(claim, error);
        if (made == Made::Failed)
            return Outcome::Failed;
        if (made == Made::Yes) {
            claimed = true;
            break;
        }
        const Seen other = readLock(claim);
        if (other.kind == Seen::Missing)
            continue; // let go of meanwhile
        if (other.kind == Seen::Unreadable) {
            error = other.error;
            return Outcome::Failed;
        }
        if (stillHeld(other))
            return Outcome::Busy; // another game is taking over right now
        if (depth >= 3) {
            error = EEXIST;
            return Outcome::Failed;
        }
        const Outcome taken = replaceStale(claim, other.text, depth + 1, error);
        if (taken == Outcome::Done)
            claimed = true;
        else if (taken != Outcome::Changed)
            return taken;
    }
    if (!claimed)
        return Outcome::Busy;
    Outcome outcome = Outcome::Changed;
    const Seen now = readLock(path);
    if (now.kind == Seen::Read && now.text == seen) {
        const std::string fresh = freshName();
        outcome = Outcome::Failed;
        if (writeIdentity(fresh, error)) {
            if (progressLockSeam.rename(fresh.c_str(), path.c_str()) == 0) {
                outcome = Outcome::Done;
            } else {
                error = errno;
                progressLockSeam.unlink(fresh.c_str());
            }
        }
    }
    progressLockSeam.unlink(claim.c_str());
    return outcome;
}

enum class Guard { Taken, HeldByAnother, Failed };

// Where flock cannot be had: a lock file that names this game.
Guard takeLockFile(const std::string& folder, int& error)
{
    lockBase = absoluteFolder(folder) + "/puzzles.dat.lock";
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Made made = makeExclusive(lockBase, error);
        if (made == Made::Failed)
            return Guard::Failed;
        if (made == Made::Yes) {
            lockFile = lockBase;
            return Guard::Taken;
        }
        const Seen seen = readLock(lockBase);
        if (seen.kind == Seen::Missing)
            continue;
        if (seen.kind == Seen::Unreadable) {
            error = seen.error;
            return Guard::Failed;
        }
        if (seen.text == ownIdentity()) {
            lockFile = lockBase; // the replay runner starts the game again in the same process
            return Guard::Taken;
        }
        if (stillHeld(seen))
            return Guard::HeldByAnother;
        switch (replaceStale(lockBase, seen.text, 0, error)) {
        case Outcome::Done: {
            const long pid = parseHolder(seen.text).pid;
            std::fprintf(stderr, "delvaron: taking over the lock file %s: the game that made it%s is no longer running\n",
                         lockBase.c_str(), pid > 0 ? (" (process " + std::to_string(pid) + ")").c_str() : "");
            lockFile = lockBase;
            return Guard::Taken;
        }
        case Outcome::Changed:
            continue;
        case Outcome::Busy:
            return Guard::HeldByAnother;
        case Outcome::Failed:
            return Guard::Failed;
        }
    }
    error = EEXIST;
    return Guard::Failed;
}
} // namespace

void releaseProgressLock()
{
    if (lockFile.empty())
        return;
    const Seen seen = readLock(lockFile);
    if (seen.kind == Seen::Read && seen.text == ownIdentity())
        progressLockSeam.unlink(lockFile.c_str());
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
