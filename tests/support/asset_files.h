#pragma once
// Asset files written by the tests themselves: small PNGs and WAVs, and a
// whole data folder in a temporary directory that the test runs inside.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

// An RGB PNG of w x h pixels, row by row.
void writePng(const std::string& path, int w, int h, const std::vector<Rgb>& pixels);
// A silent WAV in the mixer's format (22050 Hz, 16-bit, stereo) of the given length.
void writeWav(const std::string& path, int milliseconds);

// One file the loading screen reads, the handle it must end up in, the size of
// the fixture image and its colour (every file its own, never black).
struct AssetFile {
    std::string path;   // relative to the working directory, e.g. "data/back3.png"
    SDL_Surface** handle;
    int w, h;
    Rgb colour;
    int stage; // the loading stage that reads it; -1 before the first
};

// The 90 images, in load order.
const std::vector<AssetFile>& assetImages();
// The three sounds, with the handles they load into (all in stage 0).
struct SoundFile {
    std::string path;
    Mix_Chunk** handle;
};
const std::vector<SoundFile>& assetSounds();

// Frees whatever the catalogue's handles hold and sets them all to null.
void releaseAssets();

// A temporary directory holding data/ with every asset file, made the working
// directory for the object's lifetime; the previous one comes back after.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    // Path of a file inside the folder, e.g. at("data/splash.png").
    std::string at(const std::string& relative) const;
    const std::string& path() const { return root; }

private:
    std::string root;
    std::string previous;
};
