// A save that fails anywhere costs nothing: "puzzles.dat" stays as it was (or,
// when only the flush after the rename fails, is already the new file), no
// half-written file is left beside it, and the game goes on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>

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
    {"flushing the new file", Fsync, 1, EIO, 0, false},
    {"closing the new file", Close, 1, EIO, 0, false},
    {"the rename", Rename, 1, EIO, 0, false},
    {"opening the directory", Open, 2, EMFILE, 0, true},
    {"flushing the directory", Fsync, 2, EIO, 0, true},
    {"closing the directory", Close, 2, EIO, 0, true},
};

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
        {
            FakeCalls fakes(&fault);
            saveCollection(scene.loaded->collection);
            EXPECT_TRUE(injector.fired) << "the save never made that call";
        }
        const Bytes now = readBytes(scene.path);
        EXPECT_TRUE(now == (fault.newInPlace ? scene.fresh : scene.old))
            << (now == scene.fresh ? "the new bytes" : now == scene.old ? "the old bytes" : "neither old nor new");
        EXPECT_EQ(scene.dir.entries(), std::vector<std::string>{"puzzles.dat"});
        EXPECT_EQ(openDescriptors(), descriptors);
        EXPECT_TRUE(bytesOf(scene.loaded->collection) == scene.fresh) << "the records in memory stay as played";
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
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the save did not return";
        if (WEXITSTATUS(status) == 77) {
            ADD_FAILURE() << "could not stage the failure on this machine";
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(readBytes(scene.path) == scene.old);
        EXPECT_EQ(scene.dir.entries(), std::vector<std::string>{"puzzles.dat"});
    }
}
