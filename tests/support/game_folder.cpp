#include "game_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "temp_folder.h"

static bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

GameFolder::GameFolder()
{
    const std::string data = std::string(DELVARON_GAME_DIR) + "/data";
    const std::string shipped = std::string(DELVARON_BINARY_DIR) + "/content/puzzles.dat";
    EXPECT_TRUE(exists(data + "/splash.png")) << "no game art in " << data << " (target game_data)";
    EXPECT_TRUE(exists(shipped)) << "no shipped puzzle set at " << shipped;

    std::string pattern = tempFolderPattern("delvaron-e2e");
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    dir = pattern;
    puzzleFile = dir + "/puzzles.dat";
    EXPECT_EQ(symlink(data.c_str(), (dir + "/data").c_str()), 0);
    std::ifstream in(shipped, std::ios::binary);
    std::ofstream out(puzzleFile, std::ios::binary);
    out << in.rdbuf();
}

GameFolder::~GameFolder()
{
    if (dir.empty())
        return;
    std::remove((dir + "/data").c_str());
    std::remove(puzzleFile.c_str());
    rmdir(dir.c_str());
}

std::vector<unsigned char> GameFolder::bytes() const
{
    std::ifstream in(puzzleFile, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

PuzzleRecord GameFolder::record(int index) const
{
    PuzzleRecord r;
    std::memset(&r, 0, sizeof r);
    const std::vector<unsigned char> all = bytes();
    if (all.size() == puzzleFileSize)
        std::memcpy(&r, all.data() + sizeof r * index, sizeof r);
    return r;
}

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
