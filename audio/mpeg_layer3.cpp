/*
 * Decodes Layer III frames into interleaved 16-bit samples. DecodeFrame parses the side
 * information, appends the main data to the reservoir, then takes each granule through scale
 * factors, Huffman values, requantisation, stereo, reordering, alias reduction, the inverse
 * transform and synthesis. It sets mpeg1_ and bands_ before the helpers read them. The reservoir
 * and the overlap carry over from frame to frame, so frames must come in stream order, with Reset
 * before an unrelated one. A granule that cannot be decoded goes through the same last steps as
 * zeros.
 */
#include "audio/mpeg_layer3.h"

#include "audio/mpeg_huffman.h"
#include "audio/mpeg_huffman_tables.h"
#include "audio/mpeg_layer3_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>

namespace {

// The largest value a pair can carry: 15 plus 13 extra bits.
constexpr int MaxQuantised = 15 + 8191;
// MPEG-1 main data can begin at most 511 bytes back.
constexpr int ReservoirKeep = 511;

// Four floats that the compiler handles as one vector register.
using Float4 = float __attribute__((vector_size(16)));

struct Layer3Tables {
    float power43[MaxQuantised + 1];
    // cos(pi / 72 (2i + 19)(2k + 1)) for the 36-point transform, [k][n]: n 0..8 for outputs 0..8
    // and n 9..17 for outputs 18..26; the other outputs mirror these. Padded to a multiple of 4.
    Float4 longCos[18][5];
    // cos(pi / 24 (2i + 7)(2k + 1)) for the 12-point transform, [i][k].
    float shortCos[12][6];
    // The long windows by block type (0, 1 and 3; 2 is unused here) and the short window.
    float longWindows[4][36];
    float shortWindow[12];
    float aliasCs[8];
    float aliasCa[8];
    // Intensity stereo's left and right factors: MPEG-1 by position (7 is illegal), MPEG-2 by
    // intensity_scale and position (lengths of at most 4 bits).
    float intensityMpeg1[7][2];
    float intensityMpeg2[2][16][2];

    Layer3Tables() {
        using std::numbers::pi;
        for (int i = 0; i <= MaxQuantised; ++i) {
            power43[i] = static_cast<float>(std::pow(static_cast<double>(i), 4.0 / 3.0));
        }
        for (int k = 0; k < 18; ++k) {
            for (int n = 0; n < 20; ++n) {
                // Columns 9 to 17 hold outputs 18 to 26. Columns 18 and 19 are zero and only fill
                // up the fifth vector.
                int i = n < 9 ? n : n + 9;
                longCos[k][n / 4][n % 4] =
                    n < 18 ? static_cast<float>(std::cos(pi / 72.0 * (2 * i + 19) * (2 * k + 1))) : 0.0f;
            }
        }
        for (int i = 0; i < 12; ++i) {
            for (int k = 0; k < 6; ++k) {
                shortCos[i][k] = static_cast<float>(std::cos(pi / 24.0 * (2 * i + 7) * (2 * k + 1)));
            }
            shortWindow[i] = static_cast<float>(std::sin(pi / 12.0 * (i + 0.5)));
        }
        for (int i = 0; i < 36; ++i) {
            float normal = static_cast<float>(std::sin(pi / 36.0 * (i + 0.5)));
            longWindows[0][i] = normal;
            longWindows[2][i] = normal;
            // Start window: long rising half, flat, short falling slope, zeros.
            longWindows[1][i] = i < 18   ? normal
                                : i < 24 ? 1.0f
                                : i < 30 ? static_cast<float>(std::sin(pi / 12.0 * (i - 18 + 0.5)))
                                         : 0.0f;
            // Stop window: the mirror image.
            longWindows[3][i] = i < 6    ? 0.0f
                                : i < 12 ? static_cast<float>(std::sin(pi / 12.0 * (i - 6 + 0.5)))
                                : i < 18 ? 1.0f
                                         : normal;
        }
        constexpr double AliasCoefficients[8] = {-0.6,   -0.535, -0.33,   -0.185,
                                                 -0.095, -0.041, -0.0142, -0.0037};
        for (int i = 0; i < 8; ++i) {
            // The squares of each cs and ca pair add up to 1, so the butterfly in ReduceAliases is
            // a rotation and keeps the energy of the two lines.
            double root = std::sqrt(1.0 + AliasCoefficients[i] * AliasCoefficients[i]);
            aliasCs[i] = static_cast<float>(1.0 / root);
            aliasCa[i] = static_cast<float>(AliasCoefficients[i] / root);
        }
        for (int position = 0; position < 7; ++position) {
            // Position 6 is all left: the tangent's infinity.
            double ratio = std::tan(position * pi / 12.0);
            // Position 0 puts everything on the right. Position 3 has a tangent of 1 and gives
            // each side 0.5.
            intensityMpeg1[position][0] = position == 6 ? 1.0f : static_cast<float>(ratio / (1.0 + ratio));
            intensityMpeg1[position][1] = position == 6 ? 0.0f : static_cast<float>(1.0 / (1.0 + ratio));
        }
        for (int scale = 0; scale < 2; ++scale) {
            double step = scale ? std::numbers::sqrt2 / 2.0 : std::pow(2.0, -0.25);
            for (int position = 0; position < 16; ++position) {
                // Odd positions lower the left channel, even ones the right.
                double lowered = std::pow(step, (position + 1) / 2);
                // With the step 2^(-1/4), position 3 scales the left channel by the step squared,
                // about 0.707, and position 4 does the same to the right.
                intensityMpeg2[scale][position][0] = position & 1 ? static_cast<float>(lowered) : 1.0f;
                intensityMpeg2[scale][position][1] = position & 1 ? 1.0f : static_cast<float>(lowered);
            }
        }
    }
};

const Layer3Tables& Tables() {
    static const Layer3Tables tables;
    return tables;
}

bool IsShortBlock(const MpegLayer3Decoder::GranuleChannel& gc) {
    // Type 2 alone is not enough: without window switching the block counts as long.
    return gc.windowSwitching && gc.blockType == 2;
}

} // namespace

