/*
 * Turns the bytes of a WAV, Ogg Vorbis or JSON placeholder file into a clip whose length, rate and
 * channel count are known after reading, while the samples are decoded later. Read() picks a
 * reader by extension; the WAV and Ogg readers check the headers and keep the encoded bytes in
 * m_encoded. The first GetData() that passes its checks calls Decode(), which fills m_decoded with
 * interleaved floats and then drops the encoded bytes. VorbisReader lets the Ogg library read from
 * memory, both for the header check and for decoding.
 */
#include "engine/data/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/data/JsonAssetFile.h"

// The library's header otherwise defines callback tables this file does not use.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Folds the bytes from the highest down, so 44 AC 00 00 (hex) gives 0xAC44, or 44100. The caller
// must have checked that `count` bytes, at most 4, exist at `at`.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

constexpr std::uint32_t kWavePcm = 1;
constexpr std::uint32_t kWaveFloat = 3;
constexpr std::uint32_t kWaveExtensible = 0xFFFE;

// ---- Ogg Vorbis from memory -------------------------------------------------------------

struct MemoryFile {
    std::string_view bytes;
    // Stays within 0 and bytes.size(), which keeps the subtraction in MemoryRead from wrapping
    // around.
    std::size_t at = 0;
};

std::size_t MemoryRead(void* out, std::size_t size, std::size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    // Counts whole items only, as fread does: with 30 bytes left and items of 4, at most 7 are
    // copied and 2 bytes stay unread.
    const std::size_t items = std::min(count, (file->bytes.size() - file->at) / size);
    std::memcpy(out, file->bytes.data() + file->at, items * size);
    file->at += items * size;
    return items;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file->at)
                                                  : static_cast<ogg_int64_t>(file->bytes.size());
    const ogg_int64_t target = base + offset;
    // The position just past the last byte is allowed, because the library seeks to the end to
    // learn the file's size. A refused seek leaves the position as it was.
    if (target < 0 || target > static_cast<ogg_int64_t>(file->bytes.size())) return -1;
    file->at = static_cast<std::size_t>(target);
    return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

/// An open Ogg Vorbis stream over bytes in memory; closed with the object.
class VorbisReader {
public:
    explicit VorbisReader(std::string_view bytes) : m_file{bytes} {
        // The close callback is null since there is nothing to close: the bytes belong to the
        // caller and must outlive the reader.
        const ov_callbacks callbacks{&MemoryRead, &MemorySeek, nullptr, &MemoryTell};
        m_result = ov_open_callbacks(&m_file, &m_vorbis, nullptr, 0, callbacks);
    }
    ~VorbisReader() {
        // After a failed open the library has already released its own state, so only a successful
        // one is cleared here.
        if (m_result == 0) ov_clear(&m_vorbis);
    }
    // The library keeps a pointer to m_file inside this object, so a copy would read through the
    // original's position and clear the same decoder state twice.
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    /// 0 when open, else the library's error code.
    int Result() const { return m_result; }
    OggVorbis_File* Get() { return &m_vorbis; }

private:
    MemoryFile m_file;
    OggVorbis_File m_vorbis{};
    int m_result = -1;
};

std::string VorbisError(int code) {
    switch (code) {
    case OV_ENOTVORBIS: return "not an Ogg Vorbis file";
    case OV_EREAD: return "Ogg Vorbis file cannot be read";
    case OV_EVERSION: return "Ogg Vorbis file of an unknown version";
    case OV_EBADHEADER: return "Ogg Vorbis file with a broken header";
    case OV_EFAULT: return "Ogg Vorbis decoder failure";
    default: return "Ogg Vorbis file cannot be read (error " + std::to_string(code) + ")";
    }
}

// ---- WAV samples --------------------------------------------------------------------------

float PcmSample(const unsigned char* p, int bits) {
    switch (bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f; // 8-bit WAV samples are unsigned
    // The cast to a signed 16-bit value brings in the sign: bytes 00 80 (hex) become -32768 and so
    // -1.0, while FF 7F gives just under 1.0.
    case 16: return static_cast<float>(static_cast<std::int16_t>(p[0] | p[1] << 8)) / 32768.0f;
    case 24: {
        // The three bytes go into the top of the word so that the sign bit lands in place. The low
        // byte is zero, so dividing by 256 is exact: 00 00 80 (hex) gives -8388608 and then -1.0.
        const std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                         static_cast<std::uint32_t>(p[1]) << 16 |
                                                         static_cast<std::uint32_t>(p[2]) << 24);
        return static_cast<float>(v / 256) / 8388608.0f;
    }
    default: {
        const std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                                         static_cast<std::uint32_t>(p[1]) << 8 |
                                                         static_cast<std::uint32_t>(p[2]) << 16 |
                                                         static_cast<std::uint32_t>(p[3]) << 24);
        return static_cast<float>(static_cast<double>(v) / 2147483648.0);
    }
    }
}

