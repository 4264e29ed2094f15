/*
 * Checks the saved desktop layout at two levels. The plain tests build files byte by byte with the
 * kit's writer and compare what the parser and serializer make of them, including cut, obsolete
 * and out-of-range data. The fixture tests apply such files to a character in the world and look
 * at the shared layout state, the window list and the packets queued on the connection. Saved
 * containers wait in a queue that is worked off by the clock, so those tests move the published
 * clock by hand and then play the server's part by opening the window.
 */
#include "tests/ui/gump_fixture.h"
#include "tests/world/world_fixture.h"

#include "core/atomic_file.h"
#include "core/hook_tables.h"
#include "core/published_clock.h"
#include "display/display_geometry.h"
#include "net/account_session.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "platform/display.h"
#include "testkit/desktop_file_writer.h"
#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"
#include "ui/desktop_layout.h"
#include "ui/desktop_layout_file.h"
#include "ui/desktop_participant.h"
#include "ui/desktop_record_admission.h"
#include "ui/gump_list.h"
#include "world/container.h"
#include "world/game_session.h"
#include "world/object_lookup.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>

namespace {

using Tag = DesktopRecordTag;
// Four different low digits make the byte order visible: the file holds this serial low byte
// first, the packets high byte first.
constexpr uint32_t Serial = 0x00001234;

// Fields not named here keep their defaults. The tests compare whole records, so an expected
// record also asserts that the parser left the other fields alone.
DesktopRecord Record(Tag tag, int32_t x, int32_t y) {
    DesktopRecord record;
    record.tag = tag;
    record.x = x;
    record.y = y;
    return record;
}

// Takes the same base record and lets the caller set the few fields that matter to its kind.
template <class Change> DesktopRecord Record(Tag tag, int32_t x, int32_t y, Change change) {
    DesktopRecord record = Record(tag, x, y);
    change(record);
    return record;
}

// One record of every kind the program writes, through the kit's writer, and what it reads as.
struct EveryWrittenKind {
    // The two members run in step: the record at position i of the file must read as records[i]. A
    // new kind has to be added to both lists at the same place.
    testkit::DesktopFileWriter file{Serial};
    std::vector<DesktopRecord> records;

    EveryWrittenKind() {
        // The arguments are tag, x, y and the minimised flag, with width and height following for
        // sized windows. The -5 checks that a small negative position survives the trip.
        file.Window(0, 10, 20, 1).Window(1, -5, 30, 0).SizedWindow(2, 40, 50, 0, 300, 200);
        file.Container(60, 70, 0x40000001, 1).SizedWindow(4, 80, 90, 1, 345, 320);
        file.Spellbook(100, 110, 0, 3, 0x40000002).Window(6, 120, 130, 0).Window(7, 140, 150, 1);
        // The chat's values are position, size, the two dividers, then minimised and open. The two
        // kinds after it have no dividers, so their flags follow the size directly.
        file.Position(9, 160, 170).Values(10, {1, 2, 300, 400, 50, 60, 1, 0});
        file.Values(12, {3, 4, 500, 600, 0, 1}).Values(13, {5, 6, 640, 480, 1, 1});
        file.Values(14, {7, 8, 400, 400, 0, 0}).PositionAndByte(15, 180, 190, 1);
        // The game window stores the game area's offset (8, 9) before the window's own position
        // (100, 120), then the size, with the maximised flag as the last argument.
        file.GameWindow({8, 9, 100, 120, 800, 600}, 1).PositionAndByte(20, 200, 210, 25);
        file.PositionAndByte(21, 220, 230, 2).CombatBook(240, 250, 1, 4).Position(23, 260, 270);
        file.Values(24, {280, 290, 64});

        const auto minimised = [](DesktopRecord& r) { r.minimised = true; };
        records = {
            Record(Tag::OwnPaperdoll, 10, 20, minimised),
            Record(Tag::OwnStatus, -5, 30),
            Record(Tag::Journal, 40, 50, [](DesktopRecord& r) { r.width = 300, r.height = 200; }),
            Record(Tag::Container, 60, 70,
                   [](DesktopRecord& r) { r.serial = 0x40000001, r.minimised = true; }),
            Record(Tag::Skills, 80, 90,
                   [](DesktopRecord& r) { r.minimised = true, r.width = 345, r.height = 320; }),
            Record(Tag::Spellbook, 100, 110, [](DesktopRecord& r) { r.page = 3, r.serial = 0x40000002; }),
            Record(Tag::Options, 120, 130),
            Record(Tag::FightingStyle, 140, 150, minimised),
            Record(Tag::ObjectHelp, 160, 170),
            Record(Tag::Chat, 1, 2,
                   [](DesktopRecord& r) {
                       r.width = 300, r.height = 400, r.firstDivider = 50, r.secondDivider = 60,
                       r.minimised = true;
                   }),
            Record(Tag::StaffChat, 3, 4,
                   [](DesktopRecord& r) { r.width = 500, r.height = 600, r.open = true; }),
            Record(
                Tag::MessengerWebView, 5, 6,
                [](DesktopRecord& r) { r.width = 640, r.height = 480, r.minimised = true, r.open = true; }),
            Record(Tag::MessengerInbox, 7, 8, [](DesktopRecord& r) { r.width = 400, r.height = 400; }),
            Record(Tag::Radar, 180, 190, [](DesktopRecord& r) { r.value = 1; }),
            Record(Tag::GameWindow, 100, 120,
                   [](DesktopRecord& r) {
                       r.offsetX = 8, r.offsetY = 9, r.width = 800, r.height = 600, r.maximised = true;
                   }),
            Record(Tag::SkillIcon, 200, 210, [](DesktopRecord& r) { r.value = 25; }),
            Record(Tag::AbilityIcon, 220, 230, [](DesktopRecord& r) { r.value = 2; }),
            Record(Tag::CombatBook, 240, 250, [](DesktopRecord& r) { r.minimised = true, r.page = 4; }),
            Record(Tag::ItemProps, 260, 270),
            Record(Tag::SpellIcon, 280, 290, [](DesktopRecord& r) { r.value = 64; }),
        };
    }
};

// The span only borrows the bytes, so the vector has to outlive the call it is passed to.
std::span<const uint8_t> View(const std::vector<uint8_t>& bytes) {
    return {bytes.data(), bytes.size()};
}

// Reading alone could hide a mistake shared by parser and serializer. The bytes come from an
// independent writer, so both directions are held to the same format.
TEST(DesktopLayoutFile, EveryWrittenKindReadsAndWritesTheSameBytes) {
    const EveryWrittenKind every;
    const auto file = ParseDesktopFile(View(every.file.Bytes()));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->serial, Serial);
    EXPECT_FALSE(file->truncated);
    ASSERT_EQ(file->records.size(), every.records.size());
    for (size_t i = 0; i < every.records.size(); ++i) {
        EXPECT_EQ(file->records[i], every.records[i]) << "record " << i;
    }
    const std::string written = SerializeDesktopFile(Serial, every.records);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), every.file.Bytes());
}