MpegLayer3Decoder::MpegLayer3Decoder() {
    // Builds the shared tables at construction, so that decoding the first frame does not have to.
    Tables();
}

void MpegLayer3Decoder::Reset() {
    // The reservoir's bytes need no clearing: with a count of zero, a later frame that points back
    // into them is refused.
    reservoirBytes_ = 0;
    std::memset(overlap_, 0, sizeof(overlap_));
    for (ChannelScales& scales : scales_) {
        scales = ChannelScales{};
    }
}

// Reads the fields in stream order, so none of the reads may be moved or dropped. It needs mpeg1_
// and bands_ for the current frame. On false, side may be only partly filled, and the caller then
// silences all the granules.
bool MpegLayer3Decoder::ReadSideInfo(const MpegFrameHeader& header, MpegBitReader& reader,
                                     SideInfo& side) const {
    int channels = header.channels;
    int granules = mpeg1_ ? 2 : 1;
    if (mpeg1_) {
        side.mainDataBegin = static_cast<int>(reader.Read(9));
        // Skips private bits, whose number depends on the version and the channel count.
        reader.Skip(channels == 1 ? 5 : 3);
        for (int ch = 0; ch < channels; ++ch) {
            for (int group = 0; group < 4; ++group) {
                side.scfsi[ch][group] = static_cast<int>(reader.Read(1));
            }
        }
    } else {
        side.mainDataBegin = static_cast<int>(reader.Read(8));
        reader.Skip(channels == 1 ? 1 : 2);
    }
    for (int gr = 0; gr < granules; ++gr) {
        for (int ch = 0; ch < channels; ++ch) {
            GranuleChannel& gc = side.granules[gr][ch];
            gc.part23Length = static_cast<int>(reader.Read(12));
            gc.bigValues = static_cast<int>(reader.Read(9));
            gc.globalGain = static_cast<int>(reader.Read(8));
            gc.scalefacCompress = static_cast<int>(reader.Read(mpeg1_ ? 4 : 9));
            gc.windowSwitching = reader.ReadFlag();
            int region0Count = 0;
            int region1Count = 0;
            if (gc.windowSwitching) {
                gc.blockType = static_cast<int>(reader.Read(2));
                gc.mixedBlock = reader.ReadFlag();
                gc.tableSelect[0] = static_cast<int>(reader.Read(5));
                gc.tableSelect[1] = static_cast<int>(reader.Read(5));
                gc.tableSelect[2] = 0;
                for (int w = 0; w < 3; ++w) {
                    gc.subblockGain[w] = static_cast<int>(reader.Read(3));
                }
                // Block type 0 is never signalled with window switching.
                if (gc.blockType == 0) {
                    return false;
                }
                // The first region ends at line 36, the second reaches the end of the big values.
                gc.region1Start = gc.blockType == 2 ? 36 : bands_->longBounds[8];
                gc.region2Start = 576;
            } else {
                gc.blockType = 0;
                gc.mixedBlock = false;
                for (int r = 0; r < 3; ++r) {
                    gc.tableSelect[r] = static_cast<int>(reader.Read(5));
                }
                region0Count = static_cast<int>(reader.Read(4));
                region1Count = static_cast<int>(reader.Read(3));
                // The largest fields, 15 and 7, would give index 24, while band 21 ends at bound
                // 22, the last one that the long-block layout uses.
                if (region0Count + region1Count + 2 > 22) {
                    return false;
                }
                gc.region1Start = bands_->longBounds[region0Count + 1];
                gc.region2Start = bands_->longBounds[region0Count + region1Count + 2];
            }
            // MPEG-2 has no such bit. ReadScalesMpeg2 sets the flag from scalefacCompress instead.
            gc.preflag = mpeg1_ ? reader.ReadFlag() : false;
            gc.scalefacScale = static_cast<int>(reader.Read(1));
            gc.count1Table = static_cast<int>(reader.Read(1));
            // 288 pairs fill all 576 lines, so a larger count would write past the value arrays.
            if (gc.bigValues > 288) {
                return false;
            }
            int bigLines = gc.bigValues * 2;
            int regionStarts[3] = {0, gc.region1Start, gc.region2Start};
            for (int r = 0; r < 3; ++r) {
                bool used = regionStarts[r] < bigLines && (r == 0 || regionStarts[r] > regionStarts[r - 1]);
                // A table without codes is refused only where a region would decode with it.
                // Number 0 is let through because it stands for a region of zeros. With window
                // switching the third region starts at 576 and is not checked, as big values
                // cannot reach beyond that line.
                if (used && MpegPairCodeTables[gc.tableSelect[r]].codes == nullptr &&
                    gc.tableSelect[r] != 0) {
                    return false;
                }
            }
        }
    }
    return !reader.IsOverrun();
}

