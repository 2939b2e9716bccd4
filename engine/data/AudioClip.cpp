#include "engine/data/AudioClip.h"

#include "engine/data/JsonAssetFile.h"

#include <cstdint>

namespace engine {

namespace {

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

} // namespace

bool AudioClip::Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) {
    return extension == ".audio" ? ReadPlaceholder(bytes, error) : ReadWave(bytes, error);
}

bool AudioClip::ReadWave(std::string_view bytes, const ErrorSink& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error("not a RIFF WAVE file");
        return false;
    }
    std::uint32_t channels = 0, sampleRate = 0, blockAlign = 0;
    bool haveFormat = false;
    std::uint64_t dataBytes = 0;
    bool haveData = false;
    // Chunks: 4-byte id, 4-byte little-endian size, the body, a pad byte after odd sizes.
    std::size_t at = 12;
    while (at + 8 <= bytes.size() && !(haveFormat && haveData)) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = LittleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        const std::uint64_t available = bytes.size() - body;
        if (id == "fmt ") {
            if (size < 16 || available < 16) {
                error("WAVE format chunk is too short");
                return false;
            }
            channels = LittleEndian(bytes, body + 2, 2);
            sampleRate = LittleEndian(bytes, body + 4, 4);
            blockAlign = LittleEndian(bytes, body + 12, 2);
            haveFormat = true;
        } else if (id == "data") {
            // Streamed or truncated files claim more than they hold; count what is there.
            dataBytes = size < available ? size : available;
            haveData = true;
        }
        at = body + static_cast<std::size_t>(size < available ? size : available) + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error(haveFormat ? "WAVE file without a data chunk" : "WAVE file without a format chunk");
        return false;
    }
    if (channels == 0 || sampleRate == 0 || sampleRate > 0x7fffffffu || blockAlign == 0) {
        error("WAVE format with " + std::to_string(channels) + " channels, " + std::to_string(sampleRate) +
              " Hz and " + std::to_string(blockAlign) + "-byte frames cannot be played");
        return false;
    }
    m_channels = static_cast<int>(channels);
    m_frequency = static_cast<int>(sampleRate);
    m_length = static_cast<float>(static_cast<double>(dataBytes / blockAlign) / sampleRate);
    return true;
}

bool AudioClip::ReadPlaceholder(std::string_view bytes, const ErrorSink& error) {
    JsonAssetFile file(bytes, error);
    if (!file.IsObject()) return false;
    float length = 0.0f;
    if (!file.Take("length")) {
        error("missing key \"length\"");
        file.ReportUnknownKeys();
        return false;
    }
    bool ok = file.Read("length", length);
    if (ok && length < 0.0f) {
        error("key \"length\": a clip cannot be shorter than 0 seconds");
        ok = false;
    }
    file.ReportUnknownKeys();
    if (!ok) return false;
    m_length = length;
    m_frequency = 44100;
    m_channels = 2;
    return true;
}

} // namespace engine
