/*
 * Builds small WAVE and Ogg Vorbis files in memory, has an AudioClip read them and checks the
 * format, length, decoded samples, error messages and log output. `Wave` wraps raw sample bytes in
 * a header, `OggSine` runs the libvorbis encoder, and `ClaimingLength` rewrites the length stored
 * in an encoded file. The fixture hands those bytes to `AudioClip::Read`, which reports problems
 * through a callback, and the tests then pull floats out with `GetData`. Vorbis is lossy, so Ogg
 * levels are checked within tolerances, while WAVE samples have to match computed values.
 */
#include "engine/data/AudioClip.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::LogCapture;
using engine::LogLevel;

// Emits the lowest `bytes` bytes of the value, least significant first, and drops the rest:
// 0x400000 in 3 bytes becomes 00 00 40. Shifting rather than copying memory gives the same result
// whatever the host's byte order.
std::string LittleEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

/// A WAVE file with the given format and the raw bytes of its data chunk.
std::string Wave(std::uint32_t formatTag, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
                 const std::string& data) {
    // Bytes per frame, that is one sample for each channel: 2 channels of 16 bits give 4.
    // Multiplied by the rate it also gives the byte rate in the header.
    const std::uint32_t block = channels * bits / 8;
    const std::string fmt = "fmt " + LittleEndian(16, 4) + LittleEndian(formatTag, 2) + LittleEndian(channels, 2) +
                            LittleEndian(rate, 4) + LittleEndian(rate * block, 4) + LittleEndian(block, 2) +
                            LittleEndian(bits, 2);
    const std::string body = "WAVE" + fmt + "data" + LittleEndian(data.size(), 4) + data;
    // The RIFF size counts from "WAVE" onwards, so it leaves out the 8 bytes of tag and size in
    // front of the body.
    return "RIFF" + LittleEndian(body.size(), 4) + body;
}

// Copies the bit pattern, since a cast would convert the number: 0.25f has to be stored as
// 0x3E800000, not as 0.
std::string FloatBytes(float value) {
    std::uint32_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    return LittleEndian(raw, 4);
}

std::string DoubleBytes(double value) {
    std::uint64_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    return LittleEndian(raw, 8);
}

/// `seconds` of a sine wave of `amplitude` at 441 Hz, encoded as Ogg Vorbis; with
/// `pagePerPacket` each audio packet gets a page of its own.
std::string OggSine(int channels, int rate, double seconds, float amplitude, bool pagePerPacket = false) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // EXPECT instead of ASSERT, here and in `ClaimingLength`, because ASSERT cannot leave a
    // function that returns a value.
    EXPECT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.5f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);

    std::string file;
    ogg_page page;
    // `page` only points at memory held by the stream state, so both parts are copied out before
    // the next call on the stream.
    auto append = [&] { file.append(reinterpret_cast<const char*>(page.header), page.header_len)
                            .append(reinterpret_cast<const char*>(page.body), page.body_len); };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // The three header packets have to come first and in this order. Flushing them before any
    // audio is added makes the audio start on a page of its own, as Vorbis in Ogg requires.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &page) != 0) append();

    // Rounded to whole frames: 0.5 s at 22050 Hz gives 11025, the count expected from `Samples()`
    // later.
    const int frames = static_cast<int>(std::lround(seconds * rate));
    float** buffer = vorbis_analysis_buffer(&vd, frames);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            buffer[c][f] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * 441.0 * f / rate));
    vorbis_analysis_wrote(&vd, frames);
    // Writing zero frames marks the end of the input. Without it the encoder would keep waiting
    // for more data and the last packet would not be marked as the end of the stream.
    vorbis_analysis_wrote(&vd, 0);

    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        // No packet is asked for here, because the block goes through the bitrate manager, which
        // hands finished packets out in the inner loop.
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
            // A flush forces out a page after each packet, while pageout waits until enough data
            // has gathered to fill one.
            ogg_stream_packetin(&os, &packet);
            while ((pagePerPacket ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) != 0) append();
        }
    }
    while (ogg_stream_flush(&os, &page) != 0) append();

    // The block and the dsp state depend on `vi`, so it is cleared after them.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return file;
}

