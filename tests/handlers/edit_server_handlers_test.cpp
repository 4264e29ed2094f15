/*
 * Feeds wire packets straight to the edit-server handlers and checks the status they answer, the
 * tables in memory and the bytes in the install folder. The fixture writes small data files, opens
 * the file table on them and switches edit-server mode on. Builder functions assemble tile groups
 * and transfer reports, with false lengths where a test needs them. Refused and dropped edits are
 * judged by comparing a snapshot of the folder taken before with one taken after. The later tests
 * follow a transfer report into the text log.
 */
#include "core/hook_tables.h"
#include "testkit/install_fixture.h"
#include "tests/net/server_fields.h"

#include "core/little_endian.h"
#include "handlers/edit_server_handlers.h"
#include "handlers/transfer_log.h"
#include "net/account_session.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "resources/cliloc.h"
#include "resources/indexed_records.h"
#include "resources/tile_data.h"
#include "settings/preferences.h"
#include "testkit/cliloc_writer.h"
#include "testkit/file_bytes.h"
#include "testkit/index_writer.h"
#include "testkit/multi_writer.h"
#include "testkit/server_protocol.h"
#include "testkit/skills_writer.h"
#include "testkit/tiledata_writer.h"
#include "world/map_block_check.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using servertest::Bytes;
using servertest::Feed;
using servertest::Framed;
using Wire = servertest::ServerFields;

// Goes into the edit server address preference in SetUp. The test that stores 0 there instead sees
// the same kinds of edit answered as handled but not carried out.
constexpr uint32_t EditServer = 0x7F000001u;
// These numbers are used in two ways: File() turns one into a path on disk, and GetIndexEntry and
// GetIndexedRecord take the same number to reach the open table. Index and data ids must stay
// paired.
constexpr int32_t ArtIndex = 3;
constexpr int32_t ArtData = 4;
constexpr int32_t MultiIndex = 13;
constexpr int32_t MultiData = 14;
constexpr int32_t SkillIndex = 15;
constexpr int32_t SkillData = 16;

// Gives a test a folder with exactly two art, two multi and two skill records, ids 0 and 1. The
// refusal tests rely on that: id 2 is the first one past each index, so adding a record here
// changes what those cases prove.
class EditServerHandlers : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::IndexWriter art;
        art.Add(0, Bytes(2048, 1));
        art.Add(1, Bytes(2048, 2));
        art.Write(File(ArtIndex), File(ArtData));
        testkit::MultiWriter multis;
        multis.Add(0, {{0x0064, 0, 0, 0, 0}});
        multis.Add(1, {{0x0065, 0, 0, 0, 0}, {0x0066, 1, 0, 0, 1}});
        multis.Write(Install());
        testkit::SkillsFiles({{true, "Alchemy"}, {false, "Anatomy"}})
            .Write(File(SkillIndex), File(SkillData));
        testkit::TileDataWriter().Write(Install() / "tiledata.mul");
        // Stays below the writers above, so that the table is opened on finished files.
        OpenTableAsWritten();
        ThePreferenceState().editServerAddress = EditServer;
        // The three names come back in the header of the transfer log as its Account, Server and
        // Character lines.
        std::strcpy(TheAccountSession().AccountName, "account");
        std::strcpy(TheAccountSession().ShardName, "Shard One");
        std::strcpy(TheAccountSession().CharacterName, "Hero");
        // The three texts cover two arguments, none and one. The angle brackets of 500002 mark
        // where its argument begins and ends, which lets the test for long arguments see the exact
        // cut.
        MegaCliloc::AddRecords(testkit::EncodeCliloc(
            {{500000, "a ~1_WHAT~ of ~2_HOW~"}, {500001, "plain"}, {500002, "<~1_ONLY~>"}}));
    }
    // Runs in the reverse order of SetUp: the process-wide state goes first and the base fixture
    // last.
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }

    std::filesystem::path File(int32_t fileId) const { return Install() / testkit::DataFileName(fileId); }

    // Every file of the install folder, to show that a refused packet wrote nothing.
    std::map<std::string, Bytes> InstallFiles() const {
        std::map<std::string, Bytes> files;
        // The iterator does not go down into folders, and what it finds is read as a file. The
        // test that puts a folder in a data file's place therefore takes its snapshots before the
        // folder exists and after it is gone.
        for (const auto& entry : std::filesystem::directory_iterator(Install())) {
            files[entry.path().filename().string()] = testkit::ReadBytes(entry.path());
        }
        return files;
    }

    static IndexEntry EntryOf(int32_t file, int32_t id) {
        const uint8_t* bytes = GetIndexEntry(file, id);
        // A missing entry answers -9 in all three fields, so it cannot be mistaken for a removed
        // record, whose offset is -1.
        return bytes != nullptr ? ReadIndexEntry(bytes) : IndexEntry{-9, -9, -9};
    }

    static Bytes RecordOf(int32_t index, int32_t data, int32_t id) {
        int32_t length = 0;
        const uint8_t* record = GetIndexedRecord(index, data, id, &length, nullptr);
        // The record is copied out by its stored length, so comparing with it checks the length in
        // the index as well as the content. No record gives an empty result.
        return record != nullptr ? Bytes(record, record + length) : Bytes{};
    }

    std::string TransferLog() const {
        const std::filesystem::path path = Install() / TransferLogName;
        // A log that does not exist reads as empty text, so tests can compare with "" without
        // first asking whether the file is there.
        if (!std::filesystem::exists(path)) {
            return {};
        }
        const Bytes bytes = testkit::ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }
};

