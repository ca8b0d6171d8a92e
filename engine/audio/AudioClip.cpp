/*
 * Turns WAV bytes into float samples between -1 and 1, and keeps the result for each content path.
 * Load and Problem both go through LoadOnce, which finds the file, reads it whole, and passes the
 * bytes to DecodeWav. The cache entry they share holds either a clip or the reason there is none,
 * so a path is read from disk once, whichever of the two asks first.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine::AudioClips {

namespace {
// WAV numbers are little-endian, and building them byte by byte works on any host and at any
// alignment. Bytes 44 AC 00 00 (hex) give 68 + 172 * 256 = 44100. The top byte is cast first so
// that its shift cannot run into the sign bit of an int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

// Walks the chunks first and judges the format afterwards, so unknown chunks are skipped and the
// format may come after the samples. On failure only the error is set; on success it is left
// untouched.
AudioClipPtr DecodeWav(const std::vector<unsigned char>& b, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = U32(&b[at + 4]);
        const unsigned char* body = &b[at + 8];
        size_t room = b.size() - (at + 8);
        if (size > room) size = static_cast<uint32_t>(room);  // a truncated last chunk plays what is there
        // The fields read below end at byte 16 of the body, and the sub-format at byte 26, hence
        // the two size checks.
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            if (format == 0xFFFE && size >= 26) format = U16(body + 24);  // extensible: the sub-format
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            // Points into the caller's bytes without copying. If there are several data chunks,
            // the last one wins.
            data = body;
            dataSize = size;
        }
        // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by
        // 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!data || (!pcm && !flt) || channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
        error = "unsupported WAV (want PCM or float, mono or stereo)";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->channels = channels;
    size_t step = static_cast<size_t>(bits / 8), n = dataSize / step;
    // Drops an incomplete last frame, so the sample count is a multiple of the channels. Ten bytes
    // of 16-bit stereo hold 5 samples, of which 4 are kept.
    clip->samples.resize(n - n % static_cast<size_t>(channels));
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        const unsigned char* p = data + i * step;
        float v = 0;
        // 8-bit samples are unsigned with silence at 128, so 192 becomes 64 / 128 = 0.5. The wider
        // integer formats are signed and are divided by their full range.
        if (flt) std::memcpy(&v, p, 4);
        else if (bits == 8) v = (static_cast<float>(p[0]) - 128) / 128.0f;
        else if (bits == 16) v = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
        else if (bits == 24) {
            // The three bytes go into the top of the word so that their sign bit becomes the sign
            // of the int32. Bytes 00 00 C0 (hex) become -1073741824, and dividing by 2^31 gives
            // -0.5.
            uint32_t u = (static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 24);
            v = static_cast<float>(static_cast<int32_t>(u)) / 2147483648.0f;
        }
        else v = static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
        clip->samples[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;  // float files can hold anything
    }
    return clip;
}

namespace {
struct Loaded {
    AudioClipPtr clip;
    std::string problem;
    bool told = false;  // the problem has been logged
};

// Failures are cached too, so a file added later is not noticed. The key is the path as written:
// the same sound with and without ".wav" has two entries. The returned reference stays valid
// because map entries do not move when others are added.
Loaded& LoadOnce(const std::string& contentPath) {
    static std::map<std::string, Loaded> cache;
    if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
    Loaded& entry = cache[contentPath];
    auto file = Resources::Resolve(contentPath);
    if (!file) file = Resources::Resolve(contentPath, ".wav");
    if (!file) {
        entry.problem = "sound \"" + contentPath + "\": no such file under the content folder";
        return entry;
    }
    std::ifstream in(*file, std::ios::binary);
    // A file that cannot be opened gives no bytes, which DecodeWav then refuses as too short.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    entry.clip = DecodeWav(bytes, error);
    if (!entry.clip) entry.problem = "sound \"" + contentPath + "\" (" + file->string() + "): " + error;
    return entry;
}
}  // namespace

AudioClipPtr Load(const std::string& contentPath) {
    if (contentPath.empty()) return nullptr;
    Loaded& entry = LoadOnce(contentPath);
    // Logs a problem once per path, however often the sound is asked for. Problem does not set the
    // flag, so a check made earlier does not silence this message.
    if (!entry.clip && !entry.told) Debug::LogError(entry.problem);
    entry.told = true;
    return entry.clip;
}

std::string Problem(const std::string& contentPath) {
    if (contentPath.empty()) return "";
    return LoadOnce(contentPath).problem;
}

}  // namespace engine::AudioClips
