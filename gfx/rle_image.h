#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A run-length 16-bit art picture, checked once when it is read from its record so that drawing
// never has to: every row's run list lies inside the record, ends with a count-0 run, and keeps
// its runs inside the width. Pixels are 555 colours; positions no run covers are transparent.
//
// Record: u32 header word (not read), u16 width, u16 height, one u16 row offset per row (in 16-bit
// words from the end of the offset table), then per row runs of {u16 skip, u16 count, count
// pixels}; a skip counts from the end of the run before it.
class RleImage {
  public:
    struct Run {
        int32_t skip = 0;
        int32_t count = 0;
        const uint16_t* pixels = nullptr;
    };

    // Walks one row's runs (the ending count-0 run is not reported).
    class RowRuns {
      public:
        explicit RowRuns(const uint16_t* words) : words_(words) {}
        bool Next(Run& run);

      private:
        const uint16_t* words_;
    };

    // Null when the record is malformed: too short for its header or offset table, a row offset past
    // the end, a run header or pixels cut off by the end, or a run ending past the width.
    static std::optional<RleImage> FromRecord(std::span<const uint8_t> record);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // row must lie in 0 .. Height() - 1.
    RowRuns Row(int32_t row) const { return RowRuns(words_.data() + rowStarts_[static_cast<size_t>(row)]); }

  private:
    RleImage() = default;

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint16_t> words_;
    std::vector<uint32_t> rowStarts_;
};

// The pixel at (x, y): 0 where the position is transparent or outside the image, or without image.
uint16_t FindRleRowPixel(const RleImage* image, int32_t x, int32_t y);
