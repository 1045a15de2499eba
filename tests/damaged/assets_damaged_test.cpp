// Every one of the 93 asset files taken away, emptied, cut in half, replaced by
// noise, by a well-formed but tiny file, by a FIFO, and (pictures) by one whose
// header claims 16000 x 16000 pixels, one at a time, under the real game and
// the replay runner in a copy of the game folder. An image the game cannot
// read, or of another size than the game's, gives one line naming the file and
// exit status 1; a sound only goes silent; nothing ever crashes, hangs or
// draws a sanitizer report.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "png_write.h"
#include "game_folder.h"
#include "run_game.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> assetFiles()
{
    std::vector<std::string> files = {
        "splash.png", "loading_bar.png", "loading_prog.png", "selector.wav", "activate.wav",
        "deactivate.wav", "buffer.png", "font1.png", "font2.png", "menu_selector.png", "menu_bar2.png",
        "menu_medal1.png", "menu_medal2.png", "menu_prev1.png", "menu_prev2.png", "menu_prev3.png",
        "menu_select1.png", "menu_select2.png", "menu_block1.png", "menu_block2.png", "steps.png",
        "question.png", "menu_bar1.png", "marker_straight_h.png", "marker_straight_v.png"};
    char name[40];
    for (int i = 0; i <= 8; ++i) {
        std::snprintf(name, sizeof name, "back%d.png", i);
        files.push_back(name);
        std::snprintf(name, sizeof name, "tile_grey_%d.png", i);
        files.push_back(name);
    }
    for (int i = 0; i <= 7; ++i) {
        std::snprintf(name, sizeof name, "selector1_%d.png", i);
        files.push_back(name);
    }
    for (int i = 0; i <= 3; ++i) {
        std::snprintf(name, sizeof name, "selector2_%d.png", i);
        files.push_back(name);
    }
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(name, sizeof name, "marker_start_%d.png", i);
        files.push_back(name);
        std::snprintf(name, sizeof name, "marker_corner_%d.png", i);
        files.push_back(name);
    }
    for (int i = 0; i <= 14; ++i) {
        std::snprintf(name, sizeof name, "tile_white_%02d.png", i);
        files.push_back(name);
        std::snprintf(name, sizeof name, "tile_black_%02d.png", i);
        files.push_back(name);
    }
    return files;
}

bool isSound(const std::string& file)
{
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0;
}

enum class Damage { Missing, Empty, Truncated, Garbage, Tiny, Huge, Fifo };

const char* damageName(Damage d)
{
    switch (d) {
    case Damage::Missing: return "Missing";
    case Damage::Empty: return "Empty";
    case Damage::Truncated: return "Truncated";
    case Damage::Garbage: return "Garbage";
    case Damage::Tiny: return "Tiny";
    case Damage::Huge: return "Huge";
    case Damage::Fifo: return "Fifo";
    }
    return "?";
}

// Noise that starts like no picture or sound format: the same bytes every run.
std::string noise(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(seed >> 24);
    }
    if (size > 0)
        bytes[0] = 'Z';
    return bytes;
}

// A well-formed WAV of no samples at all.
std::string silentWav()
{
    std::string w = "RIFF";
    auto le32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>(v >> (8 * i)); };
    auto le16 = [&w](uint16_t v) { w += static_cast<char>(v); w += static_cast<char>(v >> 8); };
    le32(36);
    w += "WAVEfmt ";
    le32(16);
    le16(1);
    le16(2);
    le32(22050);
    le32(22050 * 4);
    le16(4);
    le16(16);
    w += "data";
    le32(0);
    return w;
}

uint32_t bigEndian(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (size_t i = at; i < at + 4; ++i)
        v = v << 8 | static_cast<unsigned char>(bytes[i]);
    return v;
}

// The width x height a PNG's header gives.
std::string headerSize(const std::string& png)
{
    return std::to_string(bigEndian(png, 16)) + "x" + std::to_string(bigEndian(png, 20));
}

// A 1 x 1 picture whose header, checksum and all, claims 16000 x 16000 pixels:
// a decoder that believed it would set out to fill 768 MB from a byte of data.
void writeHugeHeader(const std::string& path)
{
    const uint8_t grey[3] = {128, 128, 128};
    ASSERT_TRUE(writePngRgb(path.c_str(), 1, 1, grey));
    std::string png = readWhole(path);
    for (size_t at : {16u, 20u})
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<char>(16000u >> (24 - 8 * i));
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    writeWhole(path, png);
}

void damage(const std::string& path, Damage d)
{
    const std::string bytes = readWhole(path);
    switch (d) {
    case Damage::Missing: fs::remove(path); break;
    case Damage::Empty: writeWhole(path, ""); break;
    case Damage::Truncated: writeWhole(path, bytes.substr(0, bytes.size() / 2)); break;
    case Damage::Garbage: writeWhole(path, noise(bytes.size(), static_cast<uint32_t>(bytes.size()))); break;
    case Damage::Tiny:
        if (isSound(path)) {
            writeWhole(path, silentWav());
        } else {
            const uint8_t grey[3] = {128, 128, 128};
            ASSERT_TRUE(writePngRgb(path.c_str(), 1, 1, grey));
        }
        break;
    case Damage::Huge: writeHugeHeader(path); break;
    case Damage::Fifo:
        fs::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    }
}