TEST(DesktopLayoutFile, OlderAndReadOnlyRecordsAreReadButNeverWritten) {
    testkit::DesktopFileWriter file(Serial);
    // The old spell icon's stored byte 9 reads as value 10, one higher. The old game window puts
    // its offset (3, 4) before its position (5, 6).
    file.PositionAndByte(8, 1, 2, 9)
        .Values(11, {3, 4, 5, 6, 1024, 768})
        .SizedContainer(7, 8, 0x40000005, 0, 99, 77);
    // The obsolete record: 24 bytes of any value.
    file.Values(19, {-1, 18, 25, 0, 9, 9});
    // This record is found only if reading resumes at exactly the right byte. The skipped values
    // include 18 and 25, which would stop the reading if they were taken for tags.
    file.Position(9, 11, 12);
    const auto read = ParseDesktopFile(View(file.Bytes()));
    ASSERT_TRUE(read.has_value());
    const std::vector<DesktopRecord> expected = {
        Record(Tag::OldSpellIcon, 1, 2, [](DesktopRecord& r) { r.value = 10; }),
        Record(Tag::OldGameWindow, 5, 6,
               [](DesktopRecord& r) { r.offsetX = 3, r.offsetY = 4, r.width = 1024, r.height = 768; }),
        Record(Tag::SizedContainer, 7, 8,
               [](DesktopRecord& r) { r.serial = 0x40000005, r.width = 99, r.height = 77; }),
        Record(Tag::ObjectHelp, 11, 12),
    };
    EXPECT_EQ(read->records, expected) << "the obsolete record's 24 bytes are skipped";
    // Of the four records read, only the object help is of a kind that is still written, so the
    // second reading must give that one alone.
    const std::string written = SerializeDesktopFile(Serial, read->records);
    const auto again = ParseDesktopFile({reinterpret_cast<const uint8_t*>(written.data()), written.size()});
    EXPECT_EQ(again->records, std::vector<DesktopRecord>{expected.back()});
}

// A record stands on both sides of the bytes under test: a count of 1 shows that reading stopped
// between them, 2 that it went on. None of these stops counts as a truncated file.
TEST(DesktopLayoutFile, ReadingStopsAtTheEndTagAnUnknownTagOrTheEnd) {
    struct Case {
        const char* name;
        std::initializer_list<uint8_t> between;
        size_t records;
    };
    const Case cases[] = {
        {"end tag", {18}, 1},
        {"tag above the table", {25}, 1},
        {"tag 255", {255}, 1},
        {"nothing: the end of the file", {}, 2},
    };
    for (const Case& c : cases) {
        testkit::DesktopFileWriter file(Serial);
        file.Position(9, 1, 1).Raw(c.between).Position(9, 2, 2);
        const auto read = ParseDesktopFile(View(file.Bytes()));
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(read->records.size(), c.records) << c.name;
        EXPECT_FALSE(read->truncated) << c.name;
    }
}

