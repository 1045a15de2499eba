// The files around "puzzles.dat", as a hostile tester leaves them: a progress
// file that is there but cannot be read, strays of every kind where a save
// puts its new file, and a progress file that is a link. Each case runs the
// collection's real load and save on a real folder, plays a solve, and then
// looks at every entry of every folder involved, byte for byte. Anything that
// could block has a time limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "collection/default_puzzles.h"
#include "collection/puzzle_file.h"
#include "deadline.h"
#include "puzzle_file_fixture.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder removed with everything in it, whatever that is.
struct Folder {
    ScratchDir scratch;
    std::string path = scratch.path;
    ~Folder()
    {
        std::error_code ignored;
        for (const auto& e : fs::directory_iterator(path, ignored))
            fs::remove_all(e.path(), ignored);
    }
    std::string at(const std::string& name) const { return path + "/" + name; }
};

std::string fingerprint(const Bytes& bytes)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char b : bytes)
        h = (h ^ b) * 1099511628211ull;
    std::ostringstream out;
    out << bytes.size() << " bytes #" << std::hex << h;
    return out.str();
}

// A file's bytes whatever its mode: an ordinary user cannot read a file of mode
// 000, which is given read permission for the moment it is read.
Bytes readWhateverTheMode(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || (info.st_mode & S_IRUSR))
        return readBytes(path);
    chmod(path.c_str(), info.st_mode | S_IRUSR);
    Bytes bytes = readBytes(path);
    chmod(path.c_str(), info.st_mode & 07777);
    return bytes;
}

// Every entry of a folder, without following anything: a file's size and a
// fingerprint of its bytes, a link's text, a FIFO, a folder's own entries.
std::map<std::string, std::string> contents(const std::string& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const fs::file_status st = e.symlink_status();
        std::string what;
        if (fs::is_symlink(st)) {
            what = "link to " + fs::read_symlink(e.path()).string();
        } else if (fs::is_regular_file(st)) {
            what = "file of " + fingerprint(readWhateverTheMode(e.path().string()));
        } else if (fs::is_fifo(st)) {
            what = "fifo";
        } else if (fs::is_directory(st)) {
            what = "folder {";
            for (const auto& [name, inside] : contents(e.path().string()))
                what += " " + name + ": " + inside + ";";
            what += " }";
        } else {
            what = "something else";
        }
        out[e.path().filename().string()] = what;
    }
    return out;
}

const Bytes builtIn(defaultPuzzleFile, defaultPuzzleFile + puzzleFileSize);

// What the play screen writes when puzzle 1 is solved in 9 steps.
void solveFirstPuzzle(PuzzleCollection& collection)
{
    PuzzleRecord& r = collection.records[0];
    r.solved = 1;
    r.score = 9;
    r.record = 9;
}

// Calls the seam makes fail, as a card or a user without rights would.
struct Refusals {
    bool refuseReadOpen = false; // opening puzzles.dat for reading: EACCES
    int readErrorAfter = -1;     // reads that go through before EIO; -1: none
};
Refusals refusals;

int refusingOpen(const char* path, int flags, mode_t mode)
{
    const std::string name = fs::path(path).filename().string();
    if (refusals.refuseReadOpen && name == "puzzles.dat" && (flags & O_ACCMODE) == O_RDONLY) {
        errno = EACCES;
        return -1;
    }
    return open(path, flags, mode);
}

ssize_t failingRead(int fd, void* bytes, size_t size)
{
    if (refusals.readErrorAfter == 0) {
        errno = EIO;
        return -1;
    }
    if (refusals.readErrorAfter > 0) {
        refusals.readErrorAfter -= 1;
        size = size < 4096 ? size : 4096;
    }
    return read(fd, bytes, size);
}

struct SeamInPlace {
    PuzzleFileSeam real = puzzleFileSeam;
    explicit SeamInPlace(const Refusals& r)
    {
        refusals = r;
        puzzleFileSeam.open = refusingOpen;
        puzzleFileSeam.read = failingRead;
    }
    ~SeamInPlace() { puzzleFileSeam = real; }
};

struct UnreadableCase {
    const char* name;
    void (*prepare)(const Folder& dir); // leaves "puzzles.dat" in that state
    Refusals refusals;                  // what the system refuses besides
    const char* why;                    // the reason the one line gives (the C library's words for an errno)
    bool readableLater;                 // with the refusals gone, the file reads whole
};