/// The Ogg file with the granule position of its last page (the length a reader takes from it,
/// when the file has more than one audio page) set to `frames`, and the page's checksum made to match.
std::string ClaimingLength(std::string file, std::int64_t frames) {
    // Each Ogg page opens with this pattern, so the last match is taken as the start of the final
    // page.
    const std::size_t last = file.rfind("OggS");
    EXPECT_NE(last, std::string::npos);
    auto* header = reinterpret_cast<unsigned char*>(file.data() + last);
    // A page header is 27 fixed bytes plus a segment table whose entry count is in byte 26: with 3
    // entries the body starts 30 bytes in.
    const std::size_t headerLength = 27 + header[26];
    ogg_page page{header, static_cast<long>(headerLength), header + headerLength,
                  static_cast<long>(file.size() - last - headerLength)};
    // The granule position fills header bytes 6 to 13, lowest byte first. `header` points into
    // `file`, so this edits the string that is returned. It has to happen before the checksum is
    // set, because the checksum covers these bytes.
    for (int i = 0; i < 8; ++i) header[6 + i] = static_cast<unsigned char>(static_cast<std::uint64_t>(frames) >> (8 * i));
    ogg_page_checksum_set(&page);
    EXPECT_EQ(ogg_page_granulepos(&page), frames);
    return file;
}

class AudioClipTest : public ::testing::Test {
protected:
    // Clears the errors first, so that a count checked afterwards belongs to this read alone. The
    // log is not cleared and gathers messages over the whole test.
    bool Read(const std::string& bytes, const std::string& extension) {
        errors.clear();
        return clip.Read(bytes, extension, [this](std::string e) { errors.push_back(std::move(e)); });
    }
    AudioClip clip;
    std::vector<std::string> errors;
    LogCapture log;
};

struct WaveCase {
    const char* name;
    std::uint32_t formatTag;
    std::uint32_t bits;
    std::string data; // two mono samples
    float first, second;
};

TEST_F(AudioClipTest, WaveSamplesOfEveryPlainEncodingReadAsMinusOneToOne) {
    // Integers are divided by half their range, so 16384 / 32768 gives 0.5 and 0x8000, which is
    // -32768, gives -1. 8-bit data is unsigned with its middle at 0x80, so 0x00 is the lowest
    // value. That string needs its explicit length because it contains a zero byte.
    const std::vector<WaveCase> cases = {
        {"8-bit", 1, 8, std::string("\x80\x00", 2), 0.0f, -1.0f},
        {"16-bit", 1, 16, LittleEndian(16384, 2) + LittleEndian(0x8000, 2), 0.5f, -1.0f},
        {"24-bit", 1, 24, LittleEndian(0x400000, 3) + LittleEndian(0xC00000, 3), 0.5f, -0.5f},
        {"32-bit", 1, 32, LittleEndian(0x40000000, 4) + LittleEndian(0x80000000, 4), 0.5f, -1.0f},
        {"float", 3, 32, FloatBytes(0.25f) + FloatBytes(-0.75f), 0.25f, -0.75f},
        {"double", 3, 64, DoubleBytes(0.125) + DoubleBytes(1.0), 0.125f, 1.0f},
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Read(Wave(c.formatTag, 1, 8000, c.bits, c.data), ".wav"));
        EXPECT_TRUE(clip.HasSampleData());
        EXPECT_EQ(clip.Samples(), 2);
        // 9 lies outside the range of valid samples, so an element that `GetData` left unwritten
        // would show up.
        float samples[2] = {9.0f, 9.0f};
        ASSERT_TRUE(clip.GetData(samples, 0));
        EXPECT_FLOAT_EQ(samples[0], c.first);
        EXPECT_FLOAT_EQ(samples[1], c.second);
    }
}