TEST(DesktopLayoutFile, AFileCutAnywhereKeepsTheWholeRecordsBeforeTheCut) {
    const EveryWrittenKind every;
    const std::vector<uint8_t>& whole = every.file.Bytes();
    std::vector<size_t> recordEnds;
    // Entry 0 is the size of the header alone and entry n the size with n records. The sizes come
    // from the serializer, whose output the round-trip test holds equal to the kit's bytes.
    for (size_t count = 0; count <= every.records.size(); ++count) {
        const std::string prefix = SerializeDesktopFile(Serial, std::span(every.records.data(), count));
        recordEnds.push_back(prefix.size());
    }
    for (size_t length = 0; length <= whole.size(); ++length) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const auto read = ParseDesktopFile(View(cut));
        // The first four bytes are the serial, and without all of them there is no layout to
        // return, not even an empty one.
        if (length < 4) {
            EXPECT_FALSE(read.has_value()) << length;
            continue;
        }
        ASSERT_TRUE(read.has_value()) << length;
        // Finds how many records fit in the cut. With ends at 4, 14 and 24, say, a length of 20
        // gives upper_bound index 2, and taking off 1 for the header entry leaves one whole
        // record.
        const auto whole_records =
            std::upper_bound(recordEnds.begin(), recordEnds.end(), length) - recordEnds.begin() - 1;
        ASSERT_EQ(read->records.size(), static_cast<size_t>(whole_records)) << length;
        for (size_t i = 0; i < read->records.size(); ++i) {
            EXPECT_EQ(read->records[i], every.records[i]) << length;
        }
        // A cut exactly between two records looks the same as a shorter complete file, so it must
        // not be reported as truncated.
        const bool atBoundary = std::find(recordEnds.begin(), recordEnds.end(), length) != recordEnds.end();
        EXPECT_EQ(read->truncated, !atBoundary) << length;
    }
}

TEST(DesktopLayoutFile, OutOfRangeValuesAreHeldToSaneOnes) {
    struct Case {
        const char* name;
        testkit::DesktopFileWriter file;
        DesktopRecord expected;
    };
    // The spellbook keeps only the low 16 bits of each coordinate, as a signed number: 0x0001FFFF
    // becomes 0xFFFF, which is -1, and 0x00030005 becomes 5. A window's flag byte counts as set
    // only when it is 1, so the 2 leaves the paperdoll unminimised.
    const Case cases[] = {
        {"huge journal", testkit::DesktopFileWriter(Serial).SizedWindow(2, 1, 1, 0, 65535, 65535),
         Record(Tag::Journal, 1, 1, [](DesktopRecord& r) { r.width = r.height = MaxWindowSize; })},
        {"far positions", testkit::DesktopFileWriter(Serial).Window(6, INT_MAX, INT_MIN, 0),
         Record(Tag::Options, MaxWindowOffset, -MaxWindowOffset)},
        {"negative chat sizes",
         testkit::DesktopFileWriter(Serial).Values(10, {0, 0, -5, INT_MAX, -1, 9, 7, 3}),
         Record(Tag::Chat, 0, 0,
                [](DesktopRecord& r) {
                    // The width of -5 and the first divider of -1 are raised to 0, the default, so
                    // they are not named here. The flags 7 and 3 both count as set, unlike a
                    // window's flag byte, which has to be 1.
                    r.height = MaxWindowSize, r.secondDivider = 9, r.minimised = true, r.open = true;
                })},
        {"spellbook low halves",
         testkit::DesktopFileWriter(Serial).Spellbook(0x0001FFFF, 0x00030005, 1, 2, 7),
         Record(Tag::Spellbook, -1, 5,
                [](DesktopRecord& r) { r.minimised = true, r.page = 2, r.serial = 7; })},
        {"a flag byte other than 1", testkit::DesktopFileWriter(Serial).Window(0, 1, 2, 2),
         Record(Tag::OwnPaperdoll, 1, 2)},
        {"radar byte 2 is the small one", testkit::DesktopFileWriter(Serial).PositionAndByte(15, 3, 4, 2),
         Record(Tag::Radar, 3, 4)},
    };
    for (const Case& c : cases) {
        const auto read = ParseDesktopFile(View(c.file.Bytes()));
        ASSERT_TRUE(read.has_value()) << c.name;
        ASSERT_EQ(read->records.size(), 1u) << c.name;
        EXPECT_EQ(read->records[0], c.expected) << c.name;
    }
}

// A character in the world with a fresh window list, in a settings folder of its own.
class DesktopLayout : public WorldFixture {
  protected:
    static constexpr uint32_t BackpackSerial = 0x40000100;