const UnreadableCase unreadableCases[] = {
    // Root reads a file of mode 000 all the same; the seam refuses as the
    // system refuses every other user.
    {"no read permission",
     [](const Folder& d) { writeBytes(d.at("puzzles.dat"), noiseFile(31)); chmod(d.at("puzzles.dat").c_str(), 0); },
     {geteuid() == 0, -1}, std::strerror(EACCES), true},
    {"a read error part-way",
     [](const Folder& d) { writeBytes(d.at("puzzles.dat"), noiseFile(32)); }, {false, 2}, std::strerror(EIO), true},
    {"a FIFO", [](const Folder& d) { mkfifo(d.at("puzzles.dat").c_str(), 0644); }, {}, "not a regular file", false},
    {"a link to a device", [](const Folder& d) { EXPECT_EQ(symlink("/dev/zero", d.at("puzzles.dat").c_str()), 0); }, {},
     "not a regular file", false},
    {"a folder with a file in it",
     [](const Folder& d) {
         mkdir(d.at("puzzles.dat").c_str(), 0755);
         writeBytes(d.at("puzzles.dat/inside"), noiseFile(33));
     },
     {}, "not a regular file", false},
    {"a link to itself", [](const Folder& d) { EXPECT_EQ(symlink("puzzles.dat", d.at("puzzles.dat").c_str()), 0); }, {},
     std::strerror(ELOOP), false},
};

} // namespace

TEST(ProgressFolder, AFileThatCannotBeReadWholeIsNamedPlayedAroundAndNeverSavedOver)
{
    for (const UnreadableCase& c : unreadableCases) {
        SCOPED_TRACE(c.name);
        const Deadline deadline(20);
        Folder dir;
        c.prepare(dir);
        const std::map<std::string, std::string> before = contents(dir.path);
        const Bytes onCard = c.readableLater ? readWhateverTheMode(dir.at("puzzles.dat")) : Bytes();
        {
            SeamInPlace seam(c.refusals);
            ::testing::internal::CaptureStderr();
            const auto loaded = loadCollection(dir.at("puzzles.dat"));
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(said, "delvaron: cannot read " + dir.at("puzzles.dat") + ": " + c.why
                                + "; playing the built-in puzzles, nothing will be saved\n");
            EXPECT_TRUE(bytesOf(loaded->collection) == builtIn) << "not a record of what little was read";

            // Two solves: neither may save anything over the player's file,
            // and each refusal is told.
            ::testing::internal::CaptureStderr();
            solveFirstPuzzle(loaded->collection);
            saveCollection(loaded->collection);
            loaded->collection.records[1].solved = 1;
            saveCollection(loaded->collection);
            const std::string refusal =
                "delvaron: cannot save " + dir.at("puzzles.dat") + ": it could not be read at the start, and is left as it is\n";
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), refusal + refusal);
            EXPECT_TRUE(loaded->collection.lastSaveFailed);
        }
        EXPECT_EQ(contents(dir.path), before);

        // The next start tries the file again.
        if (c.readableLater) {
            chmod(dir.at("puzzles.dat").c_str(), 0644);
            EXPECT_TRUE(bytesOf(loadCollection(dir.at("puzzles.dat"))->collection) == onCard);
        }
    }
}

namespace {

struct StrayCase {
    const char* name;
    // Leaves the stray "puzzles.dat.new" beside a whole "puzzles.dat"; `outside`
    // is a folder of the player's elsewhere.
    void (*prepare)(const Folder& dir, const Folder& outside);
    bool removed; // a leftover of our own, which the save cleans up
};

const StrayCase strayCases[] = {
    {"a link to a file of the player's elsewhere",
     [](const Folder& d, const Folder& o) {
         writeBytes(o.at("notes.txt"), Bytes(5000, 'n'));
         EXPECT_EQ(symlink(o.at("notes.txt").c_str(), d.at("puzzles.dat.new").c_str()), 0);
     },
     false},
    {"a second name of puzzles.dat",
     [](const Folder& d, const Folder&) { EXPECT_EQ(link(d.at("puzzles.dat").c_str(), d.at("puzzles.dat.new").c_str()), 0); }, false},
    {"a FIFO", [](const Folder& d, const Folder&) { mkfifo(d.at("puzzles.dat.new").c_str(), 0644); }, false},
    {"a folder with a file in it",
     [](const Folder& d, const Folder&) {
         mkdir(d.at("puzzles.dat.new").c_str(), 0755);
         writeBytes(d.at("puzzles.dat.new/inside"), Bytes(10, 'i'));
     },
     false},
    {"a link to nothing",
     [](const Folder& d, const Folder& o) { EXPECT_EQ(symlink(o.at("absent").c_str(), d.at("puzzles.dat.new").c_str()), 0); }, false},
    {"the leftover of a save cut short",
     [](const Folder& d, const Folder&) { writeBytes(d.at("puzzles.dat.new"), Bytes(1084 * 3 + 17, 0xEE)); }, true},
};

} // namespace

