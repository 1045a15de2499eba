/*
 * Sets up a temporary folder with the art and a private puzzle file, and removes it on
 * destruction. The built executable is added when game() is first called. bytes() and record()
 * read the file from disk on each call, so they show what a run has saved, and identityOf tells
 * whether a file was replaced.
 */
#include "game_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "temp_folder.h"

static bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

GameFolder::GameFolder(Data data)
{
    const std::string art = std::string(DELVARON_GAME_DIR) + "/data";
    const std::string shipped = std::string(DELVARON_BINARY_DIR) + "/content/puzzles.dat";
    EXPECT_TRUE(exists(art + "/splash.png")) << "no game art in " << art << " (target game_data)";
    EXPECT_TRUE(exists(shipped)) << "no shipped puzzle set at " << shipped;

    // mkdtemp overwrites the X's in place, so it needs a writable string; the finished name is
    // then taken from it.
    std::string pattern = tempFolderPattern("delvaron-e2e");
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder";
        // dir stays empty here, which tells the destructor that there is nothing to remove.
        return;
    }
    dir = pattern;
    puzzleFile = dir + "/puzzles.dat";
    if (data == OwnData)
        std::filesystem::copy(art, dir + "/data", std::filesystem::copy_options::recursive);
    else
        EXPECT_EQ(symlink(art.c_str(), (dir + "/data").c_str()), 0);
    std::ifstream in(shipped, std::ios::binary);
    std::ofstream out(puzzleFile, std::ios::binary);
    out << in.rdbuf();
}

std::string GameFolder::game() const
{
    // The game plays the folder its executable lies in: a second name of the
    // built one here, or a copy where the file system has no second names.
    const std::string built = std::string(DELVARON_GAME_DIR) + "/delvaron";
    const std::string here = dir + "/delvaron";
    EXPECT_TRUE(exists(built)) << "the game is not built at " << built;
    // Later calls find the name in place and reuse it.
    if (!exists(here)) {
        std::error_code noLink;
        std::filesystem::create_hard_link(built, here, noLink);
        if (noLink)
            std::filesystem::copy_file(built, here);
    }
    return here;
}

GameFolder::~GameFolder()
{
    // A linked data/ goes as a link: what it leads to stays.
    std::error_code ignored;
    if (!dir.empty())
        std::filesystem::remove_all(dir, ignored);
}

std::vector<unsigned char> GameFolder::bytes() const
{
    std::ifstream in(puzzleFile, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

PuzzleRecord GameFolder::record(int index) const
{
    PuzzleRecord r;
    // A puzzle file of the wrong size yields this all-zero record instead of a partial one. The
    // index must lie within the file.
    std::memset(&r, 0, sizeof r);
    const std::vector<unsigned char> all = bytes();
    if (all.size() == puzzleFileSize)
        std::memcpy(&r, all.data() + sizeof r * index, sizeof r);
    return r;
}

// A file that cannot be examined keeps the default zeros, so two missing files compare equal.
FileIdentity identityOf(const std::string& path)
{
    struct stat st;
    FileIdentity id;
    if (stat(path.c_str(), &st) == 0) {
        id.inode = st.st_ino;
        id.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return id;
}