/// The sample as stored; a double, since a 64-bit one may lie beyond any float.
double FloatSample(const unsigned char* p, int bits) {
    // `bits` must be 32 or 64, which ReadWave ensures before it marks a clip as Float. The bytes
    // are assembled as an integer and copied bit for bit, so the result does not depend on the
    // machine's byte order.
    if (bits == 32) {
        const std::uint32_t raw = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                  static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        float value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    std::uint64_t raw = 0;
    for (int i = 7; i >= 0; --i) raw = raw << 8 | p[i];
    double value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

} // namespace

// Clears what an earlier read left behind; with m_decodeTried still set, Decode() would answer for
// the old bytes. The encoding stays None unless a reader finds samples it can decode.
bool AudioClip::Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) {
    m_encoding = Encoding::None;
    m_encoded.clear();
    m_decoded.clear();
    m_decodeTried = m_decodeFailed = false;
    if (extension == ".audio") return ReadPlaceholder(bytes, error);
    if (extension == ".ogg") return ReadVorbis(bytes, error);
    return ReadWave(bytes, error);
}

bool AudioClip::ReadWave(std::string_view bytes, const ErrorSink& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error("not a RIFF WAVE file");
        return false;
    }
    std::uint32_t formatTag = 0, channels = 0, sampleRate = 0, blockAlign = 0, bits = 0;
    bool haveFormat = false;
    std::size_t dataAt = 0;
    std::uint64_t dataBytes = 0;
    bool haveData = false;
    // Chunks: 4-byte id, 4-byte little-endian size, the body, a pad byte after odd sizes.
    std::size_t at = 12;
    // Needs a whole 8-byte chunk header, and stops once both chunks are found, in either order.
    // Chunks with other ids are skipped.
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
            formatTag = LittleEndian(bytes, body, 2);
            channels = LittleEndian(bytes, body + 2, 2);
            sampleRate = LittleEndian(bytes, body + 4, 4);
            blockAlign = LittleEndian(bytes, body + 12, 2);
            bits = LittleEndian(bytes, body + 14, 2);
            // The extensible format names the real one in the first two bytes of its sub-format.
            if (formatTag == kWaveExtensible && size >= 26 && available >= 26)
                formatTag = LittleEndian(bytes, body + 24, 2);
            haveFormat = true;
        } else if (id == "data") {
            // Streamed or truncated files claim more than they hold; count what is there.
            dataAt = body;
            // A recorder that never filled in its size may claim 0xFFFFFFFF; with 1000 bytes left
            // in the file, 1000 are counted.
            dataBytes = size < available ? size : available;
            haveData = true;
        }
        // An odd size is followed by a pad byte: a 5-byte chunk whose body starts at 20 puts the
        // next header at 26. Using the smaller of size and available keeps `at` from running far
        // past the end, where the loop then stops.
        at = body + static_cast<std::size_t>(size < available ? size : available) + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error(haveFormat ? "WAVE file without a data chunk" : "WAVE file without a format chunk");
        return false;
    }
    // The rate must fit the int in m_frequency, and zero values would break the divisions below.
    if (channels == 0 || sampleRate == 0 || sampleRate > 0x7fffffffu || blockAlign == 0) {
        error("WAVE format with " + std::to_string(channels) + " channels, " + std::to_string(sampleRate) +
              " Hz and " + std::to_string(blockAlign) + "-byte frames cannot be played");
        return false;
    }
    m_channels = static_cast<int>(channels);
    m_frequency = static_cast<int>(sampleRate);
    // A trailing partial frame is dropped: 1003 bytes of 4-byte frames make 250 frames. m_samples
    // counts frames, not single channel values.
    m_samples = static_cast<std::int64_t>(dataBytes / blockAlign);
    m_length = static_cast<float>(static_cast<double>(m_samples) / sampleRate);
    const bool pcm = formatTag == kWavePcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = formatTag == kWaveFloat && (bits == 32 || bits == 64);
    // Tightly packed frames are required, such as 4 bytes for 16-bit stereo, since Decode() steps
    // through them without gaps. Other formats still load with their length and rate, but the
    // encoding stays None and no bytes are kept.
    if ((pcm || floating) && blockAlign == channels * (bits / 8)) {
        m_encoding = pcm ? Encoding::Pcm : Encoding::Float;
        m_bitsPerSample = static_cast<int>(bits);
        m_encoded.assign(bytes.substr(dataAt, static_cast<std::size_t>(m_samples) * blockAlign));
    }
    return true;
}