// Reads one channel's scale factors into scales_. The compress field picks two bit lengths, one
// for the lower bands and one for the upper ones. A length of 0 leaves the factors of those bands
// at zero without using bits.
void MpegLayer3Decoder::ReadScalesMpeg1(MpegBitReader& reader, const GranuleChannel& gc, const SideInfo& side,
                                        int granule, int channel) {
    ChannelScales& scales = scales_[channel];
    int slen1 = MpegLayer3Slen[0][gc.scalefacCompress];
    int slen2 = MpegLayer3Slen[1][gc.scalefacCompress];
    if (IsShortBlock(gc)) {
        int firstShort = 0;
        if (gc.mixedBlock) {
            for (int sfb = 0; sfb < 8; ++sfb) {
                scales.longScales[sfb] = static_cast<int>(reader.Read(slen1));
            }
            // The eight long bands stand in for short bands 0 to 2, so the short ones begin at 3.
            firstShort = 3;
        }
        for (int sfb = firstShort; sfb < 12; ++sfb) {
            int bits = sfb < 6 ? slen1 : slen2;
            for (int w = 0; w < 3; ++w) {
                scales.shortScales[sfb][w] = static_cast<int>(reader.Read(bits));
            }
        }
        // No factor is sent for the last short band. It is cleared so that a value from an earlier
        // block cannot reach Requantise.
        for (int w = 0; w < 3; ++w) {
            scales.shortScales[12][w] = 0;
        }
        return;
    }
    // Long blocks: four groups of bands, each either read or, in the second granule, kept.
    constexpr int GroupStart[5] = {0, 6, 11, 16, 21};
    for (int group = 0; group < 4; ++group) {
        // A kept group still holds what granule 0 stored, so scales_ must not be cleared between
        // the two granules of a frame.
        if (granule == 1 && side.scfsi[channel][group]) {
            continue;
        }
        int bits = group < 2 ? slen1 : slen2;
        for (int sfb = GroupStart[group]; sfb < GroupStart[group + 1]; ++sfb) {
            scales.longScales[sfb] = static_cast<int>(reader.Read(bits));
        }
    }
    // Band 21 has no transmitted factor either.
    scales.longScales[21] = 0;
}

