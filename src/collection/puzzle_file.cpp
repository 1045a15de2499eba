#include "collection/puzzle_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

static int openFile(const char* path, int flags, mode_t mode) { return open(path, flags, mode); }

PuzzleFileSeam puzzleFileSeam = {openFile, write, fsync, close, std::rename};

int readPuzzleFile(const char* path, PuzzleRecord* records)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return 0;
    const size_t whole = std::fread(records, sizeof(PuzzleRecord), recordCount, file);
    std::fclose(file);
    return static_cast<int>(whole);
}

// Writes all of `size` bytes, going on after short writes.
static bool writeAll(int fd, const unsigned char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t n = puzzleFileSeam.write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

static std::string directoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writePuzzleFile(const char* path, const PuzzleRecord* records)
{
    // The old file must survive anything short of a finished write: the new
    // contents go to a file beside it, reach storage, and only then replace it.
    const std::string target = path;
    const std::string fresh = target + ".new";
    const int fd = puzzleFileSeam.open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, reinterpret_cast<const unsigned char*>(records), puzzleFileSize);
    ok = puzzleFileSeam.fsync(fd) == 0 && ok;
    ok = puzzleFileSeam.close(fd) == 0 && ok;
    ok = ok && puzzleFileSeam.rename(fresh.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(fresh.c_str());
        return false;
    }
    // The rename itself is on storage only once the directory is flushed.
    const int dir = puzzleFileSeam.open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY, 0);
    if (dir >= 0) {
        puzzleFileSeam.fsync(dir);
        puzzleFileSeam.close(dir);
    }
    return true;
}
