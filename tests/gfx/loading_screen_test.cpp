// The loading screen, frame by frame, on a data folder written by the test:
// one stage per frame, the growing bar, "PRESS START", the buttons that end it,
// every handle holding its own file, and what a missing file does.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "asset_files.h"
#include "case_name.h"
#include "gfx/assets.h"
#include "gfx/sound.h"
#include "shell/buttons.h"
#include "shell/frame_seam.h"
#include "shell/system.h"
#include "stderr_line.h"
#include "test_screen.h"

namespace {

uint32_t colourOf(const std::string& path)
{
    for (const AssetFile& file : assetImages())
        if (file.path == path)
            return mapColour(file.colour.r, file.colour.g, file.colour.b);
    ADD_FAILURE() << "no fixture file " << path;
    return 0;
}

// What one loading-screen frame showed, and what was loaded by its end.
struct Frame {
    std::vector<int> loadedPerStage; // files of each stage 0..9 with their handle set
    int segments;                    // leading bar segments drawn at x = 70, 90, ...
    bool strayOrMissingSegment;      // a segment drawn after a gap
    bool bar;
    bool pressStart;
    bool splash;
};

Frame lookAtScreen()
{
    Frame frame{std::vector<int>(10, 0), 0, false, false, false, false};
    for (const AssetFile& file : assetImages())
        if (file.stage >= 0 && *file.handle)
            frame.loadedPerStage[static_cast<size_t>(file.stage)] += 1;
    for (const SoundFile& file : assetSounds())
        if (*file.handle)
            frame.loadedPerStage[0] += 1;
    // Bar (208 x 16, columns 56 to 263) and segments (18 x 10) centred on
    // y = 224: their top rows are 216 and 219, with what lies under them just above.
    const uint32_t segment = colourOf("data/loading_prog.png");
    bool gap = false;
    for (int i = 0; i <= 10; ++i) {
        const int x = 70 + 20 * i;
        const bool drawn = pixelAt(screen, x, 219) == segment && pixelAt(screen, x, 218) != segment;
        if (drawn && gap)
            frame.strayOrMissingSegment = true;
        if (drawn && !gap)
            frame.segments += 1;
        gap = gap || !drawn;
    }
    const uint32_t splash = colourOf("data/splash.png");
    frame.bar = pixelAt(screen, 57, 216) == colourOf("data/loading_bar.png") && pixelAt(screen, 57, 215) == splash;
    // "PRESS START" centred at 160 in 8-pixel cells: glyphs from 116 to 203, a blank at 156..163.
    const uint32_t text = colourOf("data/font2.png");
    frame.pressStart = pixelAt(screen, 116, 221) == text && pixelAt(screen, 203, 228) == text &&
                       pixelAt(screen, 160, 225) == splash && pixelAt(screen, 115, 225) == splash &&
                       pixelAt(screen, 204, 225) == splash;
    frame.splash = pixelAt(screen, 0, 0) == splash && pixelAt(screen, 319, 239) == splash &&
                   pixelAt(screen, 160, 120) == splash;
    return frame;
}

std::vector<int> stageSizes()
{
    std::vector<int> sizes(10, 0);
    for (const AssetFile& file : assetImages())
        if (file.stage >= 0)
            sizes[static_cast<size_t>(file.stage)] += 1;
    sizes[0] += static_cast<int>(assetSounds().size());
    return sizes;
}

struct ButtonEvent {
    int frame; // pushed at the end of this frame, before the buttons are polled
    int button;
    bool down;
};

std::vector<Frame> frames;
std::vector<ButtonEvent> script;
const int frameLimit = 60;

void atLoadingFrameEnd()
{
    frames.push_back(lookAtScreen());
    const int n = static_cast<int>(frames.size());
    for (const ButtonEvent& event : script)
        if (event.frame == n)
            pushButton(event.button, event.down);
    if (n >= frameLimit)
        pushButton(8, true); // a loading screen that never ends: get out and fail below
}

class LoadingScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        openTestScreen();
        releaseAssets();
        releaseAllButtons();
        if (!Mix_QuerySpec(nullptr, nullptr, nullptr)) {
            SDL_InitSubSystem(SDL_INIT_AUDIO);
            Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128);
        }
        folder = std::make_unique<DataFolder>();
        frames.clear();
        script.clear();
        shellSeam.atFrameEnd = atLoadingFrameEnd;
    }
    void TearDown() override
    {
        shellSeam.atFrameEnd = nullptr;
        folder.reset();
        releaseAllButtons();
        releaseAssets();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::unique_ptr<DataFolder> folder;
};

struct Scenario {
    const char* what;
    std::vector<ButtonEvent> events;
    int frames; // frames shown before loadAssets returns
};

void PrintTo(const Scenario& s, std::ostream* out)
{
    *out << s.what;
}

class LoadingScreenButtons : public LoadingScreen, public ::testing::WithParamInterface<Scenario> {};

std::vector<ButtonEvent> heldFromTheStart(std::vector<int> numbers, int startAt)
{
    std::vector<ButtonEvent> events;
    for (int n : numbers)
        events.push_back({1, n, true});
    events.push_back({startAt, 8, true});
    return events;
}

