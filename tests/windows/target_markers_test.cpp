/*
 * Checks the markers shown over targeted mobiles, the status bar slots they share with status
 * windows, and the notices for skill changes. A marker and a status window for the same mobile use
 * one slot, and the slot is given back, with a notice to the server, only when neither needs it.
 * The marker tests read the slot table and the sent bytes, clearing the latter before the step
 * under test. The skill tests replace the system message hook and compare the lines it collects.
 */
#include "core/hook_tables.h"
#include "display/system_lines.h"
#include "resources/skill_names.h"
#include "settings/option_values.h"
#include "tests/windows/book_window_fixture.h"
#include "windows/character/skill_change_notices.h"
#include "windows/character/status_gump.h"
#include "windows/desktop/play_windows.h"
#include "windows/desktop/window_openers.h"
#include "windows/view_overlays/target_markers.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/party_roster.h"
#include "world/play_state.h"
#include "world/world_model.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Kept in a function so that the message hook, a lambda without captures, can reach it. The lines
// last for the whole run, so SetUp clears them.
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

// The ten bytes expected when a mobile's status is asked for, with the serial's high byte first:
// 0x55 ends in 00 00 00 55.
Bytes StatusRequest(uint32_t serial) {
    return {0x34,
            0xED,
            0xED,
            0xED,
            0xED,
            0x04,
            static_cast<uint8_t>(serial >> 24),
            static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8),
            static_cast<uint8_t>(serial)};
}

class TargetMarkers : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        AddPlain(TargetGump::MarkerArt, 40, 12, 0x4210);
        AddPlain(TargetGump::BarArt, 34, 4, 0x4210);
        WriteArt();
        // The server hears of a closed status bar only while connected.
        ConnectMainConnection();
    }
    static Mobile* AddMobile(uint32_t serial) {
        auto* mobile = new Mobile(serial, 400, 0);
        mobile->PlaceAt(60, 60, 0);
        return mobile;
    }
    // Gives the first slot that holds the serial, or -1 if none does. A serial may stand in
    // several slots when a test fills the table by hand.
    static int SlotOf(uint32_t serial) {
        const auto& slots = StatusBarSlots::Table();
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            if (slots[slot] == serial) {
                return static_cast<int>(slot);
            }
        }
        return -1;
    }
};

TEST_F(TargetMarkers, TargetingTheSameMobileTwiceReplacesItsMarkerAndKeepsItsSlot) {
    Mobile* orc = AddMobile(0x55);
    ShowLastTarget(orc);
    EXPECT_EQ(Sent(), StatusRequest(0x55));
    ASSERT_EQ(TargetGumpList().size(), 1u);
    TargetGump* first = TargetGumpList()[0];
    EXPECT_EQ(LastTargetSerial(), 0x55u);
    EXPECT_EQ(LastTargetKind(), 1);
    // PartySlots is the index of the first slot after those kept for the party, the first one an
    // ordinary mobile can get.
    EXPECT_EQ(SlotOf(0x55), StatusBarSlots::PartySlots);

    ShowLastTarget(orc);
    ASSERT_EQ(TargetGumpList().size(), 1u);
    // Only the addresses are compared; the first marker has been replaced and must not be used any
    // more.
    EXPECT_NE(TargetGumpList()[0], first);
    EXPECT_EQ(SlotOf(0x55), StatusBarSlots::PartySlots) << "the slot stays with the mobile";

    ShowAttackTarget(AddMobile(0x56));
    EXPECT_EQ(TargetGumpList().size(), 2u);
    EXPECT_EQ(LastTargetSerial(), 0x55u) << "the attack marker leaves the last target alone";
    CloseTargetMarkers();
    // Closing is finished by the flush, so the slot is looked up after it.
    FlushClosedGumps();
    EXPECT_TRUE(TargetGumpList().empty());
    EXPECT_EQ(SlotOf(0x55), -1) << "without a status window the slot is given back";
}

TEST_F(TargetMarkers, SlotsFullOfMarkersLeaveANewMarkerWithoutOneAndStatusOnlySlotsAreTakenOver) {
    for (uint32_t serial = 0x100; serial < 0x10A; ++serial) {
        AddMobile(serial);
        // Writes the serials straight into the ten non-party slots. No marker exists for them, so
        // each slot counts as held by a status window only and may be taken over.
        StatusBarSlots::Table()[StatusBarSlots::PartySlots + (serial - 0x100)] = serial;
    }
    ClearSent();
    ShowLastTarget(AddMobile(0x200));
    EXPECT_EQ(SlotOf(0x200), StatusBarSlots::PartySlots) << "the first slot held by a status window only";
    EXPECT_EQ(SlotOf(0x100), -1);
    const Bytes sent = Sent();
    // The new marker's status request (0x34, 10 bytes) may go out before the closing notice.
    const size_t noticeAt = !sent.empty() && sent[0] == 0x34 ? 10 : 0;
    // Asserted first, since the range below would otherwise run past the end of the sent bytes.
    ASSERT_GE(sent.size(), noticeAt + 9);
    EXPECT_EQ(Bytes(sent.begin() + noticeAt, sent.begin() + noticeAt + 9),
              (Bytes{0xBF, 0x00, 0x09, 0x00, 0x0C, 0x00, 0x00, 0x01, 0x00}))
        << "the server hears that the first mobile's bar closed";

    // Every non-party slot held by a marker: a new marker gets none.
    for (uint32_t serial = 0x300; serial < 0x30A; ++serial) {
        // Serial 0x200 has a marker, so repeating it makes every one of the ten slots count as
        // marked without opening ten markers.
        StatusBarSlots::Table()[StatusBarSlots::PartySlots + (serial - 0x300)] = 0x200;
    }
    ShowAttackTarget(AddMobile(0x400));
    EXPECT_EQ(SlotOf(0x400), -1);
    EXPECT_NE(FindTargetGumpBySerial(0x400), nullptr) << "it is shown all the same";
}

