#pragma once

#include "audio/mpeg_header.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Bit-level changes to valid layer III files, so that decoders can be compared on what encoders
// seldom write. The files are two-channel, without CRC.

// A field of count bits at a bit offset, most significant bit first.
uint32_t GetBits(const std::vector<uint8_t>& data, size_t bit, int count);
void SetBits(std::vector<uint8_t>& data, size_t bit, int count, uint32_t value);

// Calls change with each frame's first bit and header.
void ForEachFrame(std::vector<uint8_t>& file,
                  const std::function<void(size_t, const MpegFrameHeader&)>& change);

// The first bit of a granule's side information for one channel.
size_t GranuleBit(size_t frameBit, const MpegFrameHeader& header, int granule, int channel);

// Sets every frame's mode extension: 1 intensity stereo, 2 mid/side, 3 both.
void SetModeExtension(std::vector<uint8_t>& file, uint32_t extension);

// Intensity stereo in every frame, with mid/side stereo or without. In MPEG-2 the right channel's
// scale factors are then read with the intensity lengths, which would misalign its Huffman data:
// it is cut down to its scale factors, each given three bits, so that its whole spectrum is in the
// intensity part.
void UseIntensityStereo(std::vector<uint8_t>& file, bool midSide);
