#include "testkit/mpeg_audio_fixtures.h"

#include <lame/lame.h>
#include <mpg123.h>
#include <twolame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <stdexcept>

// Takes one or two channels. Both noise values are drawn for every frame even in mono, so the
// generator advances alike for either channel count.
std::vector<int16_t> SynthesisedSignal(int sampleRate, int channels, double seconds) {
    size_t frames = static_cast<size_t>(seconds * sampleRate);
    std::vector<int16_t> pcm(frames * static_cast<size_t>(channels));
    std::mt19937 random(1234);
    std::normal_distribution<double> noise(0.0, 0.01);
    const double twoPi = 2.0 * std::numbers::pi;
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double envelope = 0.6 + 0.4 * std::sin(twoPi * 0.7 * t);
        // The phase's derivative is 200 + 1800 * t / seconds, so the sweep climbs from 200 Hz to
        // 2000 Hz over the signal whatever its length.
        double sweep = std::sin(twoPi * (200.0 * t + 900.0 * t * t / seconds));
        double left = 0.25 * envelope * std::sin(twoPi * 440.0 * t) + 0.12 * std::sin(twoPi * 1250.0 * t) +
                      0.1 * sweep + noise(random);
        double phase = std::fmod(t, 0.3);
        // A 3 kHz burst opens every 0.3 s and fades linearly to nothing within 4 ms, which is 192
        // samples at 48000 Hz.
        double click = phase < 0.004 ? 0.5 * std::sin(twoPi * 3000.0 * phase) * (1.0 - phase / 0.004) : 0.0;
        double right = 0.2 * std::sin(twoPi * 660.0 * t + 0.5) + 0.1 * sweep + click + noise(random);
        double values[2] = {left, right};
        for (int ch = 0; ch < channels; ++ch) {
            double value = channels == 1 ? 0.5 * (left + right) : values[ch];
            pcm[i * static_cast<size_t>(channels) + static_cast<size_t>(ch)] =
                static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32000.0));
        }
    }
    return pcm;
}

std::vector<uint8_t> EncodeLayer3(const std::vector<int16_t>& pcm, int channels,
                                  const Layer3Options& options) {
    lame_global_flags* flags = lame_init();
    lame_set_num_channels(flags, channels);
    lame_set_in_samplerate(flags, options.sampleRate);
    // Left unset, the output rate is LAME's choice and may be lower than the input's at small bit
    // rates.
    lame_set_out_samplerate(flags, options.sampleRate);
    // Indexed by FixtureMode, so the order must follow that enum.
    MPEG_mode modes[] = {STEREO, JOINT_STEREO, DUAL_CHANNEL, MONO};
    lame_set_mode(flags, modes[static_cast<int>(options.mode)]);
    if (options.variable) {
        lame_set_VBR(flags, vbr_default);
        lame_set_VBR_quality(flags, 4.0f);
    } else {
        lame_set_brate(flags, options.kbps);
    }
    lame_set_error_protection(flags, options.crc ? 1 : 0);
    // With this tag and the ID3 tag off, the output begins with an audio frame and not with
    // metadata.
    lame_set_bWriteVbrTag(flags, 0);
    lame_set_write_id3tag_automatic(flags, 0);
    lame_set_quality(flags, 5);
    if (options.lowpassHz > 0) {
        lame_set_lowpassfreq(flags, options.lowpassHz);
    }
    if (lame_init_params(flags) < 0) {
        lame_close(flags);
        throw std::runtime_error("the layer III encoder refused its settings");
    }
    int frames = static_cast<int>(pcm.size() / static_cast<size_t>(channels));
    // Room for the worst case plus what the flush adds: 44100 frames give 55125 + 7200 + 16384 =
    // 78709 bytes.
    std::vector<uint8_t> out(static_cast<size_t>(frames) * 5 / 4 + 7200 + 16384);
    std::vector<int16_t> left(static_cast<size_t>(frames));
    std::vector<int16_t> right(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        left[static_cast<size_t>(i)] = pcm[static_cast<size_t>(i * channels)];
        // In mono, channels - 1 is 0 and both buffers get the same sample. In stereo, frame 5
        // reads pcm[10] and pcm[11].
        right[static_cast<size_t>(i)] = pcm[static_cast<size_t>(i * channels + channels - 1)];
    }
    int written = lame_encode_buffer(flags, left.data(), right.data(), frames, out.data(),
                                     static_cast<int>(out.size()));
    if (written < 0) {
        lame_close(flags);
        throw std::runtime_error("the layer III encoder failed");
    }
    // The encoder holds back samples until a frame is full, so without the flush the end of the
    // signal would be lost. It writes directly behind the bytes already produced.
    int flushed = lame_encode_flush(flags, out.data() + written, static_cast<int>(out.size()) - written);
    lame_close(flags);
    out.resize(static_cast<size_t>(written + std::max(flushed, 0)));
    return out;
}