// A whole visit through the game that plays every sound: the loading screen,
// the menu, puzzle 1 with a path started, moved and committed, the lower line
// of whatever dialog follows, and X, which leaves from anywhere.
const char* visitScript = R"(release 10
hold START
release 2
shot menu.png
hold B
release 3
hold B
release 2
hold RIGHT
release 6
hold DOWN
release 6
hold LEFT
release 6
hold B
release 300
shot after-commit.png
hold DOWN
hold DOWN B
release 3
shot after-dialog.png
hold X
)";

const std::vector<std::string> shots = {"menu.png", "after-commit.png", "after-dialog.png"};

GameRun replayIn(const std::string& dir)
{
    writeWhole(dir + "/visit.txt", visitScript);
    return runIn(dir, {DELVARON_REPLAY, "-s", "7", "-o", dir, "visit.txt"}, 120);
}

// The visit with every file in place: what a silent sound must not change.
struct Baseline {
    GameRun run;
    std::vector<std::string> pictures;
};

const Baseline& baseline()
{
    static Baseline b = [] {
        Baseline made;
        const GameFolder folder;
        made.run = replayIn(folder.dir);
        for (const std::string& s : shots)
            made.pictures.push_back(readWhole(folder.dir + "/" + s));
        return made;
    }();
    return b;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// The game's one line, naming the file. libpng, inside SDL_image, prints its
// own "libpng error: ..." about a damaged PNG before it gives up; such lines
// may come before it, nothing else may.
::testing::AssertionResult oneLineNaming(const std::string& err, const std::string& file)
{
    const std::vector<std::string> lines = linesOf(err);
    if (lines.empty())
        return ::testing::AssertionFailure() << "nothing on standard error";
    const std::string& last = lines.back();
    if (last.compare(0, 10, "delvaron: ") != 0 || last.find("data/" + file) == std::string::npos)
        return ::testing::AssertionFailure() << "the last line does not name data/" << file;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].compare(0, 7, "libpng ") != 0)
            return ::testing::AssertionFailure() << "more than the one line: " << lines[i];
    return ::testing::AssertionSuccess();
}

struct Case {
    std::string file;
    Damage damage;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.file << " " << damageName(c.damage);
}

class DamagedAsset : public ::testing::TestWithParam<Case> {};

TEST(DamagedAssetBaseline, TheWholeVisitPlaysWithEveryFileInPlace)
{
    const Baseline& b = baseline();
    ASSERT_TRUE(b.run.exited && b.run.status == 0 && b.run.err.empty()) << describe(b.run);
    EXPECT_NE(b.run.out.find("the game left"), std::string::npos) << b.run.out;
    for (const std::string& p : b.pictures)
        EXPECT_FALSE(p.empty());
}

TEST_P(DamagedAsset, ImageStopsTheGameWithOneLineSoundOnlyGoesSilent)
{
    const Case c = GetParam();
    const GameFolder folder(GameFolder::OwnData);
    const std::string& dir = folder.dir;
    const std::string gameSize = headerSize(readWhole(dir + "/data/" + c.file));
    damage(dir + "/data/" + c.file, c.damage);

    if (!isSound(c.file)) {
        // The real game for a missing file or a FIFO, the runner for the
        // others: both must stop at once, before any input is needed.
        const bool real = c.damage == Damage::Missing || c.damage == Damage::Fifo;
        const GameRun run = real ? runIn(dir, {folder.game()}, 60) : replayIn(dir);
        EXPECT_TRUE(run.exited && run.status == 1) << describe(run);
        EXPECT_TRUE(oneLineNaming(run.err, c.file)) << describe(run);
        if (c.damage == Damage::Tiny || c.damage == Damage::Huge) {
            // Both sizes in the line; judged from the header alone, so the
            // decoder never starts and never has a word to say.
            const std::string found = c.damage == Damage::Tiny ? "1x1" : "16000x16000";
            EXPECT_NE(run.err.find("expected " + gameSize + " pixels, the file is " + found), std::string::npos)
                << describe(run);
            EXPECT_EQ(linesOf(run.err).size(), 1u) << describe(run);
        }
        if (c.damage == Damage::Fifo) {
            EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << describe(run);
        }
    } else {
        const GameRun run = replayIn(dir);
        ASSERT_TRUE(run.exited && run.status == 0) << describe(run);
        EXPECT_TRUE(run.err.empty()) << describe(run);
        if (isSound(c.file)) {
            // Silence changes nothing else: the same frames and the same pictures.
            const Baseline& b = baseline();
            EXPECT_EQ(run.out, b.run.out);
            for (size_t i = 0; i < shots.size(); ++i)
                EXPECT_TRUE(readWhole(dir + "/" + shots[i]) == b.pictures[i]) << shots[i] << " differs";
        }
    }
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const std::string& f : assetFiles())
        for (Damage d : {Damage::Missing, Damage::Empty, Damage::Truncated, Damage::Garbage, Damage::Tiny,
                         Damage::Huge, Damage::Fifo})
            if (d != Damage::Huge || !isSound(f))
                cases.push_back({f, d});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.file;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name + "_" + damageName(info.param.damage);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedAsset, ::testing::ValuesIn(allCases()), caseName);

TEST(DamagedAssetList, NamesTheNinetyThreeFilesTheBuildMakes)
{
    const std::vector<std::string> files = assetFiles();
    ASSERT_EQ(files.size(), 93u);
    size_t present = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(DELVARON_GAME_DIR) / "data")) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name << " is not in the list";
        present += 1;
    }
    EXPECT_EQ(present, files.size());
}

} // namespace