// Splits scalefacCompress into up to four bit lengths and a set number, reads the factors as one
// flat list, then deals them out to long or short bands. The parameter gc is not const because one
// range of the field also turns pre-emphasis on, which Requantise reads later.
void MpegLayer3Decoder::ReadScalesMpeg2(MpegBitReader& reader, GranuleChannel& gc, bool intensityChannel,
                                        int channel) {
    ChannelScales& scales = scales_[channel];
    int slen[4] = {};
    int set = 0;
    int sfc = gc.scalefacCompress;
    if (!intensityChannel) {
        if (sfc < 400) {
            // For the value 213, 213 >> 4 is 13, which gives lengths 2 and 3. The low four bits
            // are 5, which gives 1 and 1.
            slen[0] = (sfc >> 4) / 5;
            slen[1] = (sfc >> 4) % 5;
            slen[2] = (sfc & 15) >> 2;
            slen[3] = sfc & 3;
            set = 0;
        } else if (sfc < 500) {
            sfc -= 400;
            slen[0] = (sfc >> 2) / 5;
            slen[1] = (sfc >> 2) % 5;
            slen[2] = sfc & 3;
            set = 1;
        } else {
            // The one set that pre-emphasises, in place of the MPEG-1 preflag bit.
            sfc -= 500;
            slen[0] = sfc / 3;
            slen[1] = sfc % 3;
            set = 2;
            gc.preflag = true;
        }
    } else {
        // The lowest bit is not part of the lengths. ApplyStereo reads it from the unchanged field
        // to choose the intensity step.
        sfc >>= 1;
        if (sfc < 180) {
            slen[0] = sfc / 36;
            slen[1] = (sfc % 36) / 6;
            slen[2] = (sfc % 36) % 6;
            set = 3;
        } else if (sfc < 244) {
            sfc -= 180;
            slen[0] = (sfc & 63) >> 4;
            slen[1] = (sfc & 15) >> 2;
            slen[2] = sfc & 3;
            set = 4;
        } else {
            sfc -= 244;
            slen[0] = sfc / 3;
            slen[1] = sfc % 3;
            set = 5;
        }
    }
    // Picks the column of the partition table: 0 for long, 1 for short and 2 for mixed blocks.
    int kind = IsShortBlock(gc) ? (gc.mixedBlock ? 2 : 1) : 0;
    const uint8_t* counts = MpegLayer3PartitionBands[set][kind];
    // The scale factors in reading order, with the intensity position that each one forbids.
    int values[39] = {};
    int illegal[39] = {};
    int count = 0;
    for (int p = 0; p < 4; ++p) {
        // The bound of 39 keeps the writes inside the two arrays whatever the partition counts add
        // up to.
        for (int n = 0; n < counts[p] && count < 39; ++n) {
            values[count] = static_cast<int>(reader.Read(slen[p]));
            // The all-ones value is the forbidden one: a length of 3 bits forbids 7. A length of 0
            // gives 0, which ApplyStereo takes to mean that nothing is forbidden.
            illegal[count] = (1 << slen[p]) - 1;
            ++count;
        }
    }
    // No factors are reused from earlier granules here, unlike in MPEG-1, so the old ones are
    // dropped before the new ones are dealt out.
    scales = ChannelScales{};
    int at = 0;
    auto next = [&](int& value, int& forbidden) {
        // Bands beyond the factors that were read get zero. The index still advances, so calls
        // must follow the reading order.
        value = at < count ? values[at] : 0;
        forbidden = at < count ? illegal[at] : 0;
        ++at;
    };
    if (kind == 0) {
        for (int sfb = 0; sfb < 21; ++sfb) {
            next(scales.longScales[sfb], scales.longIllegal[sfb]);
        }
    } else {
        int firstShort = 0;
        if (kind == 2) {
            // A mixed block has six long bands here, against eight in MPEG-1.
            for (int sfb = 0; sfb < 6; ++sfb) {
                next(scales.longScales[sfb], scales.longIllegal[sfb]);
            }
            firstShort = 3;
        }
        // The three windows of a band lie next to each other in the list, so the window loop must
        // be the inner one.
        for (int sfb = firstShort; sfb < 12; ++sfb) {
            for (int w = 0; w < 3; ++w) {
                next(scales.shortScales[sfb][w], scales.shortIllegal[sfb][w]);
            }
        }
    }
}

// Fills all 576 values of a granule and returns the line from which they are known to be zero. The
// reader must stand just after the scale factors, and end is the bit position where the granule
// stops. Big values come first, in up to three regions with a table each, then quadruples of -1, 0
// and 1, then zeros.
int MpegLayer3Decoder::DecodeHuffman(MpegBitReader& reader, const GranuleChannel& gc, size_t end,
                                     int* values) const {
    int bigLines = gc.bigValues * 2;
    int line = 0;
    for (int region = 0; region < 3 && line < bigLines; ++region) {
        int regionEnd = std::min(region == 0   ? gc.region1Start
                                 : region == 1 ? gc.region2Start
                                               : 576,
                                 bigLines);
        const MpegHuffmanCodeTable& codeTable = MpegPairCodeTables[gc.tableSelect[region]];
        const MpegHuffmanLookup& lookup = MpegPairLookup(gc.tableSelect[region]);
        // Table 0 codes a region of zeros and takes no bits from the stream.
        if (codeTable.size == 0) {
            for (; line < regionEnd; ++line) {
                values[line] = 0;
            }
            continue;
        }
        for (; line < regionEnd; line += 2) {
            int symbol = lookup.Decode(reader);
            int x = symbol >> 4;
            int y = symbol & 15;
            // In a table with extra bits, 15 is an escape: 4 extra bits holding 9 make 24. The
            // order is fixed as extra bits of x, sign of x, extra bits of y, sign of y, and a zero
            // has no sign bit.
            if (codeTable.linbits && x == 15) {
                x += static_cast<int>(reader.Read(codeTable.linbits));
            }
            if (x && reader.ReadFlag()) {
                x = -x;
            }
            if (codeTable.linbits && y == 15) {
                y += static_cast<int>(reader.Read(codeTable.linbits));
            }
            if (y && reader.ReadFlag()) {
                y = -y;
            }
            values[line] = x;
            values[line + 1] = y;
        }
    }
    line = bigLines;
    const MpegHuffmanLookup& quads = MpegQuadLookup(gc.count1Table);
    // The number of quadruples is not transmitted. They go on until the granule's bits are used up
    // or fewer than four lines remain.
    while (line + 4 <= 576 && reader.Position() < end) {
        int symbol = quads.Decode(reader);
        // The first line is in the highest bit: symbol 10, binary 1010, gives 1, 0, 1, 0 before
        // the signs.
        int quad[4] = {(symbol >> 3) & 1, (symbol >> 2) & 1, (symbol >> 1) & 1, symbol & 1};
        for (int& value : quad) {
            if (value && reader.ReadFlag()) {
                value = -value;
            }
        }
        // A quadruple that runs past the granule's bits is not part of it.
        if (reader.Position() > end) {
            break;
        }
        std::copy(quad, quad + 4, values + line);
        line += 4;
    }
    // Requantise and ApplyStereo rely on zeros from the returned line onwards, and the array still
    // holds the previous granule.
    std::fill(values + line, values + 576, 0);
    return line;
}