TEST(ProgressFolder, AStrayNewFileNeitherBlocksNorRedirectsTheSave)
{
    for (const StrayCase& c : strayCases) {
        SCOPED_TRACE(c.name);
        const Deadline deadline(20);
        Folder dir, outside;
        const Bytes old = noiseFile(41);
        writeBytes(dir.at("puzzles.dat"), old);
        c.prepare(dir, outside);
        std::map<std::string, std::string> expected = contents(dir.path);
        const std::map<std::string, std::string> outsideBefore = contents(outside.path);

        const auto loaded = loadCollection(dir.at("puzzles.dat"));
        EXPECT_TRUE(bytesOf(loaded->collection) == old) << "the start reads only puzzles.dat";
        solveFirstPuzzle(loaded->collection);
        saveCollection(loaded->collection);

        const Bytes saved = bytesOf(loaded->collection);
        EXPECT_TRUE(readBytes(dir.at("puzzles.dat")) == saved);
        expected["puzzles.dat"] = "file of " + fingerprint(saved);
        if (c.removed)
            expected.erase("puzzles.dat.new");
        // A second name of the old file keeps the old bytes: the save wrote
        // none of its own through it.
        EXPECT_EQ(contents(dir.path), expected);
        EXPECT_EQ(contents(outside.path), outsideBefore);
    }
}

// A process that has come and gone: its number names nothing that runs.
pid_t endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

TEST(ProgressFolder, ALeftoverUnderAnotherOfOurNamesIsRemovedByTheNextSave)
{
    Folder dir;
    writeBytes(dir.at("puzzles.dat"), noiseFile(42));
    writeBytes(dir.at("puzzles.dat.new-" + std::to_string(endedProcess()) + "-0"), Bytes(700, 0xEE));
    writeBytes(dir.at("puzzles.dat.newer"), Bytes(10, 'p')); // the player's, whatever it is
    const auto loaded = loadCollection(dir.at("puzzles.dat"));
    solveFirstPuzzle(loaded->collection);
    saveCollection(loaded->collection);
    const std::map<std::string, std::string> expected = {
        {"puzzles.dat", "file of " + fingerprint(bytesOf(loaded->collection))},
        {"puzzles.dat.newer", "file of " + fingerprint(Bytes(10, 'p'))},
    };
    EXPECT_EQ(contents(dir.path), expected);
}

namespace {

struct LinkCase {
    const char* name;
    // Makes "puzzles.dat" in `dir` a link; returns the file it leads to.
    std::string (*prepare)(const Folder& dir, const Folder& outside);
    bool targetThere; // the file it leads to exists before the first save
};

const LinkCase linkCases[] = {
    {"a relative link into a folder of its own",
     [](const Folder& d, const Folder&) {
         mkdir(d.at("saves").c_str(), 0755);
         writeBytes(d.at("saves/progress.dat"), noiseFile(51));
         EXPECT_EQ(symlink("saves/progress.dat", d.at("puzzles.dat").c_str()), 0);
         return d.at("saves/progress.dat");
     },
     true},
    {"a link to another folder",
     [](const Folder& d, const Folder& o) {
         writeBytes(o.at("progress.dat"), noiseFile(52));
         EXPECT_EQ(symlink(o.at("progress.dat").c_str(), d.at("puzzles.dat").c_str()), 0);
         return o.at("progress.dat");
     },
     true},
    {"a chain of two links",
     [](const Folder& d, const Folder& o) {
         writeBytes(o.at("progress.dat"), noiseFile(53));
         EXPECT_EQ(symlink("progress.dat", o.at("current").c_str()), 0);
         EXPECT_EQ(symlink(o.at("current").c_str(), d.at("puzzles.dat").c_str()), 0);
         return o.at("progress.dat");
     },
     true},
    {"a link to a file not made yet",
     [](const Folder& d, const Folder& o) {
         EXPECT_EQ(symlink(o.at("progress.dat").c_str(), d.at("puzzles.dat").c_str()), 0);
         return o.at("progress.dat");
     },
     false},
};

} // namespace