TEST_F(AudioClipTest, FloatWaveSamplesAreClampedToMinusOneToOneAndNotNumbersReadAsSilence) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Stored value and expected sample. Infinities become 0 like NaN instead of being clamped to 1
    // or -1, which makes three non-finite values and two out of range.
    const std::vector<std::pair<double, float>> samples = {
        {inf, 0.0f}, {-inf, 0.0f}, {nan, 0.0f}, {3.5, 1.0f}, {-1e30, -1.0f}, {1.0, 1.0f}, {-0.5f, -0.5f}};
    for (const std::uint32_t bits : {32u, 64u}) {
        SCOPED_TRACE(std::to_string(bits) + "-bit");
        std::string data;
        for (const auto& [stored, read] : samples)
            data += bits == 32 ? FloatBytes(static_cast<float>(stored)) : DoubleBytes(stored);
        // Converted to float before clamping, this would turn into infinity and read as 0; the
        // expected 1 needs the clamp to work on the double. It also raises the out-of-range count
        // from 2 to 3.
        if (bits == 64) data += DoubleBytes(1e300); // beyond any float
        ASSERT_TRUE(Read(Wave(3, 1, 8000, bits, data), ".wav"));
        // Leaves just the messages of the two `GetData` calls below, the second of which must not
        // repeat the warning.
        log.Clear();
        std::vector<float> out(static_cast<std::size_t>(clip.Samples()), 9.0f);
        ASSERT_TRUE(clip.GetData(out, 0));
        ASSERT_TRUE(clip.GetData(out, 0));
        for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(out[i], samples[i].second) << "sample " << i;
        if (bits == 64) {
            EXPECT_EQ(out.back(), 1.0f);
        }
        // Once per clip, with the counts.
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, bits == 32 ? "finite numbers (3) or lie outside -1..1 (2)"
                                                                    : "finite numbers (3) or lie outside -1..1 (3)"));
    }
}

