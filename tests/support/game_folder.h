#pragma once
// A throw-away game folder for one run: data/ is the built game's art, and
// "puzzles.dat" a fresh copy of the shipped puzzle set. The data is a link to
// the built game's, or a copy of its own for tests that spoil it.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "play/puzzle_record.h"

struct GameFolder {
    std::string dir;
    std::string puzzleFile;

    enum Data { LinkedData, OwnData };
    // Fails the current test when the art or the puzzle set is missing.
    explicit GameFolder(Data data = LinkedData);
    ~GameFolder(); // removes the folder and all that is in it
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // The built game, put into the folder (it plays the folder it lies in); its path.
    std::string game() const;
    std::vector<unsigned char> bytes() const; // the puzzle file as it is now
    PuzzleRecord record(int index) const;     // one record of it
};

// What tells one version of a file from another: a save writes a new file and
// renames it over the old one, so the inode changes as well as the time.
struct FileIdentity {
    ino_t inode = 0;
    long long modifiedNs = 0;
    bool operator==(const FileIdentity& o) const { return inode == o.inode && modifiedNs == o.modifiedNs; }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};
FileIdentity identityOf(const std::string& path);