// A land group on the wire: header, then per record flags and texture big-endian and the name.
Wire LandGroupOnWire(uint32_t group, uint32_t flags, uint16_t texture) {
    Wire wire;
    wire.U32(group).U32(0xAABBCCDD);
    for (int i = 0; i < 32; ++i) {
        // The flags grow by one per record, which tells the records apart: with flags 0x100,
        // record 31 carries 0x11F. With names of 20 bytes a record takes 4 + 2 + 20 = 26 bytes,
        // and the header word plus 32 records make 836.
        wire.U32(flags + static_cast<uint32_t>(i)).U16(texture).Text("land", TileNameLength);
    }
    return wire;
}

// Builds a static group in the order flags, weight, layer, value, animation, hue, light, height,
// name. The test values differ from field to field, so two swapped fields would show. A record
// takes 37 bytes with its 20-byte name, and the group 4 + 32 x 37 = 1188 after its number. All 32
// records are alike, so checking one of them is enough.
Wire StaticGroupOnWire(uint32_t group, uint32_t flags, uint16_t hue) {
    Wire wire;
    wire.U32(group).U32(0);
    for (int i = 0; i < 32; ++i) {
        wire.U32(flags)
            .U8(7)
            .U8(9)
            .U32(0x01020304)
            .U16(0x0506)
            .U16(hue)
            .U16(0x0708)
            .U8(12)
            .Text("thing", TileNameLength);
    }
    return wire;
}

