/*
 * Turns the bytes of a saved desktop into a serial and a list of window records, and such a list
 * back into bytes. Parsing takes a tag byte through a RecordReader and lets ReadPayload choose the
 * fields that follow; serializing passes each record through IsWritten and WritePayload into a
 * RecordWriter. The format stores no record lengths, so for a tag that is written the two switches
 * must agree on the order and width of its fields, or the rest of the file is misread. Positions
 * and sizes are limited on reading, while 32-bit fields are written as they stand.
 */
#include "ui/desktop_layout_file.h"

#include "core/little_endian.h"

#include <algorithm>

namespace {

// The highest value in DesktopRecordTag. ParseDesktopFile compares the raw byte with it before
// casting to the enum, so a new tag has to raise it too, or reading stops at that tag.
constexpr uint8_t LastTag = 24;
constexpr size_t ObsoleteRecordSize = 24;

// Little-endian fields from the front of the bytes; a read past the end marks the reader short and
// gives 0.
class RecordReader {
  public:
    explicit RecordReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool AtEnd() const { return offset_ >= bytes_.size(); }
    bool IsShort() const { return short_; }

    // Take moves the offset on first, so a field starts its own size behind the offset.
    uint8_t U8() { return Take(1) ? bytes_[offset_ - 1] : 0; }
    uint16_t U16() { return Take(2) ? ReadU16Le(&bytes_[offset_ - 2]) : 0; }
    uint32_t U32() { return Take(4) ? ReadU32Le(&bytes_[offset_ - 4]) : 0; }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    bool Skip(size_t size) { return Take(size); }

  private:
    // The offset never passes the end, so the subtraction cannot wrap. A failed take is lasting:
    // with 3 bytes left U32 gives 0, and a U8 after it also gives 0 instead of the first of those
    // bytes.
    bool Take(size_t size) {
        if (short_ || bytes_.size() - offset_ < size) {
            short_ = true;
            offset_ = bytes_.size();
            return false;
        }
        offset_ += size;
        return true;
    }

    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
    bool short_ = false;
};

int32_t Position(int32_t value) {
    return std::clamp(value, -MaxWindowOffset, MaxWindowOffset);
}

// Takes 64 bits so that both the unsigned 16-bit and the signed 32-bit sizes of the file arrive
// unchanged. A negative size becomes 0 and 65535 becomes 4096.
int32_t Size(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, MaxWindowSize));
}

// The low 16 bits of a stored position, as the signed value they were cut from.
int32_t LowHalf(int32_t value) {
    // The mask drops the upper half and the cast to int16_t brings the sign back: 0x0000FFFF gives
    // -1, and 70000 (0x11170) gives 0x1170, which is 4464.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF));
}

// A stored flag byte is true only as 1.
bool Flag(uint8_t value) {
    return value == 1;
}

void ReadPosition(RecordReader& in, DesktopRecord& record) {
    record.x = Position(in.I32());
    record.y = Position(in.I32());
}

void ReadSharedGeometry(RecordReader& in, DesktopRecord& record) {
    ReadPosition(in, record);
    record.width = Size(in.I32());
    record.height = Size(in.I32());
}

void ReadMinimisable(RecordReader& in, DesktopRecord& record) {
    ReadPosition(in, record);
    record.minimised = Flag(in.U8());
}

// Books and the item properties keep only the low halves of their positions.
void ReadCutPosition(RecordReader& in, DesktopRecord& record) {
    record.x = LowHalf(in.I32());
    record.y = LowHalf(in.I32());
}

// The chat windows store their two states as whole 32-bit values.
void ReadChatStates(RecordReader& in, DesktopRecord& record) {
    record.minimised = in.I32() != 0;
    record.open = in.I32() != 0;
}

void ReadGameWindow(RecordReader& in, DesktopRecord& record) {
    record.offsetX = Position(in.I32());
    record.offsetY = Position(in.I32());
    ReadSharedGeometry(in, record);
}