std::vector<uint8_t> EncodeLayer2(const std::vector<int16_t>& pcm, int channels,
                                  const Layer2Options& options) {
    twolame_options* encoder = twolame_init();
    twolame_set_num_channels(encoder, channels);
    twolame_set_in_samplerate(encoder, options.sampleRate);
    twolame_set_out_samplerate(encoder, options.sampleRate);
    TWOLAME_MPEG_mode modes[] = {TWOLAME_STEREO, TWOLAME_JOINT_STEREO, TWOLAME_DUAL_CHANNEL, TWOLAME_MONO};
    twolame_set_mode(encoder, modes[static_cast<int>(options.mode)]);
    twolame_set_bitrate(encoder, options.kbps);
    twolame_set_error_protection(encoder, options.crc ? TRUE : FALSE);
    twolame_set_verbosity(encoder, 0);
    if (twolame_init_params(encoder) != 0) {
        twolame_close(&encoder);
        throw std::runtime_error("the layer II encoder refused its settings");
    }
    int frames = static_cast<int>(pcm.size() / static_cast<size_t>(channels));
    // Two bytes per sample frame are enough for layer II: 384 kbps at 32000 Hz comes to 1.5.
    std::vector<uint8_t> out(static_cast<size_t>(frames) * 2 + 16384);
    // The length is counted in samples per channel, not in the vector's elements.
    int written = twolame_encode_buffer_interleaved(encoder, pcm.data(), frames, out.data(),
                                                    static_cast<int>(out.size()));
    if (written < 0) {
        twolame_close(&encoder);
        throw std::runtime_error("the layer II encoder failed");
    }
    int flushed = twolame_encode_flush(encoder, out.data() + written, static_cast<int>(out.size()) - written);
    twolame_close(&encoder);
    out.resize(static_cast<size_t>(written + std::max(flushed, 0)));
    return out;
}

namespace {

// Appends bit fields, most significant bit first, to a vector it doesn't own. used_ counts the
// bits taken in the last byte, and 0 means that the next bit opens a new one. Writing 5 in three
// bits to a fresh writer gives 0xA0. Nothing else may append to the vector while a byte is partly
// filled.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Write(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (used_ == 0) {
                out_.push_back(0);
            }
            if ((value >> i) & 1) {
                out_.back() |= static_cast<uint8_t>(0x80 >> used_);
            }
            used_ = (used_ + 1) & 7;
        }
    }

  private:
    std::vector<uint8_t>& out_;
    int used_ = 0;
};

} // namespace

// Builds each frame in the order a decoder reads it: header, optional CRC field, allocations,
// scale factors, samples. version must be 1 or 2, sampleRateIndex 0 to 2 and bitrateIndex 1 to 14,
// as index 0 would make the frame length zero.
std::vector<uint8_t> WriteLayer1(const Layer1Options& options) {
    constexpr int Bitrates[2][15] = {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                     {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}};
    constexpr int Rates[2][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}};
    int kbps = Bitrates[options.version - 1][options.bitrateIndex];
    int rate = Rates[options.version - 1][options.sampleRateIndex];
    int modeBits[] = {0, 1, 2, 3};
    int mode = modeBits[static_cast<int>(options.mode)];
    int channels = mode == 3 ? 1 : 2;
    // From this subband on, joint stereo shares allocations and sample codes between the channels.
    // Extension 0 gives 4 and extension 3 gives 16; in other modes 32 means that nothing is
    // shared.
    int bound = mode == 1 ? (options.modeExtension + 1) * 4 : 32;
    std::mt19937 random(99);
    std::vector<uint8_t> file;
    // Padding keeps the average frame length on the bit rate: slots of 4 bytes.
    long long slotsTimesRate = 0;
    for (int frame = 0; frame < options.frames; ++frame) {
        // A frame has 384 samples and a slot 32 bits, hence 12000 * kbps / rate slots. At 384 kbps
        // and 44100 Hz that is 104.49: the remainder carries over as 21600, then 43200, and the
        // third frame gets 105 slots, so the lengths run 416, 416, 420 bytes.
        slotsTimesRate += 12000LL * kbps;
        int slots = static_cast<int>(slotsTimesRate / rate);
        slotsTimesRate -= static_cast<long long>(slots) * rate;
        int padding = slots > 12000 * kbps / rate ? 1 : 0;
        int frameBytes = (12000 * kbps / rate + padding) * 4;
        size_t start = file.size();
        BitWriter writer(file);
        writer.Write(0xFFF, 12);
        writer.Write(options.version == 1 ? 1 : 0, 1);
        writer.Write(3, 2);
        // The header bit is inverted: 0 announces a CRC.
        writer.Write(options.crc ? 0 : 1, 1);
        writer.Write(static_cast<uint32_t>(options.bitrateIndex), 4);
        writer.Write(static_cast<uint32_t>(options.sampleRateIndex), 2);
        writer.Write(static_cast<uint32_t>(padding), 1);
        writer.Write(0, 1);
        writer.Write(static_cast<uint32_t>(mode), 2);
        writer.Write(static_cast<uint32_t>(options.modeExtension), 2);
        writer.Write(0, 4);
        if (options.crc) {
            writer.Write(0, 16);
        }
        int allocation[2][32] = {};
        // What remains after the header, the CRC and four allocation bits per subband and channel.
        // An unpadded 416-byte stereo frame without CRC has 3296 - 256 = 3040 bits for scale
        // factors and samples.
        int budget = (frameBytes - 4 - (options.crc ? 2 : 0)) * 8;
        budget -= 32 * 4 * (channels == 2 ? 2 : 1);
        // Lower subbands get more bits; the allocation shrinks until the frame holds it.
        for (int level = 7; level >= 0; --level) {
            int used = 0;
            for (int sb = 0; sb < 32; ++sb) {
                for (int ch = 0; ch < channels; ++ch) {
                    int bits = std::max(0, level - sb / 4 + ((frame + sb + ch) % 3 == 0 ? 1 : 0));
                    allocation[ch][sb] = std::min(bits, 14);
                    // Channel 0 has already been computed for this subband, so the shared value
                    // can be copied.
                    if (sb >= bound && ch == 1) {
                        allocation[1][sb] = allocation[0][sb];
                    }
                }
                for (int ch = 0; ch < channels; ++ch) {
                    if (allocation[ch][sb]) {
                        // Each channel pays for its own 6-bit scale factor, but shared samples are
                        // counted once. Allocation 5 costs 6 + 12 * 6 = 78 bits.
                        used += 6;
                        if (!(sb >= bound && ch == 1)) {
                            used += 12 * (allocation[ch][sb] + 1);
                        }
                    }
                }
            }
            if (used <= budget) {
                break;
            }
        }
        for (int sb = 0; sb < 32; ++sb) {
            for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch) {
                writer.Write(static_cast<uint32_t>(allocation[ch][sb]), 4);
            }
        }
        for (int sb = 0; sb < 32; ++sb) {
            for (int ch = 0; ch < channels; ++ch) {
                if (allocation[ch][sb]) {
                    // The index moves in a five-frame cycle and peaks at 8 + 31 + 8 = 47, so it
                    // fits the six bits.
                    writer.Write(static_cast<uint32_t>(8 + sb + (frame % 5) * 2), 6);
                }
            }
        }
        for (int slot = 0; slot < 12; ++slot) {
            for (int sb = 0; sb < 32; ++sb) {
                for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch) {
                    // Allocation n stands for samples of n + 1 bits, and 0 for none. With three
                    // bits the modulus below is 7, giving codes 0 to 6.
                    int bits = allocation[ch][sb] ? allocation[ch][sb] + 1 : 0;
                    if (bits) {
                        // Any code but all ones, which the standard forbids.
                        uint32_t code = random() % ((1u << bits) - 1);
                        writer.Write(code, bits);
                    }
                }
            }
        }
        // Zeros fill the unused bits, so the next header starts exactly where this one's length
        // says.
        file.resize(start + static_cast<size_t>(frameBytes), 0);
    }
    return file;
}