TEST_F(EditServerHandlers, TileDataGroupsLandBelow512AndStaticsFrom512) {
    ASSERT_EQ(Feed(HandleEditTileDataPacket, Framed(0x41, LandGroupOnWire(511, 0x100, 0x1234))),
              PacketStatus::Handled);
    // Group 511 is the last land group. It covers tiles 511 x 32 = 16352 to 16383, so the checks
    // on its first and last record also touch the end of the land range.
    EXPECT_EQ(LandTileData[511 * 32].flags, 0x100u);
    EXPECT_EQ(LandTileData[511 * 32 + 31].flags, 0x100u + 31);
    EXPECT_EQ(LandTileData[511 * 32 + 5].textureId, 0x1234);
    EXPECT_STREQ(LandTileData[511 * 32 + 5].name, "land");

    ASSERT_EQ(Feed(HandleEditTileDataPacket, Framed(0x41, StaticGroupOnWire(512, 0x200, 0x0B0C))),
              PacketStatus::Handled);
    // Static tiles are counted from group 512, so record 3 of that group is static tile 3 and not
    // tile 16387.
    const StaticTileRecord& tile = StaticTileData[3];
    EXPECT_EQ(tile.flags, 0x200u);
    EXPECT_EQ(tile.weight, 7);
    EXPECT_EQ(tile.layer, 9);
    EXPECT_EQ(tile.value, 0x01020304u);
    EXPECT_EQ(tile.animationId, 0x0506);
    EXPECT_EQ(tile.hue, 0x0B0C);
    EXPECT_EQ(tile.lightId, 0x0708);
    EXPECT_EQ(tile.height, 12);

    // The file holds the groups in its own order too.
    LoadTileData();
    // Reading the tables again replaces what the packet left in memory, so these two checks show
    // that the edit also reached the disk.
    EXPECT_EQ(LandTileData[511 * 32 + 5].textureId, 0x1234);
    EXPECT_EQ(StaticTileData[3].hue, 0x0B0C);
}

TEST_F(EditServerHandlers, ALongerGroupAsSomeServersSendKeepsOnlyTheGroupsOwnBytes) {
    Wire wire = LandGroupOnWire(2, 0x40, 9);
    // Pads the group from 836 to 1284 bytes with 448 bytes of 0xEE. Record 31 ends at byte 836, so
    // its texture of 9 shows that the records were taken from the front and the tail was left
    // over.
    wire.Raw(Bytes(1284 - 836, 0xEE));
    EXPECT_EQ(Feed(HandleEditTileDataPacket, Framed(0x41, wire)), PacketStatus::Handled);
    EXPECT_EQ(LandTileData[2 * 32 + 31].textureId, 9);
}

TEST_F(EditServerHandlers, ArtRecordsAreWrittenAndRemoved) {
    const Bytes land(2048, 0x5A);
    // The fields are the art id, the index entry's extra value, the data length and then the data
    // itself.
    ASSERT_EQ(Feed(HandleEditArtPacket, Framed(0x42, Wire().U32(1).U32(6).U32(2048).Raw(land))),
              PacketStatus::Handled);
    EXPECT_EQ(RecordOf(ArtIndex, ArtData, 1), land);
    EXPECT_EQ(EntryOf(ArtIndex, 1).extra, 6);

    // Length 0xFFFFFFFF removes the record and no data follows.
    ASSERT_EQ(Feed(HandleEditArtPacket, Framed(0x42, Wire().U32(0).U32(3).U32(0xFFFFFFFF))),
              PacketStatus::Handled);
    EXPECT_EQ(EntryOf(ArtIndex, 0).offset, -1);
    // Removal still stores the extra value that came with the packet; the offset of -1 is what
    // marks the record as gone.
    EXPECT_EQ(EntryOf(ArtIndex, 0).extra, 3);
}

TEST_F(EditServerHandlers, MultiAndSkillRecordsAreWrittenInFileOrder) {
    Wire multi;
    multi.U32(1).U32(4);
    // One component of 12 bytes: the numbers are big-endian on the wire and little-endian in the
    // file, so 0x0102 is stored as 02 01. The 0xFFFF is an offset of -1. Multi 1 had two
    // components before, so the comparison below also shows that its length shrank to one.
    multi.U16(0x0102).U16(0xFFFF).U16(2).U16(3).U32(1);
    ASSERT_EQ(Feed(HandleEditMultiPacket, Framed(0x92, multi)), PacketStatus::Handled);
    EXPECT_EQ(RecordOf(MultiIndex, MultiData, 1), (Bytes{0x02, 0x01, 0xFF, 0xFF, 2, 0, 3, 0, 1, 0, 0, 0}));
    EXPECT_EQ(EntryOf(MultiIndex, 1).extra, 4);

    // A skill packet has a one-byte id and an extra value but no data length: the rest of the
    // packet is the record and is stored as it came.
    const Bytes skill{1, 'M', 'a', 'g', 'e', 'r', 'y', 0};
    ASSERT_EQ(Feed(HandleEditSkillPacket, Framed(0x94, Wire().U8(1).U32(0).Raw(skill))),
              PacketStatus::Handled);
    EXPECT_EQ(RecordOf(SkillIndex, SkillData, 1), skill);
}

