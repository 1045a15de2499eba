// Reading a data file costs what the file holds: the buffer is sized by the
// file, never by the largest file the game would take.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "gfx/data_file.h"

namespace {
bool watching = false;
size_t largestRequest = 0;
} // namespace

// Every allocation of this test program passes here; while `watching`, the
// largest request is kept. (GCC takes the malloc/free pair underneath for a
// mismatch with new and delete.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size)
{
    if (watching && size > largestRequest)
        largestRequest = size;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

TEST(DataFile, ReadingASmallFileAllocatesNoMoreThanItsSize)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("delvaron-small-" + std::to_string(getpid()) + ".wav")).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::vector<unsigned char> content(100, 0x5a);
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);

    DataBytes bytes;
    std::string why;
    largestRequest = 0;
    watching = true;
    const bool read = readDataFile(path.c_str(), 4u << 20, bytes, why);
    watching = false;
    std::filesystem::remove(path);

    ASSERT_TRUE(read) << why;
    EXPECT_EQ(std::vector<unsigned char>(bytes.data.get(), bytes.data.get() + bytes.size), content);
    EXPECT_LT(largestRequest, 4096u) << "a 100-byte file took a buffer of " << largestRequest << " bytes";
}