bool AudioClip::ReadVorbis(std::string_view bytes, const ErrorSink& error) {
    VorbisReader reader(bytes);
    if (reader.Result() != 0) {
        error(VorbisError(reader.Result()));
        return false;
    }
    OggVorbis_File* vf = reader.Get();
    vorbis_info* info = ov_info(vf, 0);
    const ogg_int64_t frames = ov_pcm_total(vf, -1);
    if (!info || info->channels <= 0 || info->rate <= 0 || info->rate > 0x7fffffffL || frames < 0) {
        error("Ogg Vorbis file without a usable stream");
        return false;
    }
    // Chained files may change format between their streams; one clip has one format.
    for (int link = 1; link < ov_streams(vf); ++link) {
        const vorbis_info* other = ov_info(vf, link);
        if (!other || other->channels != info->channels || other->rate != info->rate) {
            error("Ogg Vorbis file whose streams change their channels or rate");
            return false;
        }
    }
    // The length is the granule position of the last page, which a file can set to anything.
    // No packet decodes to more than half the long block, and every packet takes at least one
    // byte of the file, so a longer claim is a lie (and would overflow or exhaust memory).
    const ogg_int64_t framesPerByte = std::max(vorbis_info_blocksize(info, 1) / 2, 0);
    // With a long block of 2048, each byte may account for 1024 frames, so a 1000-byte file may
    // claim at most 1,024,000.
    const ogg_int64_t maxFrames = framesPerByte * static_cast<ogg_int64_t>(bytes.size());
    // Frames times channels must also fit the decoded buffer (and not wrap around).
    const auto maxSamples = static_cast<ogg_int64_t>(
        std::min<std::uint64_t>(m_decoded.max_size(), std::numeric_limits<std::int64_t>::max()));
    // Dividing the limit by the channels, instead of multiplying the frames, keeps the test itself
    // from overflowing.
    if (frames > maxFrames || frames > maxSamples / info->channels) {
        error("Ogg Vorbis file claims " + std::to_string(frames) + " sample frames of " +
              std::to_string(info->channels) + " channels, more than its " + std::to_string(bytes.size()) +
              " bytes can hold; the clip is refused");
        return false;
    }
    m_channels = info->channels;
    m_frequency = static_cast<int>(info->rate);
    m_samples = frames;
    m_length = static_cast<float>(static_cast<double>(frames) / static_cast<double>(info->rate));
    m_encoding = Encoding::Vorbis;
    // The whole file is kept, because Decode() opens it afresh.
    m_encoded.assign(bytes);
    return true;
}

// Builds a clip with timing but no samples from a JSON object with a "length" in seconds. Zero is
// accepted; m_encoding remains None, as Read() set it.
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
    // A length of 1.5 seconds gives 66150 frames at 44100 Hz.
    m_samples = static_cast<std::int64_t>(std::llround(static_cast<double>(length) * m_frequency));
    return true;
}

// ---- Samples ------------------------------------------------------------------------------

