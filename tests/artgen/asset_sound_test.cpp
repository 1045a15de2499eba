// The three sounds: 16-bit PCM at 22050 Hz, short, no clicks, peaks below -3 dBFS, and
// the blips go the right way (activate rises, deactivate falls).
#include "asset_pixels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Wav {
    bool ok = false;
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<int16_t> samples; // first channel
};

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

Wav readWav(const std::string& path)
{
    Wav w;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return w;
    std::vector<uint8_t> b;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        b.insert(b.end(), buf, buf + n);
    std::fclose(f);
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return w;
    size_t pos = 12;
    bool haveFmt = false;
    while (pos + 8 <= b.size()) {
        std::string id(b.begin() + pos, b.begin() + pos + 4);
        uint32_t len = le32(&b[pos + 4]);
        const uint8_t* body = &b[pos + 8];
        if (pos + 8 + len > b.size())
            return w;
        if (id == "fmt " && len >= 16) {
            w.format = le16(body);
            w.channels = le16(body + 2);
            w.rate = static_cast<int>(le32(body + 4));
            w.bits = le16(body + 14);
            haveFmt = true;
        } else if (id == "data" && haveFmt && w.bits == 16 && w.channels > 0) {
            for (uint32_t i = 0; i + 2 * w.channels <= len; i += 2 * w.channels)
                w.samples.push_back(static_cast<int16_t>(le16(body + i)));
            w.ok = true;
        }
        pos += 8 + len + (len & 1);
    }
    return w;
}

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