// Cuts the spectrum into runs of lines that share one scale factor, with window -1 for long bands.
// A pure short block gives the most, 13 x 3 = 39, which fits the callers' arrays of 48. Segments
// come in rising order of line, and ApplyStereo depends on that when it walks them backwards.
int MpegLayer3Decoder::BuildSegments(const GranuleChannel& gc, Segment* segments) const {
    int count = 0;
    if (!IsShortBlock(gc)) {
        for (int sfb = 0; sfb < 22; ++sfb) {
            int start = bands_->longBounds[sfb];
            segments[count++] = {static_cast<int16_t>(start),
                                 static_cast<int16_t>(bands_->longBounds[sfb + 1] - start),
                                 static_cast<int8_t>(sfb), -1};
        }
        return count;
    }
    int firstShort = 0;
    if (gc.mixedBlock) {
        // The two lowest subbands (36 lines) keep their long bands.
        for (int sfb = 0; bands_->longBounds[sfb] < 36; ++sfb) {
            int start = bands_->longBounds[sfb];
            segments[count++] = {static_cast<int16_t>(start),
                                 static_cast<int16_t>(bands_->longBounds[sfb + 1] - start),
                                 static_cast<int8_t>(sfb), -1};
        }
        firstShort = 3;
    }
    for (int sfb = firstShort; sfb < 13; ++sfb) {
        int width = bands_->shortBounds[sfb + 1] - bands_->shortBounds[sfb];
        for (int w = 0; w < 3; ++w) {
            segments[count++] = {static_cast<int16_t>(bands_->shortBounds[sfb] * 3 + w * width),
                                 static_cast<int16_t>(width), static_cast<int8_t>(sfb),
                                 static_cast<int8_t>(w)};
        }
    }
    return count;
}

// Turns each integer into sign x |value|^(4/3) x 2^exponent, with one exponent per segment. The
// scale factors of this granule must already be in scales_, and lines must be the count that
// DecodeHuffman returned.
void MpegLayer3Decoder::Requantise(const GranuleChannel& gc, int channel, const int* values, int lines,
                                   float* xr) const {
    const Layer3Tables& tables = Tables();
    const ChannelScales& scales = scales_[channel];
    Segment segments[48];
    int count = BuildSegments(gc, segments);
    // One scale factor step lowers the amplitude by half when the flag is set, otherwise by a
    // factor of the square root of 2.
    float multiplier = gc.scalefacScale ? 1.0f : 0.5f;
    // A global gain of 210 leaves the level unchanged, and four steps double it: 214 gives an
    // exponent of 1.
    float base = 0.25f * static_cast<float>(gc.globalGain - 210);
    std::fill(xr, xr + 576, 0.0f);
    for (int s = 0; s < count; ++s) {
        const Segment& segment = segments[s];
        if (segment.start >= lines) {
            continue;
        }
        float exponent;
        if (segment.window < 0) {
            int scale = scales.longScales[segment.band];
            if (gc.preflag) {
                scale += MpegLayer3Pretab[segment.band];
            }
            exponent = base - multiplier * static_cast<float>(scale);
        } else {
            // Each step of subblock gain lowers its window by a factor of 4. Pre-emphasis applies
            // to long bands only.
            exponent = base - 2.0f * static_cast<float>(gc.subblockGain[segment.window]) -
                       multiplier * static_cast<float>(scales.shortScales[segment.band][segment.window]);
        }
        float gain = std::exp2f(exponent);
        int end = std::min<int>(segment.start + segment.width, lines);
        for (int i = segment.start; i < end; ++i) {
            int value = values[i];
            // The clamp keeps the index inside power43.
            int magnitude = std::min(std::abs(value), MaxQuantised);
            // A value of -8 with an exponent of 1 becomes -(16 x 2) = -32.
            xr[i] = std::copysign(tables.power43[magnitude] * gain, static_cast<float>(value));
        }
    }
}

