// The generator is deterministic: a fresh run gives byte for byte the files the build put
// into the game folder; and it says plainly what is wrong with its arguments.
#include "asset_pixels.h"
#include "emulator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened reads as
// an empty string, so the rerun test asserts that the new file exists before it compares.
std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Deletes what an earlier run left, so that files found here later come from this run. The folder
// itself is not created: the rerun test leaves that to the generator, the argument test does it
// itself.
std::filesystem::path freshDir(const char* name)
{
    std::filesystem::path dir = std::filesystem::path(DELVARON_BINARY_DIR) / "tests" / name;
    std::filesystem::remove_all(dir);
    return dir;
}

} // namespace

TEST(Artgen, ASecondRunWritesTheSameBytes)
{
    std::filesystem::path dir = freshDir("artgen_rerun");
    std::string cmd = programCommand(ARTGEN_EXE) + " \"" + dir.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int files = 0;
    // Walks the game folder, not the new one, so a file the second run failed to write is noticed.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(DELVARON_GAME_DIR) + "/data")) {
        std::string name = entry.path().filename().string();
        std::string ext = entry.path().extension().string();
        if (ext != ".png" && ext != ".wav")
            continue;
        ++files;
        ASSERT_TRUE(std::filesystem::exists(dir / name)) << name << " not written again";
        EXPECT_TRUE(readAll(entry.path()) == readAll(dir / name)) << name << " differs between runs";
    }
    // The 90 images and 3 sounds that asset_files_test.cpp names. Without the count, an empty game
    // folder would pass with nothing compared.
    EXPECT_EQ(files, 93);
    std::filesystem::remove_all(dir);
}

TEST(Artgen, RejectsUnknownArgumentsAndUnwritableFolders)
{
    std::filesystem::path dir = freshDir("artgen_args");
    std::filesystem::create_directories(dir);
    std::string log = (dir / "log.txt").string();
    // The shell opens the log before the program starts, so the folder must exist by now.
    std::string cmd = programCommand(ARTGEN_EXE) + " \"" + dir.string() + "\" --colour 2> \"" + log + "\"";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(readAll(log).find("unknown argument '--colour'"), std::string::npos) << readAll(log);

    // A plain file in the place of a parent folder: nothing can be created beneath it, whatever
    // rights the user running the test has.
    std::filesystem::path blocker = dir / "file";
    std::ofstream(blocker) << "not a folder";
    cmd = programCommand(ARTGEN_EXE) + " \"" + (blocker / "data").string() + "\" 2> \"" + log + "\"";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(readAll(log).find((blocker / "data").string()), std::string::npos) << readAll(log);
    std::filesystem::remove_all(dir);
}