TEST(ProgressFolder, ALinkedProgressFileIsSavedWhereItLeadsAndTheLinkStays)
{
    for (const LinkCase& c : linkCases) {
        SCOPED_TRACE(c.name);
        const Deadline deadline(20);
        Folder dir, outside;
        const std::string target = c.prepare(dir, outside);
        const Bytes old = c.targetThere ? readBytes(target) : builtIn;
        std::map<std::string, std::string> expectedHere = contents(dir.path);
        std::map<std::string, std::string> expectedOutside = contents(outside.path);

        const auto loaded = loadCollection(dir.at("puzzles.dat"));
        EXPECT_TRUE(bytesOf(loaded->collection) == old);
        solveFirstPuzzle(loaded->collection);
        saveCollection(loaded->collection);

        const Bytes saved = bytesOf(loaded->collection);
        EXPECT_TRUE(readBytes(target) == saved);
        const std::string file = "file of " + fingerprint(saved);
        const fs::path t(target);
        if (t.parent_path() == fs::path(outside.path))
            expectedOutside[t.filename().string()] = file;
        else
            expectedHere["saves"] = "folder { progress.dat: " + file + "; }";
        EXPECT_EQ(contents(dir.path), expectedHere);
        EXPECT_EQ(contents(outside.path), expectedOutside);
        EXPECT_EQ(puzzleFileFolder(dir.at("puzzles.dat").c_str()), t.parent_path().string());
    }
}

namespace {

struct KeptCase {
    const char* name;
    mode_t mode;
    uid_t owner; // -1: the tester's own
    gid_t group;
};

// Root may give a file away, so it stages strangers' files too.
const KeptCase keptCases[] = {
    {"the player's alone", 0600, static_cast<uid_t>(-1), static_cast<gid_t>(-1)},
    {"read-only for everyone", 0444, static_cast<uid_t>(-1), static_cast<gid_t>(-1)},
    {"shared with a group", 0660, static_cast<uid_t>(-1), 4321},
    {"another user's, open to all", 0666, 1234, 4321},
};

} // namespace

TEST(ProgressFolder, TheNewFileTakesTheOldOnesModeOwnerAndGroup)
{
    for (const KeptCase& c : keptCases) {
        SCOPED_TRACE(c.name);
        if ((c.owner != static_cast<uid_t>(-1) || c.group != static_cast<gid_t>(-1)) && geteuid() != 0)
            continue; // only root can stage a file of another owner or group
        Folder dir;
        writeBytes(dir.at("puzzles.dat"), noiseFile(61));
        ASSERT_EQ(chown(dir.at("puzzles.dat").c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(dir.at("puzzles.dat").c_str(), c.mode), 0);
        struct stat before;
        ASSERT_EQ(stat(dir.at("puzzles.dat").c_str(), &before), 0);

        const auto loaded = loadCollection(dir.at("puzzles.dat"));
        solveFirstPuzzle(loaded->collection);
        saveCollection(loaded->collection);

        struct stat after;
        ASSERT_EQ(stat(dir.at("puzzles.dat").c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino) << "saved as a new file";
        EXPECT_TRUE(readBytes(dir.at("puzzles.dat")) == bytesOf(loaded->collection));
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
    }
}

namespace {

struct LongCase {
    const char* name;
    off_t size;   // of the file: its 200 records, then this much more in all
    bool sparse;  // the rest a hole, as a disk image leaves it
};

const LongCase longCases[] = {
    {"one byte more", static_cast<off_t>(puzzleFileSize) + 1, false},
    {"10 MB", 10 * 1024 * 1024, false},
    {"a sparse 2 GB file", 2048LL * 1024 * 1024, true},
};

} // namespace

// What lies past the records is not the game's: it is neither cut off nor
// copied, the save is refused and told, and once the player has cut the file
// to its size the next save writes every solve.
TEST(ProgressFolder, AFileLongerThanTheRecordsIsNeverCutAndTheRefusalIsTold)
{
    for (const LongCase& c : longCases) {
        SCOPED_TRACE(c.name);
        const Deadline deadline(20);
        Folder dir;
        const std::string path = dir.at("puzzles.dat");
        const Bytes records = noiseFile(71);
        {
            Bytes head = records;
            if (!c.sparse)
                head.resize(static_cast<size_t>(c.size), 0x7E);
            writeBytes(path, head);
            ASSERT_EQ(truncate(path.c_str(), c.size), 0);
        }
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        const auto loaded = loadCollection(path);
        EXPECT_TRUE(bytesOf(loaded->collection) == records);
        solveFirstPuzzle(loaded->collection);

        ::testing::internal::CaptureStderr();
        saveCollection(loaded->collection);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "delvaron: cannot save " + path + ": it is " + std::to_string(static_cast<long long>(c.size))
                      + " bytes long, not 216800; it is left as it is, so that nothing past the puzzles is lost\n");
        EXPECT_TRUE(loaded->collection.lastSaveFailed);
        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(dir.scratch.entries(), std::vector<std::string>{"puzzles.dat"});

        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(puzzleFileSize)), 0);
        saveCollection(loaded->collection);
        EXPECT_FALSE(loaded->collection.lastSaveFailed);
        EXPECT_TRUE(readBytes(path) == bytesOf(loaded->collection));
    }
}

