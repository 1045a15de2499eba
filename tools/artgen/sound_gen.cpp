// Sound effects: a short tick for each cursor step, a rising blip when a path starts and
// a falling one when it is committed or cancelled. Every sound fades in and out (no
// clicks) and peaks at about -4.4 dBFS.
#include "sound_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const double kTau = 6.283185307179586;
const int kRate = soundRate;
const double kPeak = 0.60; // of full scale

double fade(int i, int n, int in, int out)
{
    double a = i < in ? 0.5 - 0.5 * std::cos(kTau / 2 * i / in) : 1.0;
    int fromEnd = n - 1 - i;
    double b = fromEnd < out ? 0.5 - 0.5 * std::cos(kTau / 2 * fromEnd / out) : 1.0;
    return a * b;
}

std::vector<int16_t> normalise(const std::vector<double>& v)
{
    double peak = 0;
    for (double s : v)
        peak = std::max(peak, std::fabs(s));
    std::vector<int16_t> out(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(v[i] / peak * kPeak * 32767.0));
    return out;
}

} // namespace

std::vector<int16_t> tick()
{
    const int n = kRate * 35 / 1000; // 35 ms
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::exp(-t / 0.007) * fade(i, n, 44, 110);
        v[i] = env * (std::sin(kTau * 2400 * t) + 0.45 * std::sin(kTau * 3700 * t) + 0.25 * std::sin(kTau * 1200 * t));
    }
    return normalise(v);
}

std::vector<int16_t> blip(double f0, double f1)
{
    const int n = kRate * 150 / 1000; // 150 ms
    std::vector<double> v(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double x = static_cast<double>(i) / n;
        double f = f0 * std::pow(f1 / f0, x); // even glide on a musical scale
        phase += kTau * f / kRate;
        double env = fade(i, n, 110, 880) * (1.0 - 0.35 * x);
        v[i] = env * (std::sin(phase) + 0.30 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase));
    }
    return normalise(v);
}

namespace {

void put16(std::vector<uint8_t>& b, unsigned v)
{
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}

void put32(std::vector<uint8_t>& b, unsigned v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

} // namespace

bool writeWav(const char* path, const Sound& s)
{
    const unsigned dataBytes = static_cast<unsigned>(s.samples.size() * 2);
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, static_cast<unsigned>(s.rate));
    put32(b, static_cast<unsigned>(s.rate * 2));
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (int16_t v : s.samples)
        put16(b, static_cast<uint16_t>(v));
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return false;
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}