// One packet with the handler it is fed to; the edge text names the case when a check fails. Tests
// with well-formed packets use this type as well, so it says nothing about the status to expect.
struct HostileEdit {
    const char* edge;
    PacketHandler handler;
    Bytes packet;
};

TEST_F(EditServerHandlers, EditPacketsPastTheFilesOrTheirBytesAreRefusedAndWriteNothing) {
    // Many of these cases sit right at a limit. Group 1024 follows the last static group, 835
    // bytes are one short of a land group's 836, and id 2 follows the two records SetUp wrote. A
    // multi of 13 bytes is one component of 12 and one byte over. Removal checks the id too,
    // although no data comes with it.
    const std::vector<HostileEdit> cases = {
        {"0x41 group 1024", HandleEditTileDataPacket, Framed(0x41, StaticGroupOnWire(1024, 1, 1))},
        {"0x41 group 0xFFFFFFFF", HandleEditTileDataPacket, Framed(0x41, LandGroupOnWire(0xFFFFFFFF, 1, 1))},
        {"0x41 land group cut short", HandleEditTileDataPacket,
         Framed(0x41, Wire().U32(3).Raw(Bytes(835, 1)))},
        {"0x41 static group cut short", HandleEditTileDataPacket,
         Framed(0x41, Wire().U32(600).Raw(Bytes(900, 1)))},
        {"0x42 art id past the index", HandleEditArtPacket,
         Framed(0x42, Wire().U32(2).U32(0).U32(2048).Raw(Bytes(2048, 1)))},
        {"0x42 art id past the index, removal", HandleEditArtPacket,
         Framed(0x42, Wire().U32(0x4000).U32(0).U32(0xFFFFFFFF))},
        {"0x42 length beyond the packet", HandleEditArtPacket,
         Framed(0x42, Wire().U32(0).U32(0).U32(4096).Raw(Bytes(2048, 1)))},
        {"0x42 land art shorter than a land record", HandleEditArtPacket,
         Framed(0x42, Wire().U32(0).U32(0).U32(100).Raw(Bytes(100, 1)))},
        {"0x92 multi id past the index", HandleEditMultiPacket,
         Framed(0x92, Wire().U32(2).U32(0).Raw(Bytes(12, 1)))},
        {"0x92 multi id 0xFFFFFFFF", HandleEditMultiPacket,
         Framed(0x92, Wire().U32(0xFFFFFFFF).U32(0).Raw(Bytes(12, 1)))},
        {"0x92 part of a component", HandleEditMultiPacket,
         Framed(0x92, Wire().U32(0).U32(0).Raw(Bytes(13, 1)))},
        {"0x94 skill past the index", HandleEditSkillPacket,
         Framed(0x94, Wire().U8(2).U32(0).Raw(Bytes(4, 'a')))},
        {"0x94 header cut", HandleEditSkillPacket, Framed(0x94, Wire().U8(0).U16(0))},
    };
    // One snapshot serves all the cases, so a write by one of them still shows in the comparison
    // after the loop.
    const std::map<std::string, Bytes> before = InstallFiles();
    for (const HostileEdit& c : cases) {
        EXPECT_EQ(Feed(c.handler, c.packet), PacketStatus::Malformed) << c.edge;
    }
    EXPECT_EQ(InstallFiles(), before);
}

