// artgen: writes every image and sound of the game into a data folder, and optionally
// a contact sheet for people to look at and the desktop icons.
//
//   artgen DATA_DIR [--sheet FILE] [--icons DIR]
//
// The output depends on nothing but this code: the same bytes on every run.
#include "art.h"
#include "output.h"
#include "picture.h"
#include "png_write.h"
#include "sound_gen.h"

#include "gfx/catalogue.h"
#include "gfx/picture_keys.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

bool makeDir(const std::string& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "artgen: cannot create folder %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Big, smooth pictures are dithered to the 16-bit screen; small sprites are not, so
// their edges stay clean.
bool dithered(const Image& img) { return img.w * img.h >= 320 * 200; }

// Decided here, once, so that the game need not search the pixels: whether the
// picture has pixels of the key colour, and whether it is drawn whole, where
// run-length keys pay. The font strips are drawn a glyph at a time, and SDL
// walks a run-length picture's rows from the top for every glyph.
uint8_t keyFlags(const Picture& p, const std::string& name)
{
    bool keyed = false;
    for (size_t i = 0; i < p.rgb.size() && !keyed; i += 3)
        keyed = isKey(&p.rgb[i]);
    if (!keyed)
        return 0;
    const CatalogueEntry* e = catalogueEntry(name);
    const bool drawnWhole = !e || e->drawing != Drawing::Font;
    return pictureHasKeyPixels | (drawnWhole ? pictureRunLengthKeys : 0);
}

} // namespace

static int run(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: artgen DATA_DIR [--sheet FILE] [--icons DIR]\n");
        return 2;
    }
    std::string dataDir = argv[1], sheetPath, iconDir;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc)
            sheetPath = argv[++i];
        else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc)
            iconDir = argv[++i];
        else {
            std::fprintf(stderr, "artgen: unknown argument '%s' (usage: artgen DATA_DIR [--sheet FILE] [--icons DIR])\n", argv[i]);
            return 2;
        }
    }
    if (!makeDir(dataDir))
        return 1;

    std::vector<std::pair<std::string, Picture>> finished;
    for (const NamedImage& n : allImages()) {
        Picture p = finish(n.image, dithered(n.image));
        std::string path = dataDir + "/" + n.name;
        if (!writeGamePicture(path.c_str(), p.w, p.h, p.rgb.data(), keyFlags(p, n.name))) {
            std::fprintf(stderr, "artgen: cannot write image %s\n", path.c_str());
            return 1;
        }
        finished.emplace_back(n.name, p);
    }
    for (const Sound& s : allSounds()) {
        std::string path = dataDir + "/" + s.name;
        if (!writeWav(path.c_str(), s)) {
            std::fprintf(stderr, "artgen: cannot write sound %s\n", path.c_str());
            return 1;
        }
    }
    if (!sheetPath.empty()) {
        if (!savePicture(contactSheet(finished), sheetPath)) {
            std::fprintf(stderr, "artgen: cannot write contact sheet %s\n", sheetPath.c_str());
            return 1;
        }
    }
    if (!iconDir.empty() && !(makeDir(iconDir) && writeIcons(iconDir)))
        return 1;
    return 0;
}

int main(int argc, char** argv)
{
    return checkedOutput("artgen", run(argc, argv));
}
