// The progress file as a player's card may hold it after a mishap or a hand
// edit: gone, empty, cut short, noise, too long; or something that is no file
// to read: a folder, a FIFO, a link to a device. The whole visit still plays,
// and "puzzles.dat" is left either as it was or as one whole file of 216800
// bytes. Only what is not a file to read is reported, in one line, and left
// exactly as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "game_folder.h"
#include "run_game.h"

namespace fs = std::filesystem;

namespace {

// Runs the game once per damaged or odd "puzzles.dat" and checks its exit, its error output and
// what is left on disk. Each case is a row in the table at the end; the test body builds that
// state in a fresh game folder, replays one fixed script there, then compares the folder with what
// it put in. The state must be in place before the run, as the later checks rely on the bytes kept
// from the setup.
constexpr size_t fileSize = 216800;

// DOWN stays held when B joins it in the next command, while the releases elsewhere separate one
// press from the next.
const char* playScript = R"(release 10
hold START
release 2
hold B
release 3
hold B
release 2
hold RIGHT
release 6
hold B
release 300
hold DOWN
hold DOWN B
release 3
hold X
)";

// Repeatable noise: a 32-bit linear congruential generator that wraps on overflow and gives its
// top byte at each step. With size 1 and seed 2 the state becomes 1017233273, so the single byte
// is 60.
std::string pattern(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(seed >> 24);
    }
    return bytes;
}

struct ProgressCase {
    const char* name;
    // The order matters: the test takes Folder and everything after it as not readable.
    enum { Missing, Bytes, Folder, Fifo, DeviceLink } kind;
    // Used for Bytes alone; the other kinds pass 0.
    size_t size;
};

class DamagedProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(DamagedProgress, TheVisitPlaysAndTheFileStaysWhole)
{
    const ProgressCase c = GetParam();
    const GameFolder folder;
    const std::string& dir = folder.dir;
    const std::string file = dir + "/puzzles.dat";
    // The name must be free first, since making a folder, FIFO or link fails where a file already
    // exists.
    fs::remove(file);
    std::string before;
    if (c.kind == ProgressCase::Bytes) {
        before = pattern(c.size, static_cast<uint32_t>(c.size) + 1);
        writeWhole(file, before);
    } else if (c.kind == ProgressCase::Folder) {
        fs::create_directory(file);
    } else if (c.kind == ProgressCase::Fifo) {
        ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    } else if (c.kind == ProgressCase::DeviceLink) {
        fs::create_symlink("/dev/zero", file);
    }
    const bool unreadable = c.kind >= ProgressCase::Folder;
    writeWhole(dir + "/visit.txt", playScript);

    const GameRun run = runIn(dir, {DELVARON_REPLAY, "-s", "3", "visit.txt"}, 120);
    EXPECT_TRUE(run.exited && run.status == 0) << describe(run);
    if (unreadable) {
        // Compared whole, so a second line or a missing newline fails too.
        EXPECT_EQ(run.err, "delvaron: cannot read puzzles.dat: not a regular file;"
                           " playing the built-in puzzles, nothing will be saved\n") << describe(run);
    } else {
        EXPECT_TRUE(run.err.empty()) << describe(run);
    }

    // Looks at the entry itself without following a link; otherwise the link would show up as the
    // device behind it.
    const fs::file_status now = fs::symlink_status(file);
    if (c.kind == ProgressCase::Folder) {
        EXPECT_TRUE(fs::is_directory(now));
        EXPECT_TRUE(fs::is_empty(file));
    } else if (c.kind == ProgressCase::Fifo) {
        EXPECT_TRUE(fs::is_fifo(now));
    } else if (c.kind == ProgressCase::DeviceLink) {
        EXPECT_TRUE(fs::is_symlink(now) && fs::read_symlink(file) == "/dev/zero");
    } else if (fs::exists(file)) {
        const std::string after = readWhole(file);
        // A file of 542 bytes passes only if unchanged, byte for byte; a rewritten one is judged
        // by its length.
        EXPECT_TRUE(after == before || after.size() == fileSize) << "puzzles.dat is " << after.size() << " bytes";
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The trailing dot spares "puzzles.dat" itself and catches leftovers with a suffix added.
        EXPECT_EQ(name.find("puzzles.dat."), std::string::npos) << name << " was left behind";
    }
}

// The sizes follow from records of 1084 bytes, 200 to a full file: 542 is half of one, and 69 *
// 1084 + 500 = 75296 ends 500 bytes into the 70th.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedProgress,
                         ::testing::Values(ProgressCase{"Missing", ProgressCase::Missing, 0},
                                           ProgressCase{"Empty", ProgressCase::Bytes, 0},
                                           ProgressCase{"OneByte", ProgressCase::Bytes, 1},
                                           ProgressCase{"HalfARecord", ProgressCase::Bytes, 542},
                                           ProgressCase{"CutInsideRecord70", ProgressCase::Bytes, 69 * 1084 + 500},
                                           ProgressCase{"OneByteShort", ProgressCase::Bytes, fileSize - 1},
                                           ProgressCase{"NoiseOfTheRightSize", ProgressCase::Bytes, fileSize},
                                           ProgressCase{"TooLong", ProgressCase::Bytes, fileSize + 4096},
                                           ProgressCase{"AFolder", ProgressCase::Folder, 0},
                                           ProgressCase{"AFifo", ProgressCase::Fifo, 0},
                                           ProgressCase{"ALinkToADevice", ProgressCase::DeviceLink, 0}),
                         [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

} // namespace