    // Puts a named character into a running session with a main connection to queue packets on.
    // The names and the slot decide which layout file is used.
    void SetUp() override {
        WorldFixture::SetUp();
        // Layout paths are relative to the working directory, which belongs to the whole process.
        // The old one is kept so that TearDown can go back to it.
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
        SetNames("acct", "Shard", "Hero");
        TheAccountSession().CharacterSlot = 0;
        ASSERT_TRUE(CreatePlayerMobile(Serial));
        ThePlayerSession().PlayerSerial = Serial;
        TheGameSession().Begin();
        CreateMainConnection();
        // A fixed start makes the waits between container requests depend only on the seconds a
        // test adds.
        ThePublishedClock().ClockSeconds = 1000;
    }

    void TearDown() override {
        // The windows go while the world they show is still there.
        ResetProcessState();
        // The hook is shared by the process. Left in place, it would make the layout writes of
        // later tests fail.
        SetBeforeRenameHookForTest(nullptr);
        // The process leaves the temporary folder before the fixture's member for it is destroyed,
        // as some systems will not remove a directory in use.
        std::filesystem::current_path(previousFolder_);
        WorldFixture::TearDown();
    }

    // The three names become the folders of the layout's path. snprintf cuts a name that is too
    // long for its field and still ends it with a null.
    static void SetNames(const char* account, const char* shard, const char* character) {
        std::snprintf(TheAccountSession().AccountName, sizeof TheAccountSession().AccountName, "%s", account);
        std::snprintf(TheAccountSession().ShardName, sizeof TheAccountSession().ShardName, "%s", shard);
        std::snprintf(TheAccountSession().CharacterName, sizeof TheAccountSession().CharacterName, "%s",
                      character);
    }

    // Layer 21 is where the backpack is worn. The tests that map or reopen containers need it,
    // since a container counts as carried only through the player.
    static Container* GiveBackpack() {
        auto* backpack = new Container(BackpackSerial, 0xE75, 0, true);
        EXPECT_TRUE(DynamicObject::EquipOnLayer(backpack, ThePlayer(), 21));
        return backpack;
    }

    static Container* PutContainerIn(Container* outer, uint32_t serial) {
        auto* inner = new Container(serial, 0xE76, 0, true);
        Container::InsertChild(inner, outer, 10, 10, 0);
        return inner;
    }

    // Builds a window without the server. The kind and the owner object are what tie it to a saved
    // record, and linking puts it on the window list.
    static uitest::TestGump* OpenWindow(GumpKind kind, WorldObject* owner, int32_t x, int32_t y) {
        auto* window = new uitest::TestGump("window", x, y, 60, 40);
        window->MarkAs(kind);
        window->SetOwnerObject(owner);
        window->Link(nullptr);
        return window;
    }

    // The packets queued on the main connection since the last call.
    static std::vector<uint8_t> TakeSent() {
        GameConnection* connection = TheMainConnection();
        // The bytes are copied before the reset empties the buffer. Without the reset, the next
        // call would return the old packets again.
        std::vector<uint8_t> sent(connection->SendBuffer(),
                                  connection->SendBuffer() + connection->SendCount());
        connection->Reset();
        return sent;
    }

    // The serial follows the packet number with its high byte first: 0x40000200 gives 06 40 00 02
    // 00.
    static std::vector<uint8_t> UseRequest(uint32_t serial) {
        return {0x06, static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
                static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)};
    }

    // Applies the file to the running game, where ParseDesktopFile only turns it into records.
    static void Read(const testkit::DesktopFileWriter& file) { ReadDesktopFile(View(file.Bytes())); }

    testkit::TempInstall folder_;

  private:
    std::filesystem::path previousFolder_;
};