namespace {

// A second game in the middle of its save: its flush waits until the test
// lets it go, with its new file written and not yet renamed.
int letGo[2];
int saving[2];

int heldFsync(int fd)
{
    static bool held = false; // the new file's flush, not the folder's after the rename
    if (!held) {
        held = true;
        (void)!write(saving[1], "s", 1);
        char go;
        (void)!read(letGo[0], &go, 1);
    }
    return fsync(fd);
}

struct LiveCase {
    const char* name;
    bool strayFirst; // a FIFO holds "puzzles.dat.new": the other game takes a name with its number
    bool saving;     // the other process is a game saving; otherwise it only lives
};

const LiveCase liveCases[] = {
    {"a save under the usual name", false, true},
    {"a save under a name with its number", true, true},
    {"a file named with the number of a process that runs", true, false},
};

} // namespace

TEST(ProgressFolder, ANewFileThatAnotherLiveGameIsWritingIsLeftAlone)
{
    for (const LiveCase& c : liveCases) {
        SCOPED_TRACE(c.name);
        const Deadline deadline(20);
        Folder dir;
        writeBytes(dir.at("puzzles.dat"), noiseFile(81));
        if (c.strayFirst)
            mkfifo(dir.at("puzzles.dat.new").c_str(), 0644);
        const Bytes theirs = noiseFile(82);
        ASSERT_EQ(pipe(letGo), 0);
        ASSERT_EQ(pipe(saving), 0);
        const pid_t other = fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            alarm(20);
            if (!c.saving) {
                writeBytes(dir.at("puzzles.dat.new-" + std::to_string(getpid()) + "-0"), theirs);
                (void)!write(saving[1], "s", 1);
                char go;
                _exit(read(letGo[0], &go, 1) == 1 ? 0 : 1);
            }
            puzzleFileSeam.fsync = heldFsync;
            const bool saved = writePuzzleFile(dir.at("puzzles.dat").c_str(),
                                               reinterpret_cast<const PuzzleRecord*>(theirs.data()));
            _exit(saved ? 0 : 1);
        }
        char ready;
        ASSERT_EQ(read(saving[0], &ready, 1), 1);
        const std::string theirName = c.strayFirst ? "puzzles.dat.new-" + std::to_string(other) + "-0"
                                                   : "puzzles.dat.new";
        ASSERT_TRUE(fileExists(dir.at(theirName)));

        // This game saves meanwhile: under a name of its own, leaving theirs be.
        const auto loaded = loadCollection(dir.at("puzzles.dat"));
        solveFirstPuzzle(loaded->collection);
        saveCollection(loaded->collection);
        EXPECT_FALSE(loaded->collection.lastSaveFailed);
        EXPECT_TRUE(readBytes(dir.at("puzzles.dat")) == bytesOf(loaded->collection));
        EXPECT_TRUE(readBytes(dir.at(theirName)) == theirs) << "the other game's new file was touched";

        (void)!write(letGo[1], "g", 1);
        int status = 0;
        ASSERT_EQ(waitpid(other, &status, 0), other);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other game's save failed";
        for (int fd : {letGo[0], letGo[1], saving[0], saving[1]})
            close(fd);
        // Their save, finished, is the file now; a stray of a process gone goes with the next save.
        if (c.saving) {
            EXPECT_TRUE(readBytes(dir.at("puzzles.dat")) == theirs);
        }
        saveCollection(loaded->collection);
        std::vector<std::string> left = dir.scratch.entries();
        left.erase(std::remove(left.begin(), left.end(), "puzzles.dat.new"), left.end());
        EXPECT_EQ(left, std::vector<std::string>{"puzzles.dat"});
    }
}