// Reads the payload of one record; false for a tag whose payload is skipped without a record.
bool ReadPayload(RecordReader& in, DesktopRecord& record) {
    using Tag = DesktopRecordTag;
    // Each case reads its fields in file order without checking for a short read. Missing fields
    // come out as 0, and the caller has to ask IsShort before it keeps the record.
    switch (record.tag) {
    case Tag::OwnPaperdoll:
    case Tag::OwnStatus:
    case Tag::Options:
    case Tag::FightingStyle:
        ReadMinimisable(in, record);
        return true;
    case Tag::Journal:
    case Tag::Skills:
        ReadMinimisable(in, record);
        record.width = Size(in.U16());
        record.height = Size(in.U16());
        return true;
    case Tag::Container:
    case Tag::SizedContainer:
        ReadPosition(in, record);
        record.serial = in.U32();
        record.minimised = Flag(in.U8());
        // The two container forms differ only in this trailing size: 13 payload bytes without it,
        // 17 with it.
        if (record.tag == Tag::SizedContainer) {
            record.width = Size(in.U16());
            record.height = Size(in.U16());
        }
        return true;
    case Tag::Spellbook:
        ReadCutPosition(in, record);
        record.minimised = Flag(in.U8());
        record.page = in.U8();
        record.serial = in.U32();
        return true;
    case Tag::OldSpellIcon:
        ReadPosition(in, record);
        // The sum is an int, so byte 255 becomes 256 and does not wrap to 0.
        record.value = in.U8() + 1;
        return true;
    case Tag::ObjectHelp:
        ReadPosition(in, record);
        return true;
    case Tag::Chat:
        ReadSharedGeometry(in, record);
        record.firstDivider = Size(in.I32());
        record.secondDivider = Size(in.I32());
        ReadChatStates(in, record);
        return true;
    case Tag::OldGameWindow:
        ReadGameWindow(in, record);
        return true;
    case Tag::GameWindow:
        ReadGameWindow(in, record);
        record.maximised = Flag(in.U8());
        return true;
    case Tag::StaffChat:
    case Tag::MessengerWebView:
    case Tag::MessengerInbox:
        ReadSharedGeometry(in, record);
        ReadChatStates(in, record);
        return true;
    case Tag::Radar:
        ReadPosition(in, record);
        record.value = Flag(in.U8()) ? 1 : 0;
        return true;
    case Tag::SkillIcon:
    case Tag::AbilityIcon:
        ReadPosition(in, record);
        record.value = in.U8();
        return true;
    case Tag::CombatBook:
        ReadCutPosition(in, record);
        record.minimised = Flag(in.U8());
        record.page = in.U8();
        return true;
    case Tag::ItemProps:
        ReadCutPosition(in, record);
        return true;
    case Tag::SpellIcon:
        ReadPosition(in, record);
        record.value = in.I32();
        return true;
    case Tag::Obsolete:
        // The payload still has to be consumed, or its first byte would be taken for the next tag.
        in.Skip(ObsoleteRecordSize);
        return false;
    case Tag::End:
        break;
    }
    return false;
}