TEST_F(DesktopLayout, AFileOfAnotherCharacterRestoresNothing) {
    GiveBackpack();
    testkit::DesktopFileWriter file(Serial + 1);
    // One record of each effect: a place that is only kept, a container for the queue and a window
    // that is asked of the server. With a foreign serial none of the three may leave a trace.
    file.Position(9, 70, 80).Container(5, 6, 0x40000200, 0).SizedWindow(4, 1, 2, 0, 345, 300);
    Read(file);
    const DesktopLayoutState& state = TheDesktopLayout();
    EXPECT_EQ(state.objectHelp.x, 0);
    EXPECT_TRUE(state.pending.empty());
    EXPECT_TRUE(state.reopenQueue.empty());
    EXPECT_TRUE(state.reopenDone);
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(DesktopLayout, ANewPlayerFileOfAnySerialMapsContainersToTheBackpack) {
    testkit::DesktopFileWriter file(0xDEADBEEF);
    file.Position(9, 70, 80).Container(5, 6, 0x40000200, 0).SizedContainer(7, 8, 0x40000300, 1, 10, 10);
    // With this flag set, the serial in the file is not compared with the player's, as a new
    // player's layout was not saved by that character.
    TheDesktopLayout().newPlayer = true;
    Read(file);
    EXPECT_EQ(TheDesktopLayout().objectHelp.x, 70) << "the player's serial takes the file's place";
    EXPECT_TRUE(TheDesktopLayout().reopenQueue.empty()) << "no backpack: the containers are dropped";
    EXPECT_TRUE(TheDesktopLayout().pending.empty());

    GiveBackpack();
    Read(file);
    // Both serials in the file turn into the backpack's, and the repeat is kept, so the queue and
    // the pending list still have one entry for each container record.
    EXPECT_EQ(TheDesktopLayout().reopenQueue, (std::deque<uint32_t>{BackpackSerial, BackpackSerial}));
    ASSERT_EQ(TheDesktopLayout().pending.size(), 2u);
    EXPECT_EQ(TheDesktopLayout().pending[1].serial, BackpackSerial);
    EXPECT_FALSE(TheDesktopLayout().reopenDone);
}

TEST_F(DesktopLayout, ADeadPlayerQueuesNoContainers) {
    GiveBackpack();
    // This body graphic marks the player as dead. The container is not asked for, yet its record
    // stays pending.
    ThePlayer()->graphic = 402;
    Read(testkit::DesktopFileWriter(Serial).Container(5, 6, BackpackSerial, 0));
    EXPECT_TRUE(TheDesktopLayout().reopenQueue.empty());
    EXPECT_EQ(TheDesktopLayout().pending.size(), 1u) << "the window still takes its place if it opens";
}

TEST_F(DesktopLayout, TheSkillsWindowTakesItsRecordOnceAndAsksTheServer) {
    // Static because a member function of a local class cannot use the automatic variables of the
    // function around it.
    static bool pendingOpen = false;
    struct SkillsWindows final : DesktopParticipant {
        std::string_view Name() const override { return "skills"; }
        // Returning false leaves a record to the others; returning true claims it. Only the skills
        // record is claimed, so the paperdoll takes its usual way.
        bool ReopenSavedWindow(const DesktopRecord& record, Gump*&) const override {
            if (record.tag != Tag::Skills) {
                return false;
            }
            pendingOpen = true;
            return true;
        }
    } skillsWindows;
    JoinDesktop(skillsWindows);
    Read(testkit::DesktopFileWriter(Serial).SizedWindow(4, 30, 40, 1, 345, 360).Window(0, 5, 6, 0));
    EXPECT_TRUE(pendingOpen);
    const std::vector<uint8_t> sent = TakeSent();
    // After the fixed bytes and the 5 comes the player's serial, high byte first: 00 00 12 34. The
    // packet is 10 bytes long, which is the offset used below for the paperdoll's request.
    const std::vector<uint8_t> skillsRequest = {0x34, 0xED, 0xED, 0xED, 0xED, 5, 0, 0, 0x12, 0x34};
    // The paperdoll is asked for with an ordinary use request whose serial has the top bit set:
    // 0x80001234 here.
    const std::vector<uint8_t> paperdollRequest = UseRequest(Serial | 0x80000000u);
    ASSERT_EQ(sent.size(), skillsRequest.size() + paperdollRequest.size());
    EXPECT_TRUE(std::equal(skillsRequest.begin(), skillsRequest.end(), sent.begin()));
    EXPECT_TRUE(std::equal(paperdollRequest.begin(), paperdollRequest.end(), sent.begin() + 10));

    // Taking a record removes it, so a second skills window would open at its own default place.
    // The pending flag stays up until the last waiting record is gone.
    const auto skills = TakePendingWindowRecord(Tag::Skills);
    ASSERT_TRUE(skills.has_value());
    EXPECT_EQ(skills->x, 30);
    EXPECT_EQ(skills->height, 360);
    EXPECT_TRUE(skills->minimised);
    EXPECT_FALSE(TakePendingWindowRecord(Tag::Skills).has_value());
    EXPECT_TRUE(TheDesktopLayout().pendingActive) << "the paperdoll still waits";
    EXPECT_TRUE(TakePendingWindowRecord(Tag::OwnPaperdoll).has_value());
    EXPECT_FALSE(TheDesktopLayout().pendingActive);
}

TEST_F(DesktopLayout, NestedContainersAreWrittenOuterFirstAndReopenThreeSecondsApart) {
    Container* backpack = GiveBackpack();
    Container* bag = PutContainerIn(backpack, 0x40000200);
    Container* box = PutContainerIn(bag, 0x40000300);
    // This container is not inside anything the player carries, so its open window must be left
    // out of the layout.
    Container* ground = new Container(0x40000400, 0xE75, 0, true);
    OpenWindow(GumpKind::ContainerGump, backpack, 10, 20);
    OpenWindow(GumpKind::ContainerGump, ground, 1, 1);
    // The box is opened before the bag that holds it. The outer-first order expected below can
    // therefore not come from the window list, read in either direction.
    OpenWindow(GumpKind::ContainerGump, box, 50, 60);
    OpenWindow(GumpKind::ContainerGump, bag, 30, 40);
    TheDesktopLayout().objectHelp = {7, 8};

    std::vector<DesktopRecord> containers;
    std::vector<Tag> tags;
    for (const DesktopRecord& record : CollectDesktopRecords()) {
        tags.push_back(record.tag);
        if (record.tag == Tag::Container) {
            containers.push_back(record);
        }
    }
    // Chat and game window are recorded although this test opened neither, and the object help
    // because its place was set above.
    EXPECT_EQ(tags, (std::vector<Tag>{Tag::Chat, Tag::GameWindow, Tag::Container, Tag::Container,
                                      Tag::Container, Tag::ObjectHelp}))
        << "a container on the ground is not saved";
    ASSERT_EQ(containers.size(), 3u);
    EXPECT_EQ(containers[0].serial, BackpackSerial);
    EXPECT_EQ(containers[1].serial, 0x40000200u);
    EXPECT_EQ(containers[2].serial, 0x40000300u);
    EXPECT_EQ(containers[2].x, 50);

    // The reopening has to start with no windows left. The loop ends only because closing takes a
    // window off the front of the list.
    while (Gump* gump = GumpList().front) {
        gump->Close();
    }
    FlushClosedGumps();
    // Only the container records go into this file, so that applying it does not touch the chat or
    // the game window.
    const std::string withContainers = SerializeDesktopFile(Serial, containers);
    ReadDesktopFile({reinterpret_cast<const uint8_t*>(withContainers.data()), withContainers.size()});
    ASSERT_EQ(TheDesktopLayout().reopenQueue.size(), 3u);
    // Starts the wait now, so that the first container is held back for the full three seconds
    // like the others.
    TheDesktopLayout().lastReopenSecond = ThePublishedClock().ClockSeconds;

    const uint32_t order[] = {BackpackSerial, 0x40000200, 0x40000300};
    const Point places[] = {{10, 20}, {30, 40}, {50, 60}};
    for (size_t i = 0; i < 3; ++i) {
        // From 1000 the clock goes to 1002, where nothing is sent, and to 1003, where the backpack
        // is asked for. The next rounds follow the same way, with requests at 1006 and 1009.
        ThePublishedClock().ClockSeconds += 2;
        ReopenNextSavedContainer();
        EXPECT_TRUE(TakeSent().empty()) << i;
        ThePublishedClock().ClockSeconds += 1;
        ReopenNextSavedContainer();
        EXPECT_EQ(TakeSent(), UseRequest(order[i])) << i;
        ReopenNextSavedContainer();
        EXPECT_TRUE(TakeSent().empty()) << "one request every three seconds";

        // Stands for the server's answer: the window opens at 300, 300 and must then be moved to
        // its saved place. Placing it also uses up the pending record, which leaves the list empty
        // after the third.
        auto* opened = OpenWindow(GumpKind::ContainerGump, FindObjectBySerial(order[i]), 300, 300);
        PlaceReopenedContainer(order[i], opened);
        EXPECT_EQ(opened->Left(), places[i].x) << i;
        EXPECT_EQ(opened->Top(), places[i].y) << i;
    }
    EXPECT_TRUE(TheDesktopLayout().reopenDone);
    EXPECT_FALSE(IsReopeningSavedContainers());
    EXPECT_TRUE(TheDesktopLayout().pending.empty());
}

TEST_F(DesktopLayout, AQueuedContainerNoLongerCarriedIsDroppedSilently) {
    Container* backpack = GiveBackpack();
    PutContainerIn(backpack, 0x40000200);
    // No object has the first serial, while the second is a bag in the backpack.
    Read(testkit::DesktopFileWriter(Serial).Container(1, 1, 0x40000999, 0).Container(2, 2, 0x40000200, 0));
    TheDesktopLayout().lastReopenSecond = ThePublishedClock().ClockSeconds;
    ThePublishedClock().ClockSeconds += 3;
    // A call handles one entry at most. It removes the missing serial without moving on to the
    // bag, which waits for a later call.
    ReopenNextSavedContainer();
    EXPECT_TRUE(TakeSent().empty()) << "the missing one is dropped";
    EXPECT_EQ(TheDesktopLayout().reopenQueue, std::deque<uint32_t>{0x40000200});
    ThePublishedClock().ClockSeconds += 3;
    ReopenNextSavedContainer();
    EXPECT_EQ(TakeSent(), UseRequest(0x40000200));

    // With the session ended, the next due call clears what is left and marks the reopening as
    // done.
    TheGameSession().End();
    ThePublishedClock().ClockSeconds += 3;
    ReopenNextSavedContainer();
    EXPECT_TRUE(TheDesktopLayout().reopenQueue.empty()) << "leaving the world empties the queue";
    EXPECT_TRUE(TheDesktopLayout().reopenDone);
}

TEST_F(DesktopLayout, AWindowTheQueueDidNotAskForKeepsItsPlace) {
    Container* backpack = GiveBackpack();
    // The only queued serial is another one, so the backpack's window, opened by the player, must
    // neither move nor take anything from the queue.
    Read(testkit::DesktopFileWriter(Serial).Container(1, 1, 0x40000200, 0));
    auto* window = OpenWindow(GumpKind::ContainerGump, backpack, 300, 300);
    PlaceReopenedContainer(BackpackSerial, window);
    EXPECT_EQ(window->Left(), 300);
    EXPECT_EQ(TheDesktopLayout().reopenQueue.size(), 1u);
    // Clearing drops the queue at once, without waiting for the clock, and ends the reopening.
    ClearSavedContainers();
    EXPECT_TRUE(TheDesktopLayout().reopenQueue.empty());
    EXPECT_FALSE(IsReopeningSavedContainers());
}

TEST_F(DesktopLayout, TheSavedGameWindowSizesTheClientAreaAndLeavesTheWindowWhereItStands) {
    platform::TheDisplay().SetWindowPosition({320, 272});
    platform::TheDisplay().SetClientSize({640, 480});
    // The saved position 0, 0 differs from the current 320, 272 so that applying it would show.
    // Only the offset 8, 9 and the client size 800 x 600 are taken over.
    Read(testkit::DesktopFileWriter(Serial).GameWindow({8, 9, 0, 0, 800, 600}, 0));
    EXPECT_EQ(platform::TheDisplay().WindowPosition(), (platform::Point{320, 272}))
        << "the window stays where the player or the window manager put it";
    EXPECT_EQ(platform::TheDisplay().ClientSize(), (platform::Size{800, 600}));
    EXPECT_EQ(TheDisplayGeometry().GameAreaOffset, (Point{8, 9}));
}

TEST_F(DesktopLayout, RepeatedBookAndPropertiesRecordsLeaveTheLastPlace) {
    // Both records write to the same pair of coordinates, so the later one in the file wins.
    Read(testkit::DesktopFileWriter(Serial).Position(23, 10, 10).Position(23, 30, 40));
    EXPECT_EQ(TheDesktopLayout().itemPropsX, 30);
    EXPECT_EQ(TheDesktopLayout().itemPropsY, 40);
}

// A layout of many records, as a shared file or one written by other copies can be: each kind opens
// its fill of windows, the server is asked once for the paperdoll, places are still all read, and
// the next save holds no more than was opened.
TEST_F(DesktopLayout, AHostileLayoutOpensWindowsOnlyUpToEachKindsFill) {
    constexpr int Records = 25000;
    testkit::DesktopFileWriter file(Serial);
    for (int record = 0; record < Records; ++record) {
        // The remainders keep places within 600 x 400 and skill numbers from 0 to 49. That leaves
        // the number of records as the only unusual thing about this file.
        file.PositionAndByte(20, record % 600, record % 400, static_cast<uint8_t>(record % 50));
        file.Window(0, 10, 10, 0);
    }
    file.Position(9, 70, 80).Position(9, 71, 81);
    Read(file);

    // The limit is taken from the admission class, so the test still holds when the limit is
    // changed.
    const size_t skillIcons = DesktopRecordAdmission::MostOfKind(DesktopRecordTag::SkillIcon);
    size_t iconsOpen = 0;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        iconsOpen += gump->Is(GumpKind::SkillIconGump) ? 1 : 0;
    }
    EXPECT_EQ(iconsOpen, skillIcons);
    EXPECT_EQ(TakeSent(), UseRequest(Serial | 0x80000000u)) << "one paperdoll request, not one per record";
    EXPECT_EQ(TheDesktopLayout().objectHelp.x, 71) << "records that only keep a place are all read";
    // The one pending record is the paperdoll's. The skill icons opened at once and have nothing
    // to wait for.
    EXPECT_EQ(TheDesktopLayout().pending.size(), 1u);

    // Saving works from the open windows, so the surplus records are gone from the next file.
    const std::vector<DesktopRecord> saved = CollectDesktopRecords();
    EXPECT_EQ(
        std::count_if(saved.begin(), saved.end(),
                      [](const DesktopRecord& record) { return record.tag == DesktopRecordTag::SkillIcon; }),
        static_cast<std::ptrdiff_t>(skillIcons));
}