TEST_F(EditServerHandlers, OutsideEditServerModeEditPacketsAreReadAndDropped) {
    ThePreferenceState().editServerAddress = 0;
    // Group 1024 is malformed while edit-server mode is on but handled here, so outside that mode
    // the group's range does not decide the answer.
    const std::vector<HostileEdit> cases = {
        {"0x41 land group", HandleEditTileDataPacket, Framed(0x41, LandGroupOnWire(4, 0x40, 7))},
        {"0x41 group 1024", HandleEditTileDataPacket, Framed(0x41, LandGroupOnWire(1024, 0x40, 7))},
        {"0x42 art", HandleEditArtPacket, Framed(0x42, Wire().U32(1).U32(0).U32(2048).Raw(Bytes(2048, 9)))},
        {"0x42 art removal", HandleEditArtPacket, Framed(0x42, Wire().U32(0).U32(0).U32(0xFFFFFFFF))},
        {"0x92 multi", HandleEditMultiPacket, Framed(0x92, Wire().U32(0).U32(0).Raw(Bytes(12, 1)))},
        {"0x94 skill", HandleEditSkillPacket, Framed(0x94, Wire().U8(0).U32(0).Raw(Bytes(4, 'a')))},
    };
    const std::map<std::string, Bytes> before = InstallFiles();
    // Taken as a copy, because a reference would follow a change to the table and the comparison
    // below could then not fail. The packet would have set texture 7 in this record.
    const LandTileRecord land = LandTileData[4 * 32];
    for (const HostileEdit& c : cases) {
        EXPECT_EQ(Feed(c.handler, c.packet), PacketStatus::Handled) << c.edge;
    }
    EXPECT_EQ(InstallFiles(), before);
    EXPECT_EQ(LandTileData[4 * 32].textureId, land.textureId);
}

TEST_F(EditServerHandlers, DroppedPacketsAreCheckedAndChangeNothing) {
    const std::map<std::string, Bytes> before = InstallFiles();
    const std::vector<HostileEdit> handled = {
        {"0x3E", HandleIgnored3EPacket, Framed(0x3E, Wire().Raw(Bytes(36, 3)))},
        {"0x40", HandleEditMapBlockPacket, Framed(0x40, Wire().Raw(Bytes(200, 4)))},
        {"0x43", HandleEditBlock43Packet, Framed(0x43, Wire().Raw(Bytes(552, 5)))},
        {"0x44", HandleEditBlock44Packet, Framed(0x44, Wire().Raw(Bytes(712, 6)))},
        {"0x45", HandleIgnored45Packet, Framed(0x45, Wire().U32(7))},
        {"0x57", HandleRegionPacket, Framed(0x57, Wire().Raw(Bytes(109, 'r')))},
        {"0x3F two records", HandleEditStaticsBlockPacket,
         Framed(0x3F, Wire().U32(1).U32(2).U32(0).Raw(Bytes(14, 1)))},
    };
    for (const HostileEdit& c : handled) {
        EXPECT_EQ(Feed(c.handler, c.packet), PacketStatus::Handled) << c.edge;
    }
    // A statics record takes 7 bytes, so the 14 bytes hold two. The handled case above claims two;
    // this one claims three, which would need 21.
    EXPECT_EQ(Feed(HandleEditStaticsBlockPacket, Framed(0x3F, Wire().U32(1).U32(3).U32(0).Raw(Bytes(14, 1)))),
              PacketStatus::Malformed)
        << "a count of records beyond the packet";
    EXPECT_EQ(InstallFiles(), before);
}

TEST_F(EditServerHandlers, MapBlockCheckIsSwitchedOnForGood) {
    EXPECT_FALSE(TheMapBlockCheck().MapBlockCheckEnabled);
    // The packet is its id byte alone, so it carries no value that could switch the check off.
    EXPECT_EQ(Feed(HandleMapBlockCheckPacket, Bytes{0xC6}), PacketStatus::Handled);
    EXPECT_TRUE(TheMapBlockCheck().MapBlockCheckEnabled);
}