// Builds the file in memory in the byte order RecordReader expects. Take moves the string out, so
// one writer serves one file.
class RecordWriter {
  public:
    void U8(uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void U16(uint16_t value) {
        uint8_t bytes[2];
        WriteU16Le(bytes, value);
        out_.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    void U32(uint32_t value) {
        uint8_t bytes[4];
        WriteU32Le(bytes, value);
        out_.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Flag(bool value) { U8(value ? 1 : 0); }
    // The clamp comes before the cast because the cast alone keeps the low 16 bits: 65536 would be
    // stored as 0 and -1 as 65535, where this stores 65535 and 0.
    void Size16(int32_t value) { U16(static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF))); }
    std::string Take() { return std::move(out_); }

  private:
    std::string out_;
};

void WritePosition(RecordWriter& out, const DesktopRecord& record) {
    out.I32(record.x);
    out.I32(record.y);
}

void WriteMinimisable(RecordWriter& out, const DesktopRecord& record) {
    WritePosition(out, record);
    out.Flag(record.minimised);
}

// Positions that are read back through LowHalf still take 32 bits here: -5 goes out as 0xFFFFFFFB,
// and its low half 0xFFFB reads as -5 again.
void WritePayload(RecordWriter& out, const DesktopRecord& record) {
    using Tag = DesktopRecordTag;
    switch (record.tag) {
    case Tag::OwnPaperdoll:
    case Tag::OwnStatus:
    case Tag::Options:
    case Tag::FightingStyle:
        WriteMinimisable(out, record);
        break;
    case Tag::Journal:
    case Tag::Skills:
        WriteMinimisable(out, record);
        out.Size16(record.width);
        out.Size16(record.height);
        break;
    case Tag::Container:
        WritePosition(out, record);
        out.U32(record.serial);
        out.Flag(record.minimised);
        break;
    case Tag::Spellbook:
        WriteMinimisable(out, record);
        // The page has one byte in the file, so only 0 to 255 come back unchanged.
        out.U8(static_cast<uint8_t>(record.page));
        out.U32(record.serial);
        break;
    case Tag::ObjectHelp:
    case Tag::ItemProps:
        WritePosition(out, record);
        break;
    case Tag::Chat:
        // The order of this list is the order in the file. The two bools widen to a 32-bit 0 or 1,
        // the width ReadChatStates reads.
        for (const int32_t value :
             {record.x, record.y, record.width, record.height, record.firstDivider, record.secondDivider,
              static_cast<int32_t>(record.minimised), static_cast<int32_t>(record.open)}) {
            out.I32(value);
        }
        break;
    case Tag::StaffChat:
    case Tag::MessengerWebView:
    case Tag::MessengerInbox:
        for (const int32_t value :
             {record.x, record.y, record.width, record.height, static_cast<int32_t>(record.minimised),
              static_cast<int32_t>(record.open)}) {
            out.I32(value);
        }
        break;
    case Tag::Radar:
        WritePosition(out, record);
        out.Flag(record.value == 1);
        break;
    case Tag::GameWindow:
        for (const int32_t value :
             {record.offsetX, record.offsetY, record.x, record.y, record.width, record.height}) {
            out.I32(value);
        }
        out.Flag(record.maximised);
        break;
    case Tag::SkillIcon:
    case Tag::AbilityIcon:
        WritePosition(out, record);
        out.U8(static_cast<uint8_t>(record.value));
        break;
    case Tag::CombatBook:
        WriteMinimisable(out, record);
        out.U8(static_cast<uint8_t>(record.page));
        break;
    case Tag::SpellIcon:
        WritePosition(out, record);
        out.I32(record.value);
        break;
    case Tag::OldSpellIcon:
    case Tag::OldGameWindow:
    case Tag::SizedContainer:
    case Tag::End:
    case Tag::Obsolete:
        break;
    }
}

// The tags refused here must be those with an empty case in WritePayload. A tag byte without its
// payload would make the reader take the next record's bytes as fields. A new tag falls under the
// default and so needs a payload there.
bool IsWritten(DesktopRecordTag tag) {
    using Tag = DesktopRecordTag;
    switch (tag) {
    case Tag::OldSpellIcon:
    case Tag::OldGameWindow:
    case Tag::SizedContainer:
    case Tag::End:
    case Tag::Obsolete:
        return false;
    default:
        return true;
    }
}

} // namespace

std::optional<DesktopFile> ParseDesktopFile(std::span<const uint8_t> bytes) {
    RecordReader in(bytes);
    DesktopFile file;
    file.serial = in.U32();
    if (in.IsShort()) {
        return std::nullopt;
    }
    while (!in.AtEnd()) {
        const uint8_t tag = in.U8();
        // An unknown tag has no known length and cannot be stepped over, so reading ends with the
        // records so far. This does not count as truncated.
        if (tag > LastTag || tag == static_cast<uint8_t>(DesktopRecordTag::End)) {
            break;
        }
        DesktopRecord record;
        record.tag = static_cast<DesktopRecordTag>(tag);
        const bool makesRecord = ReadPayload(in, record);
        // Checked before the record is kept, since its missing fields read as 0. An Options record
        // needs 9 bytes after its tag; with 8 left it is dropped and the file is marked truncated.
        if (in.IsShort()) {
            file.truncated = true;
            break;
        }
        if (makesRecord) {
            file.records.push_back(record);
        }
    }
    return file;
}

std::string SerializeDesktopFile(uint32_t serial, std::span<const DesktopRecord> records) {
    RecordWriter out;
    out.U32(serial);
    for (const DesktopRecord& record : records) {
        if (!IsWritten(record.tag)) {
            continue;
        }
        out.U8(static_cast<uint8_t>(record.tag));
        WritePayload(out, record);
    }
    return out.Take();
}