TEST(DesktopRecordAdmission, EveryKindHasItsFillAndTheLayoutOneInAll) {
    DesktopRecordAdmission admission;
    EXPECT_TRUE(admission.Admit(DesktopRecordTag::Journal));
    EXPECT_FALSE(admission.Admit(DesktopRecordTag::Journal)) << "one journal";
    // These records only keep a place and open no window. They are admitted without limit and take
    // nothing from the total, which is why the count below starts at 1, for the journal alone.
    for (int place = 0; place < 1000; ++place) {
        EXPECT_TRUE(admission.Admit(DesktopRecordTag::ItemProps));
    }
    size_t admitted = 1;
    for (DesktopRecordTag tag :
         {DesktopRecordTag::Container, DesktopRecordTag::SizedContainer, DesktopRecordTag::Spellbook,
          DesktopRecordTag::SpellIcon, DesktopRecordTag::OldSpellIcon, DesktopRecordTag::SkillIcon}) {
        for (int record = 0; record < 1000; ++record) {
            admitted += admission.Admit(tag) ? 1 : 0;
        }
    }
    // Holds only while the fills of these six kinds, together with the journal, reach the limit
    // for the whole layout.
    EXPECT_EQ(admitted, DesktopRecordAdmission::MostWindowsInAll);
    // One refusal is the second journal. The admitted journal uses one place of the total, so the
    // six kinds share the rest: with a total of 200, say, 199 of the 6000 get in and 1 + 5801 are
    // refused.
    EXPECT_EQ(admission.Refused(), 1u + 6000u - (DesktopRecordAdmission::MostWindowsInAll - 1));
}