TEST_F(TargetMarkers, StatusWindowsLeaveASlotAMarkerHoldsAlone) {
    Mobile* marked = AddMobile(0x500);
    ShowLastTarget(marked);
    auto* bar = new StatusGump(marked, true);
    bar->Link(nullptr);
    EXPECT_EQ(SlotOf(0x500), StatusBarSlots::PartySlots);
    // Drops the earlier status requests, so that anything found afterwards was sent by closing the
    // bar.
    ClearSent();
    bar->Close();
    FlushClosedGumps();
    EXPECT_EQ(SlotOf(0x500), StatusBarSlots::PartySlots) << "the marker keeps the slot";
    EXPECT_TRUE(Sent().empty()) << "and the server's interest in the mobile";

    // Nine more bars fill the other slots; an eleventh takes over the first slot without a marker.
    std::vector<Mobile*> others;
    // Serials 0x501 to 0x509 take the nine slots after the marked one, in order, which is why
    // 0x501 is the one to lose its slot below.
    for (uint32_t serial = 0x501; serial < 0x50A; ++serial) {
        others.push_back(AddMobile(serial));
        (new StatusGump(others.back(), true))->Link(nullptr);
    }
    (new StatusGump(AddMobile(0x600), true))->Link(nullptr);
    EXPECT_EQ(SlotOf(0x500), StatusBarSlots::PartySlots) << "the marked mobile's slot is not reused";
    EXPECT_EQ(SlotOf(0x600), StatusBarSlots::PartySlots + 1);
    EXPECT_EQ(SlotOf(0x501), -1);

    // With a marked mobile in every slot, a new bar gets none.
    for (int32_t slot = StatusBarSlots::PartySlots; slot < StatusBarSlots::Count; ++slot) {
        StatusBarSlots::Table()[static_cast<size_t>(slot)] = 0x500;
    }
    (new StatusGump(AddMobile(0x700), true))->Link(nullptr);
    EXPECT_EQ(SlotOf(0x700), -1);
    EXPECT_NE(FindTargetGumpBySerial(0x500), nullptr);
}

TEST_F(TargetMarkers, TheBarIsFullForTooManyHitsOrNoMaximum) {
    // The full bar is 33 wide and the fill rounds down: 5 * 33 / 10 = 16. Hits above the maximum
    // stop at 33, and a maximum of 0 must give 33 without being divided by.
    struct Case {
        int32_t current, maximum, fill;
    } cases[] = {{10, 10, 33}, {5, 10, 16}, {0, 10, 0}, {20, 10, 33}, {3, 0, 33}};
    for (const Case& c : cases) {
        EXPECT_EQ(TargetBarFill(c.current, c.maximum), c.fill) << c.current << "/" << c.maximum;
    }
}

TEST_F(TargetMarkers, AMarkerWhoseMobileIsGoneClosesItself) {
    Mobile* orc = AddMobile(0x55);
    ShowLastTarget(orc);
    orc->Release();
    // A marker finds out that its mobile is gone only when it is animated, so the test runs one
    // round by hand.
    for (TargetGump* marker : TargetGumpList()) {
        marker->Animate();
    }
    FlushClosedGumps();
    EXPECT_TRUE(TargetGumpList().empty());
}

class SkillNotices : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        // Skill values are in tenths of a percent, so a notice is due once the changes add up to
        // 1.0%.
        TheOptionValues().skillReportDiff = 10;
        std::strcpy(SkillNames().names[7].data(), "Blacksmithy");
        Lines().clear();
        TheSystemLines().showSystemMessage = [](int hue, int font, const char* text) {
            Lines().push_back(std::to_string(hue) + " " + std::to_string(font) + " " + text);
        };
    }
    // Resets again after the test, so the message hook and the option do not reach other tests.
    void TearDown() override { ResetProcessState(); }
    // As the skill packet applies an update: reported, then stored.
    static void Update(int32_t skill, int32_t value) {
        // The report compares the new value with the stored one, so it must come first; after
        // storing, the difference would be 0.
        ReportSkillChange(skill, value);
        ThePlayState().skillValues[static_cast<size_t>(skill)] = value;
    }
};

TEST_F(SkillNotices, SmallStepsAddUpAndTheLineNamesTheLastStep) {
    ThePlayState().skillValues[7] = 500;
    // Steps to 502, 504, 506 and 508 add up to 8, still short of 10.
    for (int32_t step = 1; step <= 4; ++step) {
        Update(7, 500 + 2 * step);
    }
    EXPECT_TRUE(Lines().empty());
    // The total reaches 10 and a line is due, but it names only the last step, 510 - 508 = 2
    // tenths.
    Update(7, 510);
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           "88 3 Your skill in Blacksmithy has increased by 0.2%.  It is now 51.0%."});
    Lines().clear();
    Update(7, 510);
    EXPECT_TRUE(Lines().empty()) << "no change, no line";
    // A single step of 15 tenths passes the limit at once, and a fall is reported like a rise.
    Update(7, 495);
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           "88 3 Your skill in Blacksmithy has decreased by 1.5%.  It is now 49.5%."});
    Lines().clear();
    // Called directly rather than through Update, which would go on to index the skill values with
    // these numbers.
    ReportSkillChange(54, 10);
    ReportSkillChange(-1, 10);
    EXPECT_TRUE(Lines().empty()) << "skills outside the table are ignored";
}

} // namespace