// Rebuilds left and right in place from the two requantised spectra. It must run before Reorder,
// because the segments describe lines still grouped by window. The right channel's block layout is
// applied to both channels, and its scale factors serve as intensity positions.
void MpegLayer3Decoder::ApplyStereo(const MpegFrameHeader& header, const GranuleChannel& right,
                                    int rightLines) {
    bool midSide = (header.modeExtension & 2) != 0;
    bool intensity = (header.modeExtension & 1) != 0;
    float* left = xr_[0];
    float* rightXr = xr_[1];
    constexpr float InvSqrt2 = static_cast<float>(1.0 / std::numbers::sqrt2);
    auto midSideLines = [&](int start, int width) {
        if (!midSide) {
            return;
        }
        for (int i = start; i < start + width; ++i) {
            float m = left[i];
            float s = rightXr[i];
            // Both inputs are saved first because each output needs both. With m = s = 1, left
            // becomes about 1.414 and right 0.
            left[i] = (m + s) * InvSqrt2;
            rightXr[i] = (m - s) * InvSqrt2;
        }
    };
    if (!intensity) {
        midSideLines(0, 576);
        return;
    }
    Segment segments[48];
    int count = BuildSegments(right, segments);
    // A segment is in the intensity part when it and every segment of the same window above it
    // hold only zeros in the right channel.
    bool zeroAbove[4] = {true, true, true, true};
    bool inIntensity[48] = {};
    for (int s = count - 1; s >= 0; --s) {
        const Segment& segment = segments[s];
        // Each short window has its own running flag, and the long bands share slot 3.
        int slot = segment.window < 0 ? 3 : segment.window;
        bool zero = true;
        // This tests the Huffman values and not xr_, and stops at rightLines, since everything
        // above is zero.
        for (int i = segment.start; i < segment.start + segment.width && i < rightLines; ++i) {
            if (values_[1][i] != 0) {
                zero = false;
                break;
            }
        }
        // Going from the top down, a flag that has turned false stays false. If the highest
        // nonzero right value of a long block is in band 10, bands 11 to 21 are intensity coded
        // and bands 0 to 10 are not.
        zeroAbove[slot] = zeroAbove[slot] && zero;
        inIntensity[s] = zeroAbove[slot];
    }
    // In a mixed block the long part takes part only when the whole short part is zero.
    if (IsShortBlock(right) && right.mixedBlock && !(zeroAbove[0] && zeroAbove[1] && zeroAbove[2])) {
        for (int s = 0; s < count; ++s) {
            if (segments[s].window < 0) {
                inIntensity[s] = false;
            }
        }
    }
    const Layer3Tables& tables = Tables();
    const ChannelScales& scales = scales_[1];
    bool lowerIntensityScale = (right.scalefacCompress & 1) != 0;
    for (int s = 0; s < count; ++s) {
        const Segment& segment = segments[s];
        if (!inIntensity[s]) {
            // Below the intensity part, mid/side still applies if the frame asks for it.
            midSideLines(segment.start, segment.width);
            continue;
        }
        // The last band has no scale factor of its own and uses the one below it.
        int band = segment.band;
        bool isLong = segment.window < 0;
        if (isLong && band == 21) {
            band = 20;
        } else if (!isLong && band == 12) {
            band = 11;
        }
        int position = isLong ? scales.longScales[band] : scales.shortScales[band][segment.window];
        const float* factors;
        if (mpeg1_) {
            // Position 7 and above have no row in the table. Such a band is handled like an
            // ordinary one.
            if (position >= 7) {
                midSideLines(segment.start, segment.width);
                continue;
            }
            factors = tables.intensityMpeg1[position];
        } else {
            int forbidden = isLong ? scales.longIllegal[band] : scales.shortIllegal[band][segment.window];
            // When the position had no bits, both numbers are 0. That is a real position and not a
            // forbidden one, hence the second test.
            if (position == forbidden && forbidden != 0) {
                midSideLines(segment.start, segment.width);
                continue;
            }
            factors = tables.intensityMpeg2[lowerIntensityScale ? 1 : 0][position];
        }
        float leftFactor = factors[0];
        float rightFactor = factors[1];
        for (int i = segment.start; i < segment.start + segment.width; ++i) {
            // The left spectrum carries the one shared signal. It is saved first because both
            // outputs are made from it.
            float value = left[i];
            left[i] = value * leftFactor;
            rightXr[i] = value * rightFactor;
        }
    }
}

// Interleaves the three windows of each short band, so that Hybrid can read coefficient k of
// window w at 3k + w. Long blocks are left as they are.
void MpegLayer3Decoder::Reorder(const GranuleChannel& gc, float* xr) const {
    if (!IsShortBlock(gc)) {
        return;
    }
    // A separate buffer is needed because the moves overlap. In a mixed block nothing is written
    // below start, so the copy back must begin there and leave the long lines alone.
    float reordered[576];
    int firstShort = gc.mixedBlock ? 3 : 0;
    int start = bands_->shortBounds[firstShort] * 3;
    for (int sfb = firstShort; sfb < 13; ++sfb) {
        int bandStart = bands_->shortBounds[sfb] * 3;
        int width = bands_->shortBounds[sfb + 1] - bands_->shortBounds[sfb];
        for (int w = 0; w < 3; ++w) {
            for (int i = 0; i < width; ++i) {
                // In a band of width 4, entry 1 of window 1 moves from offset 5 to offset 4.
                reordered[bandStart + 3 * i + w] = xr[bandStart + w * width + i];
            }
        }
    }
    std::copy(reordered + start, reordered + 576, xr + start);
}

