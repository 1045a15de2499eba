#include "asset_files.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "gfx/assets.h"
#include "gfx/data_file.h"
#include "temp_folder.h"

// Writes 8-bit RGB without alpha, top row first. The vector must hold at least w * h pixels, as
// rows are read straight from it.
void writePng(const std::string& path, int w, int h, const std::vector<Rgb>& pixels)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports a failure by jumping back here; the file and
    // both structs are released before the exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot encode " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&pixels[static_cast<size_t>(y * w)]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Appends the low bytes of value, least significant first, as RIFF wants them: 22050 (0x5622) in 4
// bytes becomes 22 56 00 00.
static void putLittle(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void writeWav(const std::string& path, int milliseconds)
{
    const uint32_t rate = 22050, channels = 2, bytesPerSample = 2;
    // Dividing before the channel and sample sizes come in keeps whole frames: 50 ms gives 1102
    // frames of 4 bytes, 4408 in all.
    const uint32_t dataBytes = rate * static_cast<uint32_t>(milliseconds) / 1000 * channels * bytesPerSample;
    std::string wav = "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 36 more header bytes, then the
    // samples.
    putLittle(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    putLittle(wav, 16, 4);
    putLittle(wav, 1, 2); // PCM
    putLittle(wav, channels, 2);
    putLittle(wav, rate, 4);
    putLittle(wav, rate * channels * bytesPerSample, 4);
    putLittle(wav, channels * bytesPerSample, 2);
    putLittle(wav, 8 * bytesPerSample, 2);
    wav += "data";
    putLittle(wav, dataBytes, 4);
    // Zero is silence in signed 16-bit samples.
    wav.append(dataBytes, '\0');
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    std::fwrite(wav.data(), 1, wav.size(), file);
    std::fclose(file);
}

static std::vector<AssetFile> buildImageTable()
{
    std::vector<AssetFile> table;
    // The lambda add captures this by reference and stamps its current value on each entry, so
    // every assignment below applies to the pictures that follow it. The first three keep -1.
    int stage = -1;
    // Every picture has the size the catalogue gives it: the game takes no other.
    auto add = [&](const std::string& name, SDL_Surface** handle) {
        int w = 0, h = 0;
        if (!catalogueImageSize(name + ".png", w, h))
            std::abort();
        // The position in the table picks the colour, so no two entries share one: entry 8 is (28,
        // 56, 60), entry 73 is (56, 56, 120). Reordering the table changes the colours.
        const int n = static_cast<int>(table.size());
        const Rgb colour{static_cast<uint8_t>(28 * (n % 8 + 1)), static_cast<uint8_t>(28 * ((n / 8) % 8 + 1)),
                         static_cast<uint8_t>(60 * (n / 64 + 1))};
        table.push_back({"data/" + name + ".png", handle, w, h, colour, stage});
    };
    // Here first is the number in the first file's name, while the handles fill from index 0;
    // twoDigits pads, so 7 becomes "07".
    auto numbered = [&](const std::string& stem, SDL_Surface** handles, int count, int first, bool twoDigits) {
        for (int i = 0; i < count; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, twoDigits ? "%02d" : "%d", first + i);
            add(stem + number, &handles[i]);
        }
    };
    add("splash", &splashImage);
    add("loading_bar", &loadingBarImage);
    add("loading_prog", &loadingProgressImage);
    stage = 0;
    add("buffer", &canvas);
    stage = 1;
    numbered("back", backdropImages, 9, 0, false);
    stage = 2;
    add("font1", &font1);
    add("font2", &font2);
    stage = 3;
    add("menu_selector", &menuSelectorImage);
    add("menu_bar2", &menuBar2Image);
    add("menu_medal1", &menuMedal1Image);
    add("menu_medal2", &menuMedal2Image);
    add("menu_prev1", &menuPrev1Image);
    add("menu_prev2", &menuPrev2Image);
    add("menu_prev3", &menuPrev3Image);
    add("menu_select1", &menuSelect1Image);
    add("menu_select2", &menuSelect2Image);
    add("menu_block1", &menuBlock1Image);
    add("menu_block2", &menuBlock2Image);
    add("steps", &stepsImage);
    add("question", &questionImage);
    add("menu_bar1", &menuBar1Image);
    stage = 4;
    numbered("selector1_", selector1Frames, 8, 0, false);
    stage = 5;
    numbered("selector2_", selector2Frames, 4, 0, false);
    stage = 6;
    // These file names count from 1: start pictures 1 to 4 fill slots 0 to 3, the corners 4 to 7,
    // and the two straights take 8 and 9.
    numbered("marker_start_", markerImages, 4, 1, false);
    numbered("marker_corner_", markerImages + 4, 4, 1, false);
    add("marker_straight_h", &markerImages[8]);
    add("marker_straight_v", &markerImages[9]);
    stage = 7;
    numbered("tile_grey_", greyTileImages, 9, 0, false);
    stage = 8;
    numbered("tile_white_", whiteTileImages, 15, 0, true);
    stage = 9;
    numbered("tile_black_", blackTileImages, 15, 0, true);
    return table;
}

const std::vector<AssetFile>& assetImages()
{
    // Built once, on the first call. Entries hold the addresses of the global handles, not the
    // surfaces, so they stay right when assets are loaded again.
    static const std::vector<AssetFile> table = buildImageTable();
    return table;
}

const std::vector<SoundFile>& assetSounds()
{
    static const std::vector<SoundFile> table = {
        {"data/selector.wav", &selectorSound},
        {"data/activate.wav", &activateSound},
        {"data/deactivate.wav", &deactivateSound},
    };
    return table;
}

// Frees through the handles and nulls each one, so a second call does no harm: SDL_FreeSurface and
// Mix_FreeChunk both accept null.
void releaseAssets()
{
    // Entries 4 and 5 of selector2Frames are entries 2 and 1 again, not in the table.
    selector2Frames[4] = selector2Frames[5] = nullptr;
    for (const AssetFile& file : assetImages()) {
        SDL_FreeSurface(*file.handle);
        *file.handle = nullptr;
    }
    for (const SoundFile& file : assetSounds()) {
        Mix_FreeChunk(*file.handle);
        *file.handle = nullptr;
    }
}

DataFolder::DataFolder()
{
    std::string pattern = tempFolderPattern("delvaron-data");
    // mkdtemp fills in the unique name in place, so root is copied from pattern only afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    root = pattern;
    // Noted before the switch below, for the destructor to return to.
    previous = std::filesystem::current_path().string();
    std::filesystem::create_directory(root + "/data");
    for (const AssetFile& file : assetImages())
        writePng(at(file.path), file.w, file.h,
                 std::vector<Rgb>(static_cast<size_t>(file.w * file.h), file.colour));
    for (const SoundFile& file : assetSounds())
        writeWav(at(file.path), 50);
    std::filesystem::current_path(root);
}

DataFolder::~DataFolder()
{
    // Leaves the folder before deleting it, so the process is not left in a directory that is
    // gone.
    std::filesystem::current_path(previous);
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string DataFolder::at(const std::string& relative) const
{
    return root + "/" + relative;
}