bool AudioClip::Decode() const {
    // Decoding is tried once per read, and later calls repeat its outcome. A failure cannot be
    // retried, since the encoded bytes are gone by then.
    if (m_decodeTried) return !m_decodeFailed;
    m_decodeTried = true;
    const std::size_t total = static_cast<std::size_t>(m_samples) * static_cast<std::size_t>(m_channels);
    if (m_encoding == Encoding::Vorbis) {
        // Grown as the data decodes rather than to the claimed length, which the file may not
        // hold; GetData plays what it lacks as silence.
        m_decoded.clear();
        // Views m_encoded, so it must be destroyed before that string is cleared; the enclosing
        // block sees to it.
        VorbisReader reader(m_encoded);
        m_decodeFailed = reader.Result() != 0;
        std::size_t written = 0;
        while (!m_decodeFailed && written < total) {
            float** pcm = nullptr;
            int section = 0;
            const long frames = ov_read_float(reader.Get(), &pcm, 4096, &section);
            // Zero marks the end of the stream, which may come before `total` and is not a
            // failure.
            if (frames == 0) break;
            // OV_HOLE is itself negative, so it has to be tested before the general error check.
            if (frames == OV_HOLE) continue; // a gap in the data; decoding goes on after it
            if (frames < 0) {
                m_decodeFailed = true;
                break;
            }
            // Cuts the last block to the claimed length: in stereo, with 1000 values left to
            // write, at most 500 of its frames are taken.
            const std::size_t take =
                std::min(static_cast<std::size_t>(frames), (total - written) / static_cast<std::size_t>(m_channels));
            m_decoded.resize(written + take * static_cast<std::size_t>(m_channels));
            // The library returns one array per channel, valid only until its next call, so the
            // values are copied and interleaved right away. ReadVorbis made sure that chained
            // streams share one channel count.
            for (std::size_t f = 0; f < take; ++f)
                for (int c = 0; c < m_channels; ++c) m_decoded[written++] = pcm[c][f];
        }
    } else {
        m_decoded.assign(total, 0.0f);
        const std::size_t bytesPerSample = static_cast<std::size_t>(m_bitsPerSample / 8);
        const auto* p = reinterpret_cast<const unsigned char*>(m_encoded.data());
        // Float files may hold anything: the clip promises -1..1, and a sample that is not a
        // finite number would poison a whole mix, so it reads as silence.
        std::size_t notNumbers = 0, outside = 0;
        // ReadWave kept exactly `total` samples of this width, so `p` stays inside m_encoded.
        for (std::size_t i = 0; i < total; ++i, p += bytesPerSample) {
            if (m_encoding == Encoding::Pcm) {
                m_decoded[i] = PcmSample(p, m_bitsPerSample);
                continue;
            }
            const double value = FloatSample(p, m_bitsPerSample);
            const bool finite = std::isfinite(value);
            notNumbers += !finite;
            outside += finite && std::abs(value) > 1.0;
            // Clamped while still a double, since a 64-bit value such as 1e300 would not fit a
            // float.
            m_decoded[i] = finite ? static_cast<float>(std::clamp(value, -1.0, 1.0)) : 0.0f;
        }
        if (notNumbers > 0 || outside > 0)
            Log::Warning("AudioClip " + GetName() + ": holds samples that are not finite numbers (" +
                             std::to_string(notNumbers) + ") or lie outside -1..1 (" + std::to_string(outside) +
                             "); they read as 0 and as -1 or 1.",
                         this);
    }
    // The decoded samples replace the file's bytes.
    m_encoded.clear();
    // Clearing alone would usually keep the string's capacity; this asks for the memory back.
    m_encoded.shrink_to_fit();
    if (m_decodeFailed) {
        m_decoded.clear();
        Log::Error("AudioClip " + GetName() + ": the samples cannot be decoded", this);
    }
    return !m_decodeFailed;
}

// Fills `data` with interleaved values, starting at a frame offset and looping to the clip's start
// as often as needed. A clip without samples returns false without a log entry, while a bad offset
// is logged.
bool AudioClip::GetData(std::span<float> data, std::int64_t offsetSamples) const {
    if (!HasSampleData() || m_samples <= 0) return false;
    if (offsetSamples < 0 || offsetSamples >= m_samples) {
        Log::Error("AudioClip " + GetName() + ": sample offset " + std::to_string(offsetSamples) +
                       " lies outside the clip's " + std::to_string(m_samples) + " samples",
                   this);
        return false;
    }
    if (!Decode()) return false;
    const std::size_t total = static_cast<std::size_t>(m_samples) * static_cast<std::size_t>(m_channels);
    std::size_t from = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(m_channels);
    for (float& out : data) {
        out = from < m_decoded.size() ? m_decoded[from] : 0.0f; // past what an Ogg file held
        // Wraps at the claimed length, not at what was decoded, so a loop keeps its timing. With 4
        // stereo frames and offset 3, four floats come from indices 6, 7, 0 and 1.
        if (++from == total) from = 0;
    }
    return true;
}

} // namespace engine