// Undoes the leakage between neighbouring subbands with eight butterflies at each boundary. Short
// transforms take no part, so a pure short block returns at once.
void MpegLayer3Decoder::ReduceAliases(const GranuleChannel& gc, float* xr) const {
    if (IsShortBlock(gc) && !gc.mixedBlock) {
        return;
    }
    const Layer3Tables& tables = Tables();
    // 32 subbands have 31 boundaries. In a mixed block only the one between the two long subbands
    // counts.
    int boundaries = IsShortBlock(gc) ? 1 : 31;
    for (int sb = 1; sb <= boundaries; ++sb) {
        float* lower = xr + 18 * sb - 1;
        float* upper = xr + 18 * sb;
        for (int i = 0; i < 8; ++i) {
            float below = lower[-i];
            float above = upper[i];
            lower[-i] = below * tables.aliasCs[i] - above * tables.aliasCa[i];
            upper[i] = above * tables.aliasCs[i] + below * tables.aliasCa[i];
        }
    }
}

// Transforms each subband's 18 lines into 36 windowed outputs, adds the first half to what the
// previous granule left over and stores the second half for the next one. The result is 18 time
// slots of 32 subband samples. It must run once per granule and channel, even for silence, or the
// overlap falls out of step.
void MpegLayer3Decoder::Hybrid(const GranuleChannel& gc, int channel, const float* xr, float (*slots)[32]) {
    const Layer3Tables& tables = Tables();
    float* overlap = overlap_[channel];
    // Subbands above the last nonzero line only carry their overlap out.
    int last = 575;
    while (last >= 0 && xr[last] == 0.0f) {
        --last;
    }
    // A last nonzero line of 40 gives 40 / 18 + 1 = 3 subbands. An empty spectrum gives none.
    int soundingSubbands = last < 0 ? 0 : last / 18 + 1;
    for (int sb = 0; sb < 32; ++sb) {
        const float* in = xr + 18 * sb;
        float* previous = overlap + 18 * sb;
        float out[36] = {};
        bool silent = sb >= soundingSubbands;
        // The two lowest subbands of a mixed block use the normal long window, whatever the block
        // type.
        int blockType = gc.windowSwitching && !(gc.mixedBlock && sb < 2) ? gc.blockType : 0;
        if (!silent && blockType != 2) {
            const float* window = tables.longWindows[blockType];
            // Four outputs at a time.
            Float4 a0 = {}, a1 = {}, a2 = {}, a3 = {}, a4 = {};
            // Only 18 of the 36 outputs are summed. The loop below gets the rest by symmetry.
            for (int k = 0; k < 18; ++k) {
                float value = in[k];
                const Float4* row = tables.longCos[k];
                a0 += value * row[0];
                a1 += value * row[1];
                a2 += value * row[2];
                a3 += value * row[3];
                a4 += value * row[4];
            }
            Float4 accumulated[5] = {a0, a1, a2, a3, a4};
            alignas(16) float sums[20];
            std::memcpy(sums, accumulated, sizeof(sums));
            // The first half is odd about 8.5, the second even about 26.5.
            for (int i = 0; i < 9; ++i) {
                // One sum serves two outputs: sums[0] gives output 0 and, negated, output 17,
                // while sums[9] gives outputs 18 and 35. The window differs at each place, so it
                // is applied afterwards.
                out[i] = sums[i] * window[i];
                out[17 - i] = -sums[i] * window[17 - i];
                out[18 + i] = sums[9 + i] * window[18 + i];
                out[35 - i] = sums[9 + i] * window[35 - i];
            }
        } else if (!silent) {
            for (int w = 0; w < 3; ++w) {
                for (int i = 0; i < 12; ++i) {
                    float sum = 0.0f;
                    for (int k = 0; k < 6; ++k) {
                        sum += in[3 * k + w] * tables.shortCos[i][k];
                    }
                    // The three windows start at outputs 6, 12 and 18 and overlap by half, so they
                    // are added up. Outputs 0 to 5 and 30 to 35 stay zero.
                    out[6 + 6 * w + i] += sum * tables.shortWindow[i];
                }
            }
        }
        for (int i = 0; i < 18; ++i) {
            // The old overlap must be read before the next line replaces it. A silent subband
            // plays out its old tail and leaves zeros behind.
            float sample = out[i] + previous[i];
            previous[i] = out[18 + i];
            // Every odd subband is inverted in frequency: its odd time samples change sign.
            slots[i][sb] = (sb & 1) && (i & 1) ? -sample : sample;
        }
    }
}