TEST_F(DesktopLayout, TheLayoutIsKeptPerCharacterAndNeverReadForAnother) {
    TheDesktopLayout().objectHelp = {33, 44};
    ASSERT_TRUE(WriteDesktopLayoutFile());
    const auto path = folder_.File("Desktop/acct/Shard/Hero/desktop.qxs");
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::vector<uint8_t> bytes = testkit::ReadBytes(path);
    ASSERT_GE(bytes.size(), 4u);
    // The serial is stored low byte first, so 34 12 at the start of the file gives 0x1234.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x1234);

    SetNames("acct", "Shard", "Other");
    // Emptying the state in memory makes sure that whatever is found after loading came from the
    // disk.
    TheDesktopLayout().Reset();
    LoadDesktop();
    EXPECT_EQ(TheDesktopLayout().objectHelp.x, 0) << "another character reads nothing of Hero's";
    EXPECT_TRUE(TheDesktopLayout().newPlayer) << "without a layout the new player's settings apply";

    SetNames("acct", "Shard", "Hero");
    TheDesktopLayout().Reset();
    LoadDesktop();
    EXPECT_EQ(TheDesktopLayout().objectHelp.x, 33);
    EXPECT_EQ(TheDesktopLayout().objectHelp.y, 44);
    EXPECT_FALSE(TheDesktopLayout().newPlayer);
}