// One item of a transfer report: its entries, and the length it claims (its own size unless given).
Wire Item(uint32_t serial, const Wire& entries, std::optional<uint32_t> claimed = std::nullopt) {
    // The serial and length of an item are little-endian, unlike the text ids and argument lengths
    // inside its entries. The length leaves out these 8 bytes: an item holding just a zero text id
    // claims 4.
    return Wire()
        .U32Le(serial)
        .U32Le(claimed.value_or(static_cast<uint32_t>(entries.bytes.size())))
        .Raw(entries.bytes);
}

Wire Arguments(const std::u16string& text) {
    Wire wire;
    for (const char16_t unit : text) {
        wire.U16Le(unit);
    }
    return wire;
}

// The argument length counts bytes, not characters, and no NUL follows: "sword\tgold" is 10
// characters and claims 20. The tab separates the first argument from the second.
Wire Entry(uint32_t textId, const std::u16string& arguments) {
    const Wire text = Arguments(arguments);
    return Wire().U32(textId).U16(static_cast<uint32_t>(text.bytes.size())).Raw(text.bytes);
}

// The report: kind, total length counted from the kind, the transfer id and two more values.
Bytes TransferReport(uint32_t kind, const std::vector<Wire>& items,
                     std::optional<uint32_t> claimed = std::nullopt) {
    Wire body;
    for (const Wire& item : items) {
        body.Raw(item.bytes);
    }
    // An empty report claims 16. One item with a single entry that has no arguments adds 8 + 6
    // bytes and claims 30. Tests pass their own total to claim something else.
    const auto total = static_cast<uint32_t>(16 + body.bytes.size());
    return Framed(
        0xDB, Wire().U32(kind).U32(claimed.value_or(total)).U32Le(4242).U32Le(1).U32Le(2).Raw(body.bytes));
}

// Cuts the line from "Date: " through its line end, since the time differs from run to run. A log
// without a date comes back unchanged.
std::string WithoutDateLine(const std::string& log) {
    const size_t date = log.find("Date: ");
    if (date == std::string::npos) {
        return log;
    }
    return log.substr(0, date) + log.substr(log.find("\r\n", date) + 2);
}

TEST_F(EditServerHandlers, TransferReportIsAppendedAsWindowsText) {
    // Text id 0 means two things. With two more bytes after it, it writes the Transfer Crate line;
    // as the last four bytes of an item it adds no text.
    const Wire entries =
        Wire().Raw(Entry(500000, u"sword\tgold").bytes).U32(0).U16(1).Raw(Entry(500001, u"").bytes).U32(0);
    ASSERT_EQ(
        Feed(HandleTransferLogPacket, TransferReport(187, {Item(77, entries), Item(78, Wire().U32(0))})),
        PacketStatus::Handled);
    const std::string rule(80, '-');
    // An item's first text shares the line with its serial and the later ones get lines of their
    // own. A blank line closes an item and one more closes the report, which is why item 78 is
    // followed by two.
    const std::string expected = rule +
                                 "\r\nAccount: account\r\nServer: Shard One\r\nCharacter: Hero\r\n"
                                 "Transfer ID: 4242\r\n" +
                                 rule +
                                 "\r\n\r\n"
                                 "Item 77 - a sword of gold\r\nTransfer Crate\r\nplain\r\n\r\n"
                                 "Item 78 - \r\n\r\n\r\n";
    const std::string log = TransferLog();
    EXPECT_EQ(WithoutDateLine(log), expected);
    // asctime's form: "Www Mmm dd hh:mm:ss yyyy".
    const size_t date = log.find("Date: ");
    // Needed because WithoutDateLine lets a log without a date through, so the comparison above
    // would not notice a missing one.
    ASSERT_NE(date, std::string::npos);
    const std::string stamp = log.substr(date + 6, log.find("\r\n", date) - date - 6);
    EXPECT_EQ(stamp.size(), 24u) << stamp;
    EXPECT_EQ(stamp[3], ' ');
    EXPECT_EQ(stamp[13], ':');

    // A second report goes after the first.
    ASSERT_EQ(Feed(HandleTransferLogPacket, TransferReport(187, {})), PacketStatus::Handled);
    // The last header starts exactly where the old log ended, so nothing was cut off or put in
    // between. A report without items still writes its header.
    EXPECT_EQ(TransferLog().rfind(rule + "\r\nDate: "), log.size());
}