TEST_F(AudioClipTest, GetDataInterleavesChannelsStartsAtTheOffsetAndWraps) {
    std::string data;
    // The right channel is the negated left one: 0x10000 - 1000 is 64536, the 16-bit pattern of
    // -1000.
    for (int frame = 0; frame < 4; ++frame) data += LittleEndian(1000 * (frame + 1), 2) + LittleEndian(0x10000 - 1000 * (frame + 1), 2);
    ASSERT_TRUE(Read(Wave(1, 2, 44100, 16, data), ".wav"));
    EXPECT_EQ(clip.Channels(), 2);
    std::vector<float> out(6);
    // The offset counts frames, not floats, and six floats hold three stereo frames.
    ASSERT_TRUE(clip.GetData(out, 2)); // frames 2, 3, then 0 again
    const float unit = 1000.0f / 32768.0f;
    const std::vector<float> expected = {3 * unit, -3 * unit, 4 * unit, -4 * unit, 1 * unit, -1 * unit};
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;

    // Valid offsets are 0 to 3 for four frames. The length itself is already refused, and each
    // refusal logs an error.
    EXPECT_FALSE(clip.GetData(out, 4));
    EXPECT_FALSE(clip.GetData(out, -1));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(AudioClipTest, OtherWaveEncodingsAndPlaceholdersHaveALengthButNoSamples) {
    ASSERT_TRUE(Read(Wave(2, 1, 8000, 16, std::string(800, '\0')), ".wav")); // ADPCM
    // 800 bytes at 8000 Hz times 2 bytes is 800 / 16000 = 0.05 s.
    EXPECT_FLOAT_EQ(clip.Length(), 0.05f);
    EXPECT_FALSE(clip.HasSampleData());
    float out[4] = {};
    EXPECT_FALSE(clip.GetData(out, 0));

    ASSERT_TRUE(Read(R"({"length": 0.5})", ".audio"));
    // 0.5 s gives 22050 samples, so a placeholder without a rate counts at 44100 Hz.
    EXPECT_EQ(clip.Samples(), 22050);
    EXPECT_FALSE(clip.HasSampleData());
    EXPECT_FALSE(clip.GetData(out, 0));
    // Asking for samples that do not exist returns false quietly, unlike a bad offset.
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(AudioClipTest, OggVorbisGivesItsFormatLengthAndDecodedSamples) {
    ASSERT_TRUE(Read(OggSine(2, 22050, 0.5, 0.5f), ".ogg")) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_EQ(clip.Frequency(), 22050);
    EXPECT_EQ(clip.Samples(), 11025);
    EXPECT_NEAR(clip.Length(), 0.5f, 1e-6f);
    ASSERT_TRUE(clip.HasSampleData());

    std::vector<float> samples(static_cast<std::size_t>(clip.Samples()) * 2);
    ASSERT_TRUE(clip.GetData(samples, 0));
    float peak = 0.0f;
    double squares = 0.0;
    for (std::size_t i = 2000; i < samples.size(); ++i) { // past the encoder's start-up
        peak = std::max(peak, std::abs(samples[i]));
        squares += static_cast<double>(samples[i]) * samples[i];
    }
    EXPECT_NEAR(peak, 0.5f, 0.05f);
    // The root mean square of a sine is its amplitude over the square root of 2, here about 0.354.
    // Together with the peak it tells a real sine from noise or a lone spike.
    EXPECT_NEAR(std::sqrt(squares / static_cast<double>(samples.size() - 2000)), 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_FLOAT_EQ(samples[2 * 100], samples[2 * 100 + 1]); // both channels carry the same wave
}

// Empty input, another container and a truncated file all have to end in a single error with the
// same wording.
TEST_F(AudioClipTest, BrokenOggFilesAreReportedAndRefused) {
    const std::string ogg = OggSine(1, 8000, 0.2, 0.5f);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not an Ogg Vorbis file"},
        {"RIFF....WAVE", "not an Ogg Vorbis file"},
        {ogg.substr(0, 1000), "not an Ogg Vorbis file"}, // cut inside the set-up headers
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_FALSE(Read(bytes, ".ogg"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], message);
    }
}

TEST_F(AudioClipTest, OggFilesClaimingMoreSamplesThanTheyCanHoldAreRefusedWithOneError) {
    // The claimed length is `frames + framesPerByte * size`, so a claim can be fixed or grow with
    // the encoded file.
    struct Case {
        const char* what;
        int channels;
        std::int64_t frames;        // claimed, plus
        std::int64_t framesPerByte; // times the file's size
    };
    // A Vorbis packet yields at most 4096 frames, half the longest block of 8192, so the first
    // case claims one frame more than 4096 for each byte. In the second, 2^40 frames of 4-byte
    // floats make 4 TiB. In the last, 2^62 frames times 4 channels is 2^64, which is 0 in 64 bits
    // and would slip past a check made after multiplying.
    const Case cases[] = {
        {"more than the longest blocks could fill", 1, 1, 4096},
        {"4 TiB of samples", 1, std::int64_t{1} << 40, 0},
        {"more than any buffer holds", 1, std::int64_t{1} << 62, 0},
        {"frames times channels wraps around to 0", 4, std::int64_t{1} << 62, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One page per packet, so that the length is taken from the last page, the one
        // `ClaimingLength` changes.
        const std::string honest = OggSine(c.channels, 8000, 0.2, 0.5f, true);
        const std::int64_t claimed = c.frames + c.framesPerByte * static_cast<std::int64_t>(honest.size());
        ASSERT_FALSE(Read(ClaimingLength(honest, claimed), ".ogg"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("claims " + std::to_string(claimed) + " sample frames"), std::string::npos) << errors[0];
        EXPECT_FALSE(clip.HasSampleData());
        float out[8] = {};
        EXPECT_FALSE(clip.GetData(out, 0));
    }
    // A longer claim the data could hold reads; what the file lacks plays as silence.
    ASSERT_TRUE(Read(ClaimingLength(OggSine(1, 8000, 0.2, 0.5f, true), 16000), ".ogg"));
    // The claim counts, not the 1600 frames that were encoded.
    EXPECT_EQ(clip.Samples(), 16000);
    std::vector<float> out(16000, 9.0f);
    ASSERT_TRUE(clip.GetData(out, 0));
    EXPECT_GT(*std::max_element(out.begin(), out.begin() + 1600), 0.4f);
    EXPECT_TRUE(std::all_of(out.begin() + 2048, out.end(), [](float v) { return v == 0.0f; })); // past the last block
    // Covers the refused claims too: their errors go to the callback alone, and neither the failed
    // `GetData` calls nor the silent tail log anything.
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
