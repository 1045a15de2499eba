// A save that fails anywhere costs nothing: "puzzles.dat" stays as it was (or,
// when only the flush after the rename fails, is already the new file), no
// half-written file is left beside it, and the game goes on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "child_report.h"
#include "collection/puzzle_file.h"
#include "shell/system.h"
#include "puzzle_file_fixture.h"

namespace {

enum Call { Open, Write, Fsync, Close, Rename, callKinds };

constexpr int shortWrite = -1;

struct Fault {
    const char* name;
    Call call;
    int nth;         // which call of that kind fails, counted from 1
    int error;       // the errno it fails with, or shortWrite: half the bytes go through
    int laterError;  // the errno of every later call of that kind; 0: they go through
    bool newInPlace; // the save still succeeds, or fails only after the rename
};

const Fault faults[] = {
    {"creating the new file", Open, 1, EACCES, 0, false},
    {"the first write", Write, 1, EIO, 0, false},
    {"a short write, then the card is full", Write, 1, shortWrite, ENOSPC, false},
    {"a short write alone is carried on", Write, 1, shortWrite, 0, true},
    {"an interrupted write is retried", Write, 1, EINTR, 0, true},
    {"a write interrupted every time fails in the end", Write, 1, EINTR, EINTR, false},
    {"flushing the new file", Fsync, 1, EIO, 0, false},
    {"an interrupted flush is retried", Fsync, 1, EINTR, 0, true},
    {"a flush interrupted every time fails in the end", Fsync, 1, EINTR, EINTR, false},
    {"closing the new file", Close, 1, EIO, 0, false},
    {"an interrupted close has closed the file", Close, 1, EINTR, 0, true},
    {"the rename", Rename, 1, EIO, 0, false},
    {"an interrupted rename is retried", Rename, 1, EINTR, 0, true},
    {"a rename interrupted every time fails in the end", Rename, 1, EINTR, EINTR, false},
    {"opening the directory", Open, 2, EMFILE, 0, true},
    {"flushing the directory", Fsync, 2, EIO, 0, true},
    {"an interrupted flush of the directory is retried", Fsync, 2, EINTR, 0, true},
    {"a flush of the directory interrupted every time gives up", Fsync, 2, EINTR, EINTR, true},
    {"closing the directory", Close, 2, EIO, 0, true},
};

// What the one line names as the reason of a failed save.
std::string reasonOf(const Fault& fault)
{
    return std::strerror(fault.error == shortWrite ? fault.laterError : fault.error);
}

// The calls the save made, and the one fault it meets.
struct Injector {
    const Fault* fault = nullptr;
    int calls[callKinds] = {};
    bool fired = false;
    std::vector<std::string> trace;
};
Injector injector;

// The errno this call fails with, shortWrite, or 0 to let it through.
int injected(Call call, const std::string& what)
{
    if (injector.trace.empty() || injector.trace.back() != what || call != Write)
        injector.trace.push_back(what);
    const int n = ++injector.calls[call];
    const Fault* f = injector.fault;
    if (!f || f->call != call || n < f->nth)
        return 0;
    if (n == f->nth) {
        injector.fired = true;
        return f->error;
    }
    return f->laterError;
}

std::string base(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

int fakeOpen(const char* path, int flags, mode_t mode)
{
    const int e = injected(Open, "open " + base(path));
    if (e) {
        errno = e;
        return -1;
    }
    return open(path, flags, mode);
}

ssize_t fakeWrite(int fd, const void* bytes, size_t size)
{
    const int e = injected(Write, "write");
    if (e == shortWrite)
        return write(fd, bytes, size / 2);
    if (e) {
        errno = e;
        return -1;
    }
    return write(fd, bytes, size);
}

int fakeFsync(int fd)
{
    const int e = injected(Fsync, "fsync");
    if (e) {
        errno = e;
        return -1;
    }
    return fsync(fd);
}

int fakeClose(int fd)
{
    const int e = injected(Close, "close");
    const int result = close(fd); // Linux lets go of the descriptor even when close fails
    if (e) {
        errno = e;
        return -1;
    }
    return result;
}

int fakeRename(const char* from, const char* to)
{
    const int e = injected(Rename, "rename " + base(from) + " " + base(to));
    if (e) {
        errno = e;
        return -1;
    }
    return std::rename(from, to);
}

// Puts the fakes in for one save and the real calls back afterwards.
struct FakeCalls {
    PuzzleFileSeam real = puzzleFileSeam;
    explicit FakeCalls(const Fault* fault)
    {
        injector = Injector();
        injector.fault = fault;
        puzzleFileSeam = {fakeOpen, read, fakeWrite, fakeFsync, fakeClose, fakeRename};
    }
    ~FakeCalls() { puzzleFileSeam = real; }
};

int openDescriptors()
{
    return static_cast<int>(directoryNames("/proc/self/fd").size());
}

// A collection read from a file of `old` bytes, then changed everywhere, so
// that any mix of old and new in the file shows.
struct SaveScene {
    ScratchDir dir;
    std::string path = dir.file("puzzles.dat");
    Bytes old = noiseFile(17);
    std::unique_ptr<LoadedCollection> loaded;
    Bytes fresh;

    SaveScene()
    {
        writeBytes(path, old);
        loaded = loadCollection(path);
        unsigned char* bytes = reinterpret_cast<unsigned char*>(loaded->collection.records);
        for (size_t i = 0; i < puzzleFileSize; ++i)
            bytes[i] = static_cast<unsigned char>(~bytes[i]);
        fresh = bytesOf(loaded->collection);
    }
};

} // namespace

TEST(SaveFaults, AFailingCallLeavesTheOldFileOrTheWholeNewOneAndNothingBeside)
{
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        SaveScene scene;
        const int descriptors = openDescriptors();
        PuzzleCollection& collection = scene.loaded->collection;
        ::testing::internal::CaptureStderr();
        {
            FakeCalls fakes(&fault);
            saveCollection(collection);
            EXPECT_TRUE(injector.fired) << "the save never made that call";
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        const Bytes now = readBytes(scene.path);
        EXPECT_TRUE(now == (fault.newInPlace ? scene.fresh : scene.old))
            << (now == scene.fresh ? "the new bytes" : now == scene.old ? "the old bytes" : "neither old nor new");
        EXPECT_EQ(scene.dir.entries(), std::vector<std::string>{"puzzles.dat"});
        EXPECT_EQ(openDescriptors(), descriptors);
        EXPECT_TRUE(bytesOf(collection) == scene.fresh) << "the records in memory stay as played";

        // A failure is told, in one line and in the menu; a save that holds is not.
        EXPECT_EQ(said, fault.newInPlace ? "" : "delvaron: cannot save " + scene.path + ": " + reasonOf(fault) + "\n");
        EXPECT_EQ(collection.lastSaveFailed, !fault.newInPlace);

        // The next save that holds writes every solve and takes the notice away.
        ::testing::internal::CaptureStderr();
        saveCollection(collection);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(readBytes(scene.path) == scene.fresh);
        EXPECT_FALSE(collection.lastSaveFailed);
        EXPECT_EQ(scene.dir.entries(), std::vector<std::string>{"puzzles.dat"});
    }
}

TEST(SaveFaults, TheNewFileReachesStorageBeforeTheRenameAndTheDirectoryAfter)
{
    SaveScene scene;
    FakeCalls fakes(nullptr);
    saveCollection(scene.loaded->collection);
    const std::vector<std::string> expected = {
        "open puzzles.dat.new", "write", "fsync", "close",
        "rename puzzles.dat.new puzzles.dat",
        "open " + base(scene.dir.path.c_str()), "fsync", "close",
    };
    EXPECT_EQ(injector.trace, expected);
}

namespace {

// Failures made by the system itself, each in a child process so that its
// identity and limits stay there.
struct RealFailure {
    const char* name;
    void (*prepare)(const ScratchDir& dir); // in the test process
    bool (*inChild)();                      // false: this machine cannot stage it
};

const RealFailure realFailures[] = {
    {"a read-only directory",
     [](const ScratchDir& dir) { chmod(dir.path.c_str(), 0555); },
     [] {
         // Root writes anywhere; as an ordinary user the directory holds.
         return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
     }},
    {"a full card (file size limit)",
     [](const ScratchDir&) {},
     [] {
         // The game's own start-up decides what the limit's signal does.
         initSystem();
         const rlimit limit = {100000, 100000};
         return setrlimit(RLIMIT_FSIZE, &limit) == 0;
     }},
};

} // namespace

TEST(SaveFaults, RealFailuresOfTheFileSystemLeaveTheOldFile)
{
    for (const RealFailure& failure : realFailures) {
        SCOPED_TRACE(failure.name);
        SaveScene scene;
        failure.prepare(scene.dir);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(20); // a save that hangs dies of the alarm and fails the test
            if (!failure.inChild())
                _exit(77);
            saveCollection(scene.loaded->collection);
            _exit(scene.loaded->collection.lastSaveFailed ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the save did not return";
        if (WEXITSTATUS(status) == 77) {
            ADD_FAILURE() << "could not stage the failure on this machine";
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the failure was not told";
        EXPECT_TRUE(readBytes(scene.path) == scene.old);
        EXPECT_EQ(scene.dir.entries(), std::vector<std::string>{"puzzles.dat"});
    }
}

namespace {

// A file system of its own, small enough to fill or to make read-only, in a
// mount namespace of a child so that nothing outlives the test. Returns what
// went wrong, "" when all held, or "skip: …" when this machine cannot mount.
struct SmallCard {
    const char* name;
    const char* reason;     // what the one line says
    unsigned long spoil;    // remounted with these flags and options, the save fails
    const char* spoilWith;
    const char* mendWith;   // remounted writable with these, it holds again
};

// 320 KB hold the old file but not a second one beside it.
const SmallCard smallCards[] = {
    {"a full card", "No space left on device", 0, "size=320k", "size=2m"},
    {"a card remounted read-only", "Read-only file system", MS_RDONLY, nullptr, nullptr},
};

std::string onSmallCard(const SmallCard& card, const std::string& dir)
{
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("delvaron-card", dir.c_str(), "tmpfs", 0, "size=2m") != 0)
        return std::string("skip: cannot mount a file system here: ") + std::strerror(errno);
    const std::string path = dir + "/puzzles.dat";
    const Bytes old = noiseFile(23);
    writeBytes(path, old);
    const auto loaded = loadCollection(path);
    PuzzleCollection& collection = loaded->collection;
    collection.records[0].solved = 1;
    collection.records[0].score = collection.records[0].record = 7;
    collection.records[1].solved = 1;
    const Bytes played = bytesOf(collection);
    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | card.spoil, card.spoilWith) != 0)
        return std::string("cannot spoil the card: ") + std::strerror(errno);

    ::testing::internal::CaptureStderr();
    saveCollection(collection);
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (said != "delvaron: cannot save " + path + ": " + card.reason + "\n")
        return "the line was: " + said;
    if (!collection.lastSaveFailed)
        return "the menu was not told";
    if (readBytes(path) != old || directoryNames(dir) != std::vector<std::string>{"puzzles.dat"})
        return "the old file did not stay alone";

    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT, card.mendWith) != 0)
        return std::string("cannot mend the card: ") + std::strerror(errno);
    saveCollection(collection);
    if (collection.lastSaveFailed || readBytes(path) != played)
        return "the next save did not write every solve";
    return "";
}

} // namespace

TEST(SaveFaults, ASmallRealFileSystemFullOrReadOnlyIsToldAndTheNextSaveWritesEverySolve)
{
    for (const SmallCard& card : smallCards) {
        SCOPED_TRACE(card.name);
        ScratchDir dir;
        const ChildReport child = reportFromChild([&](int fd) {
            alarm(20);
            const std::string message = onSmallCard(card, dir.path);
            (void)!write(fd, message.data(), message.size());
            return 0;
        });
        ASSERT_EQ(child.status, 0) << "the child did not finish";
        const std::string& message = child.written;
        if (message.rfind("skip:", 0) == 0)
            GTEST_SKIP() << message;
        EXPECT_EQ(message, "");
    }
}