// Writes 576 samples per channel and granule on every path, so an undecodable frame still fills
// its time. The data must start at the side information.
void MpegLayer3Decoder::DecodeFrame(const MpegFrameHeader& header, const uint8_t* data, int bytes,
                                    MpegSynthesis* synthesis, int16_t* pcm) {
    // Version and band table come first because the helpers called below depend on them.
    mpeg1_ = header.version == 1;
    bands_ = &MpegLayer3Bands[header.version - 1][header.sampleRateIndex];
    int channels = header.channels;
    int granules = mpeg1_ ? 2 : 1;
    int sideBytes = mpeg1_ ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17);
    SideInfo side;
    bool valid = bytes >= sideBytes;
    if (valid) {
        MpegBitReader reader(data, static_cast<size_t>(sideBytes));
        valid = ReadSideInfo(header, reader, side);
    }
    // The frame's main data joins the reservoir; its own data starts mainDataBegin bytes before.
    int room = static_cast<int>(sizeof(reservoir_)) - reservoirBytes_;
    // A frame shorter than its side information adds nothing, and one larger than the free space
    // is cut to fit.
    int mainBytes = std::clamp(bytes - sideBytes, 0, room);
    int mainStart = reservoirBytes_ - side.mainDataBegin;
    // The frame points back to data that is not held, as after Reset. mainStart is negative in
    // that case, so the reader below is set up only for a valid frame.
    if (side.mainDataBegin > reservoirBytes_) {
        valid = false;
    }
    std::memcpy(reservoir_ + reservoirBytes_, data + sideBytes, static_cast<size_t>(mainBytes));
    // The bytes are added even when the frame is invalid, since later frames may still point back
    // into them.
    reservoirBytes_ += mainBytes;
    MpegBitReader reader;
    if (valid) {
        reader = MpegBitReader(reservoir_ + mainStart, static_cast<size_t>(reservoirBytes_ - mainStart));
    }
    for (int gr = 0; gr < granules; ++gr) {
        int lines[2] = {};
        bool granuleValid = valid;
        for (int ch = 0; ch < channels && granuleValid; ++ch) {
            GranuleChannel& gc = side.granules[gr][ch];
            size_t part2Start = reader.Position();
            // The length covers scale factors and Huffman bits together, so it is measured from
            // before the scale factors.
            size_t end = part2Start + static_cast<size_t>(gc.part23Length);
            if (end > reader.Limit()) {
                granuleValid = false;
                break;
            }
            if (mpeg1_) {
                ReadScalesMpeg1(reader, gc, side, gr, ch);
            } else {
                bool intensityChannel =
                    ch == 1 && (header.modeExtension & 1) && header.mode == MpegModeJointStereo;
                ReadScalesMpeg2(reader, gc, intensityChannel, ch);
            }
            // The scale factors alone have used more bits than the granule owns, so no Huffman
            // data can follow.
            if (reader.Position() > end) {
                granuleValid = false;
                break;
            }
            lines[ch] = DecodeHuffman(reader, gc, end, values_[ch]);
            Requantise(gc, ch, values_[ch], lines[ch], xr_[ch]);
            // Moves to the stated end, over unused bits or back from a quadruple that ran past it,
            // so the next channel starts at the right bit.
            reader.SetPosition(end);
        }
        GranuleChannel silentInfo;
        if (!granuleValid) {
            for (int ch = 0; ch < channels; ++ch) {
                std::fill(std::begin(xr_[ch]), std::end(xr_[ch]), 0.0f);
                // A failure in one channel silences both. The side information is replaced too, so
                // the steps below do not act on the damaged block type.
                side.granules[gr][ch] = silentInfo;
            }
        } else if (channels == 2 && header.mode == MpegModeJointStereo) {
            // Stereo needs both spectra complete, which is why it stands outside the channel
            // loops.
            ApplyStereo(header, side.granules[gr][1], lines[1]);
        }
        for (int ch = 0; ch < channels; ++ch) {
            const GranuleChannel& gc = side.granules[gr][ch];
            // Reordering comes before Hybrid, which expects interleaved windows. Alias reduction
            // works on the lines that the transform is about to read.
            Reorder(gc, xr_[ch]);
            ReduceAliases(gc, xr_[ch]);
            Hybrid(gc, ch, xr_[ch], slots_);
            // In stereo, granule 1 starts at sample 576 x 2 = 1152, plus the channel number.
            int16_t* out = pcm + gr * 576 * channels + ch;
            for (int slot = 0; slot < 18; ++slot) {
                synthesis[ch].Run(slots_[slot], out + slot * 32 * channels, channels);
            }
        }
    }
    // Keep only what a later frame can reach back to.
    int keep = std::min(reservoirBytes_, ReservoirKeep);
    // The kept tail can overlap its destination, which memmove allows and memcpy does not.
    std::memmove(reservoir_, reservoir_ + reservoirBytes_ - keep, static_cast<size_t>(keep));
    reservoirBytes_ = keep;
}