const Scenario scenarios[] = {
    {"B held all through loading ends it after the tenth stage", {{1, 13, true}}, 10},
    {"Y held all through loading", {{3, 15, true}}, 10},
    {"START pressed as the tenth stage's frame ends", {{10, 8, true}}, 10},
    {"START pressed two frames after loading", {{12, 8, true}}, 12},
    {"B pressed and released during loading has no effect", {{2, 13, true}, {6, 13, false}, {14, 8, true}}, 14},
    {"B pressed and released within one frame is never seen", {{11, 13, true}, {11, 13, false}, {13, 15, true}}, 13},
    {"X, A, SELECT, L, R, the directions, volume and click do not end it",
     heldFromTheStart({14, 12, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18}, 15), 15},
};

TEST_P(LoadingScreenButtons, OneFramePerStageThenPressStartUntilBYOrStart)
{
    const Scenario& s = GetParam();
    script = s.events;
    const uint32_t counterBefore = frameCounter;
    loadAssets();

    ASSERT_EQ(static_cast<int>(frames.size()), s.frames) << s.what;
    EXPECT_EQ(frameCounter - counterBefore, static_cast<uint32_t>(s.frames));
    const std::vector<int> sizes = stageSizes();
    for (int k = 1; k <= s.frames; ++k) {
        const Frame& f = frames[static_cast<size_t>(k - 1)];
        const int stages = std::min(k, 10);
        std::vector<int> loaded(10, 0);
        for (int stage = 0; stage < stages; ++stage)
            loaded[static_cast<size_t>(stage)] = sizes[static_cast<size_t>(stage)];
        EXPECT_EQ(f.loadedPerStage, loaded) << "frame " << k;
        EXPECT_TRUE(f.splash) << "frame " << k;
        EXPECT_FALSE(f.strayOrMissingSegment) << "frame " << k;
        EXPECT_EQ(f.segments, k < 10 ? k + 1 : 0) << "frame " << k;
        EXPECT_EQ(f.bar, k < 10) << "frame " << k;
        EXPECT_EQ(f.pressStart, k >= 10) << "frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(LoadingScreen, LoadingScreenButtons, ::testing::ValuesIn(scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return caseName(info.param.what); });

TEST_F(LoadingScreen, EveryHandleHoldsItsOwnFileInTheScreenFormat)
{
    script = {{1, 8, true}};
    loadAssets();
    for (const AssetFile& file : assetImages()) {
        SDL_Surface* image = *file.handle;
        ASSERT_NE(image, nullptr) << file.path;
        EXPECT_EQ(image->w, file.w) << file.path;
        EXPECT_EQ(image->format->BitsPerPixel, 16) << file.path;
        EXPECT_TRUE(image->flags & SDL_SRCCOLORKEY) << file.path;
        EXPECT_EQ(pixelAt(image, 0, 0), colourOf(file.path)) << file.path;
    }
    // The path cursor's cycle 0, 1, 2, 3, 2, 1 reuses the same two images.
    EXPECT_EQ(selector2Frames[4], selector2Frames[2]);
    EXPECT_EQ(selector2Frames[5], selector2Frames[1]);
    for (const SoundFile& file : assetSounds())
        EXPECT_NE(*file.handle, nullptr) << file.path;
}

TEST_F(LoadingScreen, AMissingSoundOnlySilencesThatSound)
{
    std::filesystem::remove("data/activate.wav");
    script = {{1, 8, true}};
    loadAssets();
    EXPECT_EQ(frames.size(), 10u);
    EXPECT_EQ(activateSound, nullptr);
    EXPECT_NE(selectorSound, nullptr);
    EXPECT_NE(deactivateSound, nullptr);
    for (const AssetFile& file : assetImages())
        EXPECT_NE(*file.handle, nullptr) << file.path;
    playSound(activateSound, 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// Each child starts the test binary afresh and brings the system up as the
// game does, the mixer and its thread running, before it loads.
class LoadingScreenDeathTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ::testing::GTEST_FLAG(death_test_style) = "threadsafe"; }
};

std::string childFolder; // the child's own data folder, removed as the child exits

void removeChildFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(childFolder, ignored);
}

void loadAsTheGameDoes(const std::string& folder)
{
    childFolder = folder;
    std::atexit(removeChildFolder);
    alarm(20);
    initSystem();
    // START is held, so a loading screen that failed to stop would return, not hang.
    pushButton(8, true);
    pollButtons();
    loadAssets();
    std::exit(0);
}

TEST_P(LoadingScreenDeathTest, AMissingOrUnreadableImageEndsTheGameNamingIt)
{
    const std::string path = GetParam();
    const bool broken = path == "data/font2.png"; // there but not a picture
    DataFolder folder;
    if (broken) {
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fputs("\x89PNG but then nothing", file);
        std::fclose(file);
    } else {
        std::filesystem::remove(path);
    }
    if (broken)
        EXPECT_EXIT(loadAsTheGameDoes(folder.path()), ::testing::ExitedWithCode(1), HasOneLineOfOursNaming(path));
    else
        EXPECT_EXIT(loadAsTheGameDoes(folder.path()), ::testing::ExitedWithCode(1), IsOneLineNaming(path));
}

INSTANTIATE_TEST_SUITE_P(LoadingScreen, LoadingScreenDeathTest,
                         ::testing::Values("data/splash.png", "data/loading_prog.png", "data/buffer.png",
                                           "data/menu_prev2.png", "data/selector2_3.png",
                                           "data/tile_black_14.png", "data/font2.png"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return caseName(info.param); });

} // namespace
