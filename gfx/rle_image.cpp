/*
 * Turns a byte record into a checked run-length image and reads it back. FromRecord decodes all
 * the words, then has IsWellFormedRow walk each row before accepting it. RowRuns::Next and
 * FindRleRowPixel rely on that check and do no bounds tests on the words themselves.
 */
#include "gfx/rle_image.h"

#include "core/little_endian.h"

namespace {

constexpr size_t HeaderBytes = 8;
constexpr size_t WidthOffset = 4;
constexpr size_t HeightOffset = 6;

// Checks one row's run list from word index start; false when it leaves the words or the width.
bool IsWellFormedRow(const std::vector<uint16_t>& words, size_t start, int32_t width) {
    size_t position = start;
    int64_t column = 0;
    for (;;) {
        // The subtraction cannot wrap: the caller passes a start inside the words, and position
        // only advances past words already found present.
        if (words.size() - position < 2) {
            return false;
        }
        const uint16_t skip = words[position];
        const uint16_t count = words[position + 1];
        position += 2;
        if (count == 0) {
            return true;
        }
        column += skip;
        // At width 10, a run of skip 3 and count 4 ends at 7; a following skip 2, count 2 would
        // end at 11 and fails.
        if (column + count > width || words.size() - position < count) {
            return false;
        }
        column += count;
        position += count;
    }
}

} // namespace

bool RleImage::RowRuns::Next(Run& run) {
    // The ending run is not stepped over, so further calls keep returning false.
    const uint16_t count = words_[1];
    if (count == 0) {
        return false;
    }
    run.skip = words_[0];
    run.count = count;
    // Points into the image's words, so the image must outlive the run.
    run.pixels = words_ + 2;
    words_ += 2 + count;
    return true;
}

std::optional<RleImage> RleImage::FromRecord(std::span<const uint8_t> record) {
    if (record.size() < HeaderBytes) {
        return std::nullopt;
    }
    RleImage image;
    image.width_ = ReadU16Le(record.data() + WidthOffset);
    image.height_ = ReadU16Le(record.data() + HeightOffset);
    const size_t tableEnd = HeaderBytes + 2 * static_cast<size_t>(image.height_);
    if (record.size() < tableEnd) {
        return std::nullopt;
    }
    // An odd trailing byte is dropped.
    const size_t wordCount = (record.size() - tableEnd) / 2;
    image.words_.resize(wordCount);
    for (size_t i = 0; i < wordCount; ++i) {
        image.words_[i] = ReadU16Le(record.data() + tableEnd + 2 * i);
    }
    image.rowStarts_.resize(static_cast<size_t>(image.height_));
    for (int32_t row = 0; row < image.height_; ++row) {
        const size_t start = ReadU16Le(record.data() + HeaderBytes + 2 * static_cast<size_t>(row));
        if (start >= wordCount || !IsWellFormedRow(image.words_, start, image.width_)) {
            return std::nullopt;
        }
        image.rowStarts_[static_cast<size_t>(row)] = static_cast<uint32_t>(start);
    }
    return image;
}

uint16_t FindRleRowPixel(const RleImage* image, int32_t x, int32_t y) {
    if (image == nullptr || x < 0 || x >= image->Width() || y < 0 || y >= image->Height()) {
        return 0;
    }
    RleImage::RowRuns runs = image->Row(y);
    RleImage::Run run;
    while (runs.Next(run)) {
        x -= run.skip;
        // x is now relative to the run; below 0 it falls in the skipped, transparent gap.
        if (x < 0) {
            return 0;
        }
        if (x < run.count) {
            return run.pixels[x];
        }
        x -= run.count;
    }
    return 0;
}
