// The three sounds: 16-bit PCM at 22050 Hz, short, no clicks, peaks below -3 dBFS, and
// the blips go the right way (activate rises, deactivate falls).
#include "asset_pixels.h"
#include "wav_file.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Zero crossings per second over a stretch of the sound: a rough pitch.
double crossingRate(const Wav& w, size_t from, size_t to)
{
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((w.samples[i - 1] < 0) != (w.samples[i] < 0))
            ++crossings;
    return crossings * static_cast<double>(w.rate) / (to - from);
}

} // namespace

TEST(AssetSounds, FormatLengthPeakAndSoftEdges)
{
    struct Case {
        const char* name;
        double minMs, maxMs;
    };
    const Case cases[] = {{"selector.wav", 5, 60}, {"activate.wav", 100, 220}, {"deactivate.wav", 100, 220}};
    const double minus3dB = 32768.0 * std::pow(10.0, -3.0 / 20.0);
    for (const Case& c : cases) {
        Wav w = readWav(dataPath(c.name));
        ASSERT_TRUE(w.ok) << dataPath(c.name) << " is not a 16-bit PCM WAV";
        EXPECT_EQ(w.format, 1) << c.name;
        EXPECT_EQ(w.rate, 22050) << c.name;
        EXPECT_TRUE(w.channels == 1 || w.channels == 2) << c.name;
        double ms = 1000.0 * w.samples.size() / w.rate;
        EXPECT_GE(ms, c.minMs) << c.name;
        EXPECT_LE(ms, c.maxMs) << c.name;
        int peak = 0;
        for (int16_t s : w.samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LE(peak, minus3dB) << c.name << " peaks above -3 dBFS";
        EXPECT_GE(peak, 32768 / 10) << c.name << " is too quiet to hear";
        // fades in and out: silent at both ends, and well below the peak over the first
        // and last half millisecond
        ASSERT_GT(w.samples.size(), 22u);
        EXPECT_LT(std::abs(w.samples.front()), 330) << c.name << " starts with a click";
        EXPECT_LT(std::abs(w.samples.back()), 330) << c.name << " ends with a click";
        for (size_t i = 0; i < 11; ++i) {
            EXPECT_LT(std::abs(w.samples[i]), peak / 2) << c.name << " starts abruptly at sample " << i;
            EXPECT_LT(std::abs(w.samples[w.samples.size() - 1 - i]), peak / 2) << c.name << " stops abruptly";
        }
    }
}

TEST(AssetSounds, SdlReadsThemAsSixteenBitAt22050)
{
    for (const char* name : {"selector.wav", "activate.wav", "deactivate.wav"}) {
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV(dataPath(name).c_str(), &spec, &buf, &len), nullptr) << dataPath(name) << ": " << SDL_GetError();
        EXPECT_EQ(spec.freq, 22050) << name;
        EXPECT_EQ(spec.format, AUDIO_S16LSB) << name;
        EXPECT_GT(len, 0u) << name;
        SDL_FreeWAV(buf);
    }
}

TEST(AssetSounds, ActivateRisesAndDeactivateFalls)
{
    Wav up = readWav(dataPath("activate.wav")), down = readWav(dataPath("deactivate.wav"));
    ASSERT_TRUE(up.ok && down.ok);
    size_t nu = up.samples.size(), nd = down.samples.size();
    EXPECT_GT(crossingRate(up, nu * 2 / 3, nu), crossingRate(up, 0, nu / 3) * 1.3);
    EXPECT_LT(crossingRate(down, nd * 2 / 3, nd) * 1.3, crossingRate(down, 0, nd / 3));
}
