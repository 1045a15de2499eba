/*
 * Reads a whole file into memory and walks its RIFF chunks, taking the format from "fmt " and the
 * first channel's samples from "data". Data counts only after a format chunk that gave 16 bits and
 * at least one channel, so chunk order matters.
 */
#include "wav_file.h"

#include <fstream>
#include <iterator>

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

} // namespace

Wav readWav(const std::string& path)
{
    Wav w;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened leaves b empty and ends here with ok false.
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return w;
    size_t pos = 12;
    bool haveFmt = false;
    while (pos + 8 <= b.size()) {
        const std::string id(b.begin() + pos, b.begin() + pos + 4);
        const uint32_t len = le32(&b[pos + 4]);
        const uint8_t* body = &b[pos + 8];
        // Compared as what is left, so a huge length cannot wrap on 32-bit.
        if (len > b.size() - pos - 8)
            return w;
        if (id == "fmt " && len >= 16) {
            w.format = le16(body);
            w.channels = le16(body + 2);
            w.rate = static_cast<int>(le32(body + 4));
            w.bits = le16(body + 14);
            haveFmt = true;
        } else if (id == "data" && haveFmt && w.bits == 16 && w.channels > 0) {
            // Steps by whole frames: stereo moves 4 bytes a time, and a cut-off last frame is
            // dropped.
            for (uint32_t i = 0; i + 2 * w.channels <= len; i += 2 * w.channels)
                w.samples.push_back(static_cast<int16_t>(le16(body + i)));
            w.ok = true;
        }
        // Chunks are padded to even length, so len 5 moves on 14 bytes.
        pos += 8 + len + (len & 1);
    }
    return w;
}
