#include "house/saved_house_designs.h"

#include "house/house_design.h"
#include "house/house_text_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace {

// What a line is, the same to the index that steps over a design's piece lines and to the reader
// that reads them later: blank lines and other text are skipped by both.
enum class SavedLine {
    Blank,
    // A version line of the current version or later: skipped wherever it stands.
    CurrentVersion,
    // A version line of an older version: nothing from here on is read.
    OldVersion,
    Numbers,
    Other,
};

SavedLine KindOf(std::string_view line) {
    if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return SavedLine::Blank;
    }
    size_t at = 0;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])) != 0) {
        ++at;
    }
    if (line.substr(at, 3) == "ver") {
        size_t afterWord = at + 3;
        if (const std::optional<int64_t> version = ReadHouseTextNumber<int64_t>(line, afterWord)) {
            return *version < SavedDesignFileVersion ? SavedLine::OldVersion : SavedLine::CurrentVersion;
        }
        return SavedLine::Other;
    }
    size_t first = 0;
    return ReadHouseTextNumber<int64_t>(line, first) ? SavedLine::Numbers : SavedLine::Other;
}

// A header's missing trailing numbers keep the values of the one before; after each complete
// design they start again from these.
constexpr std::array<int64_t, 7> FreshHeader{0, 0, 0, 0, 0, 0, 1};

// The lines of the bytes in order, holding only a part of them at a time: a whole file of large
// designs is stepped through without being kept.
class SavedLines {
  public:
    explicit SavedLines(SavedDesignBytes& bytes) : bytes_(bytes) {}

    // The next line; false at the end, or where the rest can no longer be read.
    bool Next(std::string_view& line) {
        if (buffer_.size() - at_ < HouseTextLineCharacters && loaded_ < bytes_.Size()) {
            Refill();
        }
        if (at_ >= buffer_.size()) {
            return false;
        }
        line = TakeHouseTextLine(buffer_, at_);
        return true;
    }
    // Where the line after the last one taken begins.
    uint64_t Offset() const { return start_ + at_; }

  private:
    static constexpr size_t ChunkBytes = 1 << 20;

    void Refill() {
        buffer_.erase(0, at_);
        start_ += at_;
        at_ = 0;
        const size_t kept = buffer_.size();
        const auto length = static_cast<size_t>(std::min<uint64_t>(ChunkBytes, bytes_.Size() - loaded_));
        buffer_.resize(kept + length);
        if (!bytes_.Read(loaded_, std::span<char>(buffer_).subspan(kept))) {
            // Cut short since it was opened: what was read is all there is.
            buffer_.resize(kept);
            loaded_ = bytes_.Size();
            return;
        }
        loaded_ += length;
    }

    SavedDesignBytes& bytes_;
    std::string buffer_;
    size_t at_ = 0;
    uint64_t start_ = 0;
    uint64_t loaded_ = 0;
};

// Steps through a body's lines as the index did, handing each piece line to `piece`; true when it
// holds exactly `pieceCount` of them.
template <typename PieceLine>
bool WalkPieceLines(std::string_view body, size_t pieceCount, const PieceLine& piece) {
    size_t pieces = 0;
    size_t at = 0;
    while (at < body.size()) {
        const std::string_view line = TakeHouseTextLine(body, at);
        switch (KindOf(line)) {
        case SavedLine::OldVersion:
            return false;
        case SavedLine::Numbers:
            if (pieces == pieceCount) {
                return false;
            }
            ++pieces;
            piece(line);
            break;
        case SavedLine::Blank:
        case SavedLine::CurrentVersion:
        case SavedLine::Other:
            break;
        }
    }
    return pieces == pieceCount;
}

} // namespace

SavedDesignBytes::SavedDesignBytes(platform::OutsideFile file)
    : file_(std::move(file)), size_(file_.Size()) {}

SavedDesignBytes::SavedDesignBytes(std::string text) : text_(std::move(text)), size_(text_.size()) {}

bool SavedDesignBytes::Read(uint64_t offset, std::span<char> into) {
    if (file_.IsOpen()) {
        return file_.ReadRange(offset, into);
    }
    if (offset > size_ || into.size() > size_ - offset) {
        return false;
    }
    std::copy_n(text_.begin() + static_cast<ptrdiff_t>(offset), into.size(), into.begin());
    return true;
}

std::optional<std::vector<SavedDesignHeader>> ReadSavedDesignIndex(SavedDesignBytes& bytes, size_t most,
                                                                   size_t maxPieces) {
    std::vector<SavedDesignHeader> designs;
    std::array<int64_t, 7> header = FreshHeader;
    // The design whose piece lines are being stepped over, and how many of them have gone by.
    std::optional<SavedDesignHeader> open;
    size_t pieces = 0;
    SavedLines lines(bytes);
    std::string_view line;
    while (designs.size() < most && lines.Next(line)) {
        const SavedLine kind = KindOf(line);
        if (kind == SavedLine::OldVersion) {
            break;
        }
        if (kind != SavedLine::Numbers) {
            continue;
        }
        if (open) {
            if (++pieces == open->body.pieceCount) {
                open->body.length = lines.Offset() - open->body.offset;
                designs.push_back(*open);
                open.reset();
                header = FreshHeader;
            }
            continue;
        }
        const std::vector<int64_t> numbers = ReadHouseTextNumbers<int64_t>(line, header.size());
        std::copy(numbers.begin(), numbers.end(), header.begin());
        if (header[2] <= 0) {
            continue;
        }
        if (static_cast<uint64_t>(header[2]) > maxPieces) {
            return std::nullopt;
        }
        open = SavedDesignHeader{static_cast<uint32_t>(header[0]),
                                 static_cast<uint32_t>(header[1]),
                                 static_cast<int16_t>(header[3]),
                                 static_cast<int16_t>(header[4]),
                                 static_cast<int16_t>(header[5]),
                                 static_cast<int32_t>(header[6]),
                                 {lines.Offset(), 0, static_cast<size_t>(header[2])}};
        pieces = 0;
    }
    // A design cut off by the end of the file is dropped.
    return designs;
}

bool ReadSavedDesignPieces(std::string_view body, HouseDesign& design) {
    return WalkPieceLines(body, design.Capacity(), [&](std::string_view line) {
        std::array<int64_t, 5> values{};
        size_t at = 0;
        for (int64_t& value : values) {
            const std::optional<int64_t> number = ReadHouseTextNumber<int64_t>(line, at);
            if (!number) {
                break;
            }
            value = *number;
        }
        design.Append({static_cast<uint16_t>(values[0]), static_cast<uint16_t>(values[1]),
                       static_cast<int16_t>(values[2]), static_cast<int16_t>(values[3]),
                       static_cast<int16_t>(values[4])});
    });
}

bool HoldsSavedDesignPieces(std::string_view body, size_t pieceCount) {
    return WalkPieceLines(body, pieceCount, [](std::string_view) {});
}