namespace {

// A reference decoder fed the whole file, with gapless trimming off so that it keeps its delay.
mpg123_handle* OpenReference(const std::vector<uint8_t>& file) {
    int error = 0;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) {
        throw std::runtime_error("the reference decoder did not start");
    }
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clearing the table and then allowing only signed 16-bit output lets both callers count two
    // bytes per sample.
    mpg123_format_none(handle);
    const long rates[] = {16000, 22050, 24000, 32000, 44100, 48000};
    for (long rate : rates) {
        mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    mpg123_open_feed(handle);
    // All input is supplied here, so the read loops end when mpg123 asks for more. The caller must
    // delete the handle.
    mpg123_feed(handle, file.data(), file.size());
    return handle;
}

} // namespace

std::vector<int16_t> ReferenceDecode(const std::vector<uint8_t>& file) {
    mpg123_handle* handle = OpenReference(file);
    std::vector<int16_t> pcm;
    std::vector<unsigned char> chunk(65536);
    for (;;) {
        size_t done = 0;
        int result = mpg123_read(handle, chunk.data(), chunk.size(), &done);
        const int16_t* samples = reinterpret_cast<const int16_t*>(chunk.data());
        pcm.insert(pcm.end(), samples, samples + done / 2);
        // A format change is reported before the first samples, possibly with no data, and must
        // not end the loop. Bytes that arrive with a final status were already appended above.
        if (result == MPG123_NEW_FORMAT || (result == MPG123_OK && done > 0)) {
            continue;
        }
        break;
    }
    mpg123_delete(handle);
    return pcm;
}

// Repeats the loop of ReferenceDecode() without growing a vector, so a timing covers little
// besides decoding. The count spans all channels: 44100 stereo frames are 88200 samples.
size_t ReferenceDecodeDiscarding(const std::vector<uint8_t>& file) {
    mpg123_handle* handle = OpenReference(file);
    std::vector<unsigned char> chunk(65536);
    size_t samples = 0;
    for (;;) {
        size_t done = 0;
        int result = mpg123_read(handle, chunk.data(), chunk.size(), &done);
        samples += done / 2;
        if (result == MPG123_NEW_FORMAT || (result == MPG123_OK && done > 0)) {
            continue;
        }
        break;
    }
    mpg123_delete(handle);
    return samples;
}
