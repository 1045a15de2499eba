#pragma once
// What the puzzle file tests share: a scratch directory, whole files as bytes,
// and a collection built the way main builds it.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "collection/collection.h"
#include "temp_folder.h"

using Bytes = std::vector<unsigned char>;

// 32-bit builds too use the large-file interfaces, or readdir fails with EOVERFLOW
// where a file system hands out 64-bit directory cookies.
static_assert(sizeof(off_t) == 8 && sizeof(ino_t) == 8, "built without _FILE_OFFSET_BITS=64");

// The names in a directory but "." and "..", sorted. A directory that cannot be
// opened or read fails the test: it never passes for an empty one.
inline std::vector<std::string> directoryNames(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (!dir) {
        ADD_FAILURE() << "cannot open " << path << ": " << std::strerror(errno);
        return names;
    }
    for (;;) {
        errno = 0;
        const dirent* e = readdir(dir);
        if (!e) {
            if (errno != 0)
                ADD_FAILURE() << "cannot read " << path << ": " << std::strerror(errno);
            break;
        }
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.push_back(e->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh directory under $TMPDIR (or /tmp), removed with all it holds.
struct ScratchDir {
    std::string path;

    ScratchDir()
    {
        std::string pattern = tempFolderPattern("delvaron");
        if (!mkdtemp(&pattern[0]))
            std::abort();
        path = pattern;
    }
    ~ScratchDir()
    {
        chmod(path.c_str(), 0700);
        for (const std::string& name : entries()) {
            const std::string full = file(name);
            if (rmdir(full.c_str()) != 0)
                unlink(full.c_str());
        }
        rmdir(path.c_str());
    }
    std::string file(const std::string& name) const { return path + "/" + name; }

    // The names in the directory, sorted.
    std::vector<std::string> entries() const { return directoryNames(path); }
};

inline Bytes readBytes(const std::string& path)
{
    Bytes bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

inline void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        std::abort();
}

inline bool fileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A whole file of noise: every filler byte, every cell outside a board and every
// record past the offered ones differs from its neighbours, so a save that
// loses or moves any of them shows.
inline Bytes noiseFile(unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(puzzleFileSize);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

inline PuzzleRecord& recordIn(Bytes& file, int index)
{
    return *reinterpret_cast<PuzzleRecord*>(file.data() + index * sizeof(PuzzleRecord));
}

inline Bytes bytesOf(const PuzzleCollection& collection)
{
    const unsigned char* first = reinterpret_cast<const unsigned char*>(collection.records);
    return Bytes(first, first + puzzleFileSize);
}

// The collection with the name buffer main gives it. On the heap and last in
// its block, so a read past the last record is caught by the sanitizer build.
struct LoadedCollection {
    char fileName[4096];
    PuzzleCollection collection;
};

// Builds the collection from `path` over memory full of garbage, so that any
// field or record the construction leaves alone shows.
inline std::unique_ptr<LoadedCollection> loadCollection(const std::string& path)
{
    std::unique_ptr<LoadedCollection> loaded(new LoadedCollection);
    std::memset(static_cast<void*>(loaded.get()), 0xAB, sizeof(LoadedCollection));
    std::snprintf(loaded->fileName, sizeof loaded->fileName, "%s", path.c_str());
    initCollection(loaded->collection, loaded->fileName);
    return loaded;
}
