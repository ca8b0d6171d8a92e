#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A short sound, decoded to floats (interleaved when stereo).
struct AudioClip {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;
    float Length() const {
        return channels > 0 && sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate) : 0;
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

namespace AudioClips {
// Decodes a PCM WAV file (8, 16, 24 or 32-bit integer, or 32-bit float; mono or
// stereo); null with `error` set when the file is not one.
AudioClipPtr DecodeWav(const std::vector<unsigned char>& bytes, std::string& error);
// A clip under the content folder by content path (".wav" may be left off).
// Loaded once; null with an error logged naming the file.
AudioClipPtr Load(const std::string& contentPath);
// Why the clip at `contentPath` cannot be played, or empty when it can (loads it
// like Load, without logging).
std::string Problem(const std::string& contentPath);
}  // namespace AudioClips

}  // namespace engine