// Without shard and character names there is no folder to build, so the file is named after the
// slot. Slots count from 0 and the names from 1, so slot 2 gives the ending qx3.
TEST_F(DesktopLayout, WithoutNamesTheSlotFileIsWrittenAndRead) {
    SetNames("acct", "", "");
    TheAccountSession().CharacterSlot = 2;
    TheDesktopLayout().objectHelp = {5, 6};
    ASSERT_TRUE(WriteDesktopLayoutFile());
    EXPECT_TRUE(std::filesystem::exists(folder_.File("desktop.qx3")));
    TheDesktopLayout().Reset();
    LoadDesktop();
    EXPECT_EQ(TheDesktopLayout().objectHelp.x, 5);

    // Slots 0 to 5 have a file. Slot 6 is the first number past them and must be refused, not
    // written under a seventh name.
    TheAccountSession().CharacterSlot = 6;
    EXPECT_FALSE(WriteDesktopLayoutFile()) << "no file for a slot outside the six";
}

TEST_F(DesktopLayout, NothingIsSavedOutsideTheWorldOrWithoutAConnection) {
    static int savedMacros = 0;
    // A static keeps its value when the test is repeated in the same process, so it is set back
    // before use.
    savedMacros = 0;
    struct CountedMacros final : DesktopParticipant {
        std::string_view Name() const override { return "macros"; }
        void SaveWithLayout() const override { ++savedMacros; }
    } macros;
    JoinDesktop(macros);
    // SetUp creates the connection but does not open it, and that alone must stop the save
    // although the character is in the world.
    SaveDesktop();
    EXPECT_EQ(savedMacros, 0) << "the main connection is not open";
    EXPECT_FALSE(std::filesystem::exists(folder_.File("Desktop")));
    TheGameSession().End();
    SaveDesktop();
    EXPECT_FALSE(std::filesystem::exists(folder_.File("Desktop")));
    EXPECT_EQ(savedMacros, 0);

    TheGameSession().Begin();
    // This call writes directly, without the checks SaveDesktop makes, so it succeeds on the
    // unopened connection and shows that the participants are reached from here.
    ASSERT_TRUE(WriteDesktopLayoutFile());
    EXPECT_EQ(savedMacros, 1) << "the macros are saved with the layout";
}

TEST_F(DesktopLayout, AWriteStoppedBeforeTheRenameKeepsTheOldLayout) {
    TheDesktopLayout().objectHelp = {1, 2};
    ASSERT_TRUE(WriteDesktopLayoutFile());
    const auto path = folder_.File("Desktop/acct/Shard/Hero/desktop.qxs");
    const std::vector<uint8_t> before = testkit::ReadBytes(path);
    // A hook that returns false stops the write after the new content is prepared but before it
    // takes the old file's name, much as a crash at that moment would.
    SetBeforeRenameHookForTest([](const std::string&) { return false; });
    TheDesktopLayout().objectHelp = {100, 200};
    EXPECT_FALSE(WriteDesktopLayoutFile());
    // The whole file is compared, so a partly replaced layout would be noticed as well as a fully
    // replaced one.
    EXPECT_EQ(testkit::ReadBytes(path), before);
}

} // namespace