// The log names the account: a new one is its user's alone, and one that others could read is
// closed to them at the next report.
TEST_F(EditServerHandlers, TheTransferLogIsReadableByItsUserOnly) {
    namespace fs = std::filesystem;
    const fs::perms userOnly = fs::perms::owner_read | fs::perms::owner_write;
    const fs::path path = Install() / TransferLogName;
    ASSERT_EQ(Feed(HandleTransferLogPacket, TransferReport(187, {})), PacketStatus::Handled);
    // Masking with perms::all keeps the set-id and sticky bits in the comparison, so these must be
    // clear as well.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, userOnly);

    // Replaces the mode, turning 0600 into 0644, as if the log had been opened up to others
    // between two reports.
    fs::permissions(path, userOnly | fs::perms::group_read | fs::perms::others_read);
    const std::string before = TransferLog();
    ASSERT_EQ(Feed(HandleTransferLogPacket, TransferReport(187, {})), PacketStatus::Handled);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, userOnly);
    // The permissions are tightened on the existing log: the new header begins at its old size, so
    // the earlier report is still in front.
    EXPECT_EQ(TransferLog().rfind(std::string(80, '-') + "\r\nDate: "), before.size());
}

TEST_F(EditServerHandlers, AnItemOfOneEmptyEntryWritesItsSerialAndNoCrate) {
    ASSERT_EQ(Feed(HandleTransferLogPacket, TransferReport(187, {Item(9, Wire().U32(0))})),
              PacketStatus::Handled);
    const std::string log = TransferLog();
    EXPECT_NE(log.find("Item 9 - \r\n"), std::string::npos);
    EXPECT_EQ(log.find("Transfer Crate"), std::string::npos);
}

