// Where SDL has no audio thread, the frame loop feeds the sound device. Played
// through the replay runner on SDL's disk driver, taking a fixed number of
// buffers at every frame end, each of the game's three sounds must reach the
// device whole, in the order played, as the mixer plays a mono sound at full
// volume (each sample on both channels, unchanged), with silence around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_folder.h"
#include "play_script.h"
#include "replay.h"
#include "wav_file.h"

namespace {

std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int16_t at16(const std::vector<unsigned char>& b, size_t i)
{
    return static_cast<int16_t>(b[i] | (b[i + 1] << 8));
}

// The stereo 16-bit stream the mixer makes of a mono 16-bit WAV file.
std::vector<int16_t> asPlayed(const std::string& path)
{
    const Wav wav = readWav(path);
    std::vector<int16_t> out;
    if (!wav.ok || wav.channels != 1)
        return out;
    for (int16_t v : wav.samples) {
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

// One environment variable set for a block, and put back as it was after it.
class EnvironmentFor {
public:
    EnvironmentFor(const char* name, const std::string& value) : name(name)
    {
        const char* old = std::getenv(name);
        had = old != nullptr;
        before = had ? old : "";
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentFor()
    {
        if (had)
            setenv(name, before.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    bool had;
    std::string before;
};

} // namespace

TEST(SoundFromTheFrameLoop, EachSoundReachesTheDeviceWholeInTheOrderPlayed)
{
    GameFolder folder;
    const std::string recording = folder.dir + "/sound.raw";
    const int buffersPerFrame = 6; // 768 samples, about a frame's time at 22050 Hz
    int frames = 0;
    {
        EnvironmentFor driver("SDL_AUDIODRIVER", "disk");
        EnvironmentFor file("SDL_DISKAUDIOFILE", recording);
        EnvironmentFor pump("SDL_DISKAUDIOPUMP", std::to_string(buffersPerFrame));

        PlayScript s;
        s.leaveLoadingScreen();
        s.release();
        s.startPuzzle();
        s.release();
        s.hold("B"); // a path starts
        s.release(30);
        s.hold("RIGHT"); // the cursor steps
        s.release(30);
        s.hold("Y"); // the path is dropped
        s.release(30);
        ReplayScript parsed;
        std::string error;
        ASSERT_TRUE(parseScript(s.text, "sounds", parsed, error)) << error;
        ReplayOptions options;
        options.workDir = folder.dir;
        const ReplayResult result = runReplay(parsed, options);
        ASSERT_EQ(result.status, 0) << result.error;
        frames = static_cast<int>(result.frames);
    }

    const std::vector<unsigned char> raw = fileBytes(recording);
    // Every frame fed the device once, with what it took: 128 samples of 4 bytes a buffer.
    ASSERT_EQ(raw.size(), static_cast<size_t>(frames) * buffersPerFrame * 128 * 4);
    std::vector<int16_t> heard(raw.size() / 2);
    for (size_t i = 0; i < heard.size(); ++i)
        heard[i] = at16(raw, 2 * i);

    auto from = heard.begin();
    for (const char* name : {"activate.wav", "selector.wav", "deactivate.wav"}) {
        const std::vector<int16_t> sound = asPlayed(folder.dir + "/data/" + name);
        ASSERT_GT(sound.size(), 1000u) << name;
        const auto found = std::search(from, heard.end(), sound.begin(), sound.end());
        ASSERT_NE(found, heard.end()) << name << " is not in the recording, whole, after the one before";
        EXPECT_TRUE(std::all_of(from, found, [](int16_t v) { return v == 0; }))
            << "something but silence before " << name;
        from = found + static_cast<std::ptrdiff_t>(sound.size());
    }
    EXPECT_TRUE(std::all_of(from, heard.end(), [](int16_t v) { return v == 0; })) << "something after the last sound";
}