TEST_F(EditServerHandlers, ArgumentsLongerThan512CharactersAreCut) {
    // 600 characters make an entry of 1200 argument bytes with a correct length. The packet is
    // therefore handled and the text is cut to 512, not refused.
    const std::u16string longArgument(600, u'x');
    ASSERT_EQ(Feed(HandleTransferLogPacket, TransferReport(187, {Item(1, Entry(500002, longArgument))})),
              PacketStatus::Handled);
    const std::string log = TransferLog();
    EXPECT_NE(log.find("Item 1 - <" + std::string(512, 'x') + ">\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(std::string(513, 'x')), std::string::npos);
}

// Carries its own status because a report of another kind is handled, although it writes as little
// as the malformed ones.
struct HostileReport {
    const char* edge;
    Bytes packet;
    PacketStatus status;
};

TEST_F(EditServerHandlers, ReportsOfAnotherKindOrWithLengthsPastTheirBytesWriteNothing) {
    const Wire oneEntry = Entry(500001, u"");
    // A report with this one entry is really 30 long, so the false totals fall on either side of
    // that. A total of 20 leaves 4 of an item header's 8 bytes, an item length of 7 ends one byte
    // into the second entry, and 5 leaves a crate entry one of its two bytes. A length of
    // 0xFFFFFFFF would wrap if it were added to a position in 32 bits.
    const std::vector<HostileReport> cases = {
        {"kind 186", TransferReport(186, {Item(1, oneEntry)}), PacketStatus::Handled},
        {"total beyond the packet", TransferReport(187, {Item(1, oneEntry)}, 200), PacketStatus::Malformed},
        {"total 0xFFFFFFFF", TransferReport(187, {Item(1, oneEntry)}, 0xFFFFFFFF), PacketStatus::Malformed},
        {"total below the header", TransferReport(187, {}, 8), PacketStatus::Malformed},
        {"total ends inside an item header", TransferReport(187, {Item(1, oneEntry)}, 20),
         PacketStatus::Malformed},
        {"item length beyond the total", TransferReport(187, {Item(1, oneEntry, 400)}),
         PacketStatus::Malformed},
        {"item length 0xFFFFFFFF", TransferReport(187, {Item(1, oneEntry, 0xFFFFFFFF)}),
         PacketStatus::Malformed},
        {"item length inside an entry",
         TransferReport(187, {Item(1, Wire().Raw(oneEntry.bytes).Raw(oneEntry.bytes), 7)}),
         PacketStatus::Malformed},
        {"argument length past the item",
         TransferReport(187, {Item(1, Wire().U32(500000).U16(0xFFFF).U16Le('a'))}), PacketStatus::Malformed},
        {"crate entry cut", TransferReport(187, {Item(1, Wire().U32(0).U8(1).U32(0), 5)}),
         PacketStatus::Malformed},
        {"header cut", Framed(0xDB, Wire().U32(187).U16(0)), PacketStatus::Malformed},
    };
    for (const HostileReport& c : cases) {
        EXPECT_EQ(Feed(HandleTransferLogPacket, c.packet), c.status) << c.edge;
        // Some cases hold a complete entry before the broken part, and the log is still empty:
        // nothing is written until the whole report has been found in order.
        EXPECT_EQ(TransferLog(), "") << c.edge;
    }
}

TEST_F(EditServerHandlers, ALogThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
    // A folder under the log's name makes opening the file fail. The packet itself is sound, so it
    // still counts as handled and the failure goes into the report.
    std::filesystem::create_directory(Install() / TransferLogName);
    EXPECT_EQ(Feed(HandleTransferLogPacket, TransferReport(187, {Item(1, Wire().U32(0))})),
              PacketStatus::Handled);
    EXPECT_NE(LastReport().find("translog.txt"), std::string::npos) << LastReport();
}

TEST_F(EditServerHandlers, AnEditToAFileThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
    // A folder in a data file's place: the installation will not let that file be opened for
    // writing, as a read-only one will not.
    struct Unwritable {
        const char* edge;
        int32_t file;
        PacketHandler handler;
        Bytes packet;
        const char* reported;
    };
    // The first case blocks the data file of a pair and the second the index file, so a failure on
    // either side is tried.
    const std::vector<Unwritable> cases = {
        {"art data", ArtData, HandleEditArtPacket,
         Framed(0x42, Wire().U32(1).U32(6).U32(4096).Raw(Bytes(4096, 7))), "art.mul"},
        {"multi index", MultiIndex, HandleEditMultiPacket,
         Framed(0x92, Wire().U32(1).U32(0).Raw(Bytes(12, 1))), "multi.idx"},
    };
    for (const Unwritable& c : cases) {
        const std::map<std::string, Bytes> before = InstallFiles();
        const std::filesystem::path path = File(c.file);
        const std::filesystem::path kept = path.string() + ".kept";
        // The data file is moved aside and not deleted, so it can be put back for the next case
        // and for the closing snapshot.
        std::filesystem::rename(path, kept);
        std::filesystem::create_directory(path);
        // A failed write answers Malformed even though the packet is well formed, unlike the
        // transfer log, which answers Handled.
        EXPECT_EQ(Feed(c.handler, c.packet), PacketStatus::Malformed) << c.edge;
        EXPECT_NE(LastReport().find(c.reported), std::string::npos) << c.edge << ": " << LastReport();
        // The folder has to go first, since a file cannot be renamed onto a folder.
        std::filesystem::remove(path);
        std::filesystem::rename(kept, path);
        // The partner of the blocked file could still be written, so equality here means that the
        // edit did not leave one half of the pair changed.
        EXPECT_EQ(InstallFiles(), before) << c.edge;
    }
}

} // namespace
