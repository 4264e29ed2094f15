/*
 * Exercises the update range from wish to effect: commands and the view width set a wanted range,
 * a request goes out through the main connection, and HandleUpdateRange plays the server's answer
 * that puts a range in force. The wanted, pending and last requested values live in one shared
 * UpdateRangeState, while the range in force belongs to the player. UpdateAutoUpdateRange is the
 * regular pass that sends what an earlier call had to hold back, so tests advance the fake clock
 * before calling it. Results are read from the queued bytes, that state and a recorded list of
 * repaints. The last test covers the list of mobile marks and its links to the mobiles.
 */
#include "core/hook_tables.h"
#include "display/view_geometry.h"
#include "tests/world/world_fixture.h"

#include "net/account_session.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/preferences_files.h"
#include "testkit/fake_clock.h"
#include "world/game_session.h"
#include "world/mobile_marks.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/update_range.h"
#include "world/world_hooks_install.h"
#include "world/world_startup.h"
#include "world/world_update_services.h"

#include <functional>

namespace {

// The expected repaint texts below spell this value out as "100,100", so a change here has to be
// made there too.
constexpr int32_t Centre = 100;

// In the world with a player and a main connection whose queued bytes show what was asked for.
class UpdateRange : public WorldFixture {
  protected:
    // The session has to be begun here because requests are held back outside the world. The list
    // of repaints is static and outlives a test, so it is emptied before the hook starts to fill
    // it again.
    void SetUp() override {
        WorldFixture::SetUp();
        TerrainCentre() = {Centre, Centre, 0};
        CreatePlayerMobile(0x10);
        TheGameSession().Begin();
        CreateMainConnection();
        invalidations().clear();
        // Writes each call as old centre and range, then new centre and range. A drop from 18 to
        // 12 at an unmoved centre reads "100,100 18 -> 100,100 12", with " forced" at the end when
        // the flag is set.
        TheObjectViewRequests().invalidateObjectsOnRangeChange =
            [](int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX, int32_t newY, int32_t newRange,
               bool forced) {
                invalidations().push_back(std::to_string(oldX) + "," + std::to_string(oldY) + " " +
                                          std::to_string(oldRange) + " -> " + std::to_string(newX) + "," +
                                          std::to_string(newY) + " " + std::to_string(newRange) +
                                          (forced ? " forced" : ""));
            };
    }

    // Static because the hook is a lambda without captures and cannot reach the fixture object.
    static std::vector<std::string>& invalidations() {
        static std::vector<std::string> calls;
        return calls;
    }

    // The ranges of the 0xC8 requests sent so far.
    static std::vector<int> Requests() {
        const std::vector<uint8_t> bytes = SentBytes();
        std::vector<int> ranges;
        // A request is two bytes, the id and then the range, so the loop goes in pairs. The bytes
        // are not used up by reading: a later call returns the earlier ranges again, which is why
        // expectations grow from {14} to {14, 18}. Anything else sent on the connection fails the
        // check of the id.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            EXPECT_EQ(bytes[i], 0xC8);
            ranges.push_back(bytes[i + 1]);
        }
        return ranges;
    }

    static UpdateRangeState& State() { return TheWorldModel().updateRange; }

    // Milliseconds. Time is advanced by hand, so the limit of 750 between two requests can be met
    // exactly.
    testkit::FakeClock clock{10000};
};

// The rows fit the width divided by 44, rounded up, plus 3: 640 / 44 is about 14.5, so 15 + 3 =
// 18, and a width of 0 leaves the bare 3. Nothing is clamped at this stage; 22 and 27 are cut to
// 18 only when a range is wanted.
TEST_F(UpdateRange, TheAutomaticRangeFollowsTheViewWidth) {
    struct Row {
        int32_t width;
        int32_t cells;
    };
    // The factor lies slightly above 1/44: 440 pixels give 14, not 13.
    const Row rows[] = {{440, 14}, {640, 18}, {800, 22}, {1024, 27}, {0, 3}};
    for (const Row& row : rows) {
        EXPECT_EQ(AutoUpdateRangeFor(row.width), row.cells) << row.width;
    }
}

TEST_F(UpdateRange, TheWorldPassAsksForTheRangeOfTheViewUntilTheUserChooses) {
    // Static so that the lambda without captures reads the current value, and the test can resize
    // the view between passes.
    static int32_t width = 440;
    TheViewGeometry().viewWidth = [] { return width; };
    UpdateAutoUpdateRange();
    EXPECT_EQ(Requests(), (std::vector<int>{14}));
    HandleUpdateRange(14, true);
    width = 800;
    // One millisecond more than the spacing, since a request exactly 750 ms after the last is
    // still held back.
    clock.Advance(751);
    UpdateAutoUpdateRange();
    EXPECT_EQ(Requests(), (std::vector<int>{14, 18})) << "22 is clamped to 18";
    EXPECT_TRUE(State().AutoUpdateRange);

    // The maximum is 18, which is already out and unanswered, so the command adds no request and
    // shows only in the cleared flag.
    MaximizeUpdateRange();
    EXPECT_FALSE(State().AutoUpdateRange);
    width = 440;
    clock.Advance(751);
    UpdateAutoUpdateRange();
    EXPECT_EQ(Requests(), (std::vector<int>{14, 18})) << "the user chose";
}

TEST_F(UpdateRange, WantedRangesAreClampedAndAnyCommandEndsTheAutomaticRange) {
    struct Row {
        void (*command)();
        int32_t desired;
    };
    // The rows run in order and each starts from the wanted range the last one left. 30 is cut to
    // 18 and 2 raised to 5. SetUpdateRange(18) then names the range still in force, so the wanted
    // 5 stays. From there the steps go 5 + 1 = 6, 6 + 4 = 10 and 10 - 1 = 9, before the two ends,
    // 5 and 18.
    const Row rows[] = {{[] { SetUpdateRange(30); }, 18},   {[] { SetUpdateRange(2); }, 5},
                        {[] { SetUpdateRange(18); }, 5},    {IncreaseUpdateRange, 6},
                        {[] { AdjustUpdateRange(4); }, 10}, {DecreaseUpdateRange, 9},
                        {MinimizeUpdateRange, 5},           {MaximizeUpdateRange, 18}};
    for (const Row& row : rows) {
        // Set again for each row, so that each command has to clear the flag by itself.
        State().AutoUpdateRange = true;
        row.command();
        EXPECT_EQ(State().DesiredUpdateRange, row.desired);
        EXPECT_FALSE(State().AutoUpdateRange);
    }
}

TEST_F(UpdateRange, TheRangeInForceAsksForNothing) {
    // A new player starts with 18 in force, so this wish is already met.
    SetUpdateRange(18);
    EXPECT_TRUE(Requests().empty());
    EXPECT_FALSE(State().PendingUpdateRange);
    EXPECT_FALSE(State().AutoUpdateRange) << "the command still ends the automatic range";
}

TEST_F(UpdateRange, RequestsAreSpacedBy750Milliseconds) {
    DecreaseUpdateRange();
    EXPECT_EQ(Requests(), (std::vector<int>{17}));
    clock.Advance(500);
    // Steps count from the wanted range, not from the one in force: 17 is still unanswered, yet
    // the next step down is 16. The new wish is kept as pending until the regular pass may send
    // it.
    DecreaseUpdateRange();
    EXPECT_EQ(Requests(), (std::vector<int>{17})) << "held back";
    EXPECT_TRUE(State().PendingUpdateRange);
    EXPECT_EQ(State().PendingUpdateRangeValue, 16);
    clock.Advance(250);
    UpdateAutoUpdateRange();
    EXPECT_EQ(Requests(), (std::vector<int>{17})) << "750 ms is not more than 750";
    clock.Advance(1);
    UpdateAutoUpdateRange();
    EXPECT_EQ(Requests(), (std::vector<int>{17, 16}));
    EXPECT_FALSE(State().PendingUpdateRange);
}

TEST_F(UpdateRange, ARangeAskedForAndUnansweredIsNotAskedForAgain) {
    SetUpdateRange(12);
    EXPECT_EQ(Requests(), (std::vector<int>{12}));
    // Each wait is longer than 750 ms, so the spacing cannot be what holds the second 12 back. The
    // wish is not dropped either: it stays pending.
    clock.Advance(1000);
    SetUpdateRange(12);
    clock.Advance(1000);
    UpdateAutoUpdateRange();
    EXPECT_EQ(Requests(), (std::vector<int>{12})) << "12 is out and unanswered";
    EXPECT_TRUE(State().PendingUpdateRange);

    SetUpdateRange(13);
    EXPECT_EQ(Requests(), (std::vector<int>{12, 13})) << "another range goes out as usual";
    HandleUpdateRange(13, true);
    clock.Advance(1000);
    SetUpdateRange(12);
    EXPECT_EQ(Requests(), (std::vector<int>{12, 13, 12})) << "once an answer came";
}

TEST_F(UpdateRange, NothingIsSentOutsideTheWorld) {
    // Takes the client out of the world. The wish for 10 survives as pending, and the first pass
    // after the session begins sends it. The command has also ended the automatic range, so that
    // pass does not put the view's range in place of 10.
    ResetContextObject(TheGameSession());
    SetUpdateRange(10);
    UpdateAutoUpdateRange();
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(State().PendingUpdateRange);
    TheGameSession().Begin();
    UpdateAutoUpdateRange();
    EXPECT_EQ(Requests(), (std::vector<int>{10}));
}

TEST_F(UpdateRange, ASmallerAnswerReleasesWhatLiesBeyondIt) {
    // One object on each cell from 1 to 18 east of the centre, with serials that differ so that
    // none replaces another. A range of 12 therefore keeps exactly 12 of them.
    for (uint32_t i = 1; i <= 18; ++i) {
        ObjectDescription item;
        item.serial = 0x40000000u | i;
        item.graphic = 0x0EED;
        item.x = Centre + static_cast<int32_t>(i);
        item.y = Centre;
        ASSERT_TRUE(UpdateWorldObject(item));
    }
    HandleUpdateRange(12, true);
    EXPECT_EQ(ThePlayer()->GetUpdateRange(), 12);
    EXPECT_EQ(TheWorldModel().serverObjects.Size(), 12u);
    EXPECT_EQ(State().DesiredUpdateRange, 18) << "the server's answer leaves the wanted range";
    EXPECT_EQ(invalidations(), (std::vector<std::string>{"100,100 18 -> 100,100 12"}));

    // With false as second argument the answer also becomes the wanted range. 18 was wanted
    // already, so only the 15 that follows makes this visible. Growing the range brings no
    // released object back.
    HandleUpdateRange(18, false);
    EXPECT_EQ(TheWorldModel().serverObjects.Size(), 12u);
    EXPECT_EQ(State().DesiredUpdateRange, 18);
    HandleUpdateRange(15, false);
    EXPECT_EQ(State().DesiredUpdateRange, 15);

    DeletePlayerObject();
    HandleUpdateRange(3, true);
    EXPECT_EQ(TheWorldModel().serverObjects.Size(), 12u) << "without a player nothing changes";
}

TEST_F(UpdateRange, TheReportNamesTheWantedRangeWhenItDiffers) {
    static std::vector<std::string> lines;
    lines.clear();
    TheSystemLines().showSystemMessage = [](int hue, int font, const char* text) {
        lines.push_back(std::to_string(hue) + " " + std::to_string(font) + " " + text);
    };
    // Both values are written directly, so the report is tested without any request or answer.
    State().DesiredUpdateRange = 15;
    ThePlayer()->SetUpdateRange(15);
    ReportUpdateRange();
    ThePlayer()->SetUpdateRange(18);
    ReportUpdateRange();
    EXPECT_EQ(lines, (std::vector<std::string>{"0 3 Current update range is 15",
                                               "0 3 Desired update range is 15, current is 18"}));
    DeletePlayerObject();
    ReportUpdateRange();
    EXPECT_EQ(lines.size(), 2u);
}

// The colouring is the option "ColorOutOfRange": whoever changes it, the view repaints what lies
// outside the range, and the options window, the macros and a preferences file see one value.
TEST_F(UpdateRange, ColouringChangesRepaintWhatLiesOutsideWhoeverMakesThem) {
    InstallWorldHooks();
    ThePlayer()->SetUpdateRange(12);
    EXPECT_TRUE(IsColorOutOfRange());
    const OptionRow& row = OptionRowOf(TheOptionValues().colorOutOfRange);
    // The order matters: each case starts from the colouring the one before it left, beginning
    // with on. A change that sets the value already held must not repaint.
    const struct {
        const char* who;
        std::function<void()> change;
        bool colouring;
        std::ptrdiff_t repaints;
    } cases[] = {
        {"a macro, already on", ColorOutOfRangeOn, true, 0},
        {"a macro", ColorOutOfRangeOff, false, 1},
        {"a macro's toggle", ToggleColorOutOfRange, true, 1},
        {"the options window", [] { SetBoolOption(u"ColorOutOfRange", false); }, false, 1},
        {"the options window, unchanged", [] { SetBoolOption(u"ColorOutOfRange", false); }, false, 0},
        {"a preferences file", [&row] { ReadOptionText(row, "on"); }, true, 1},
        {"a macro after the options window",
         [] {
             // Goes from on to off and back, hence two repaints. The toggle ends at on only if it
             // reads the value the options window has just written.
             SetBoolOption(u"ColorOutOfRange", false);
             ToggleColorOutOfRange();
         },
         true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        invalidations().clear();
        c.change();
        EXPECT_EQ(IsColorOutOfRange(), c.colouring);
        EXPECT_EQ(GetBoolOption(u"ColorOutOfRange"), c.colouring);
        // Builds a list of that many equal entries; with 0 it is empty, so an unwanted repaint
        // fails as well.
        EXPECT_EQ(invalidations(), std::vector<std::string>(static_cast<size_t>(c.repaints),
                                                            "100,100 12 -> 100,100 12 forced"));
    }

    ColorOutOfRangeOff();
    ResetUpdateRange();
    EXPECT_FALSE(IsColorOutOfRange()) << "the user's choice outlives a reset of the range";
}

TEST_F(UpdateRange, TheColouringRefreshFollowsTheCentre) {
    ThePlayer()->SetUpdateRange(10);
    // The first refresh is forced because the state starts with its force flag set. The second
    // reports the move from 100 to 101 without force, and the third finds the centre unchanged and
    // does nothing.
    RefreshOutOfRangeColouring();
    TerrainCentre() = {Centre + 1, Centre, 0};
    RefreshOutOfRangeColouring();
    RefreshOutOfRangeColouring();
    EXPECT_EQ(invalidations(),
              (std::vector<std::string>{"100,100 10 -> 100,100 10 forced", "100,100 10 -> 101,100 10"}))
        << "forced once, then only when the centre moved";
    ColorOutOfRangeOff();
    // Emptied after the switch, since a change of the colouring can cause a repaint of its own.
    invalidations().clear();
    TerrainCentre() = {Centre + 2, Centre, 0};
    RefreshOutOfRangeColouring();
    EXPECT_TRUE(invalidations().empty());
}

TEST_F(UpdateRange, AResetRestoresTheStartValues) {
    // These calls first move the state away from its start values, so that the reset has something
    // to undo.
    SetUpdateRange(9);
    HandleUpdateRange(9, true);
    RefreshOutOfRangeColouring();
    ResetUpdateRange();
    const UpdateRangeState& state = State();
    EXPECT_EQ(state.DesiredUpdateRange, 18);
    EXPECT_FALSE(state.PendingUpdateRange);
    // -1 stands for no request made yet; for the centre below it likewise means none remembered,
    // as no real range or cell has that value.
    EXPECT_EQ(state.LastRequestedUpdateRange, -1);
    EXPECT_TRUE(state.AutoUpdateRange);
    EXPECT_TRUE(state.ForceOutOfRangeRefresh);
    EXPECT_EQ(state.OutOfRangeCentreX, -1);
    EXPECT_EQ(ThePlayer()->GetUpdateRange(), 18);
}

using MobileMarks = WorldFixture;

TEST_F(MobileMarks, EntriesLeaveFromAnyPlaceAndTheirMobilesForgetThem) {
    std::vector<std::unique_ptr<Mobile>> mobiles;
    for (uint32_t serial = 1; serial <= 4; ++serial) {
        mobiles.push_back(std::make_unique<Mobile>(serial, 400, 0));
        TheWorldModel().mobileMarks.push_back({mobiles.back().get()});
        // The link runs both ways: the mark names its mobile and the mobile points at its entry.
        // These pointers have to stay valid while other entries are added and removed.
        mobiles.back()->mark = &TheWorldModel().mobileMarks.back();
    }
    const auto markedOrder = [] {
        std::vector<uint32_t> serials;
        for (const MobileMark& mark : TheWorldModel().mobileMarks) {
            serials.push_back(mark.mobile->Serial());
        }
        return serials;
    };
    UnmarkMobile(FindMobileMark(mobiles[1].get()));
    EXPECT_EQ(markedOrder(), (std::vector<uint32_t>{1, 3, 4})) << "from the middle";
    EXPECT_EQ(mobiles[1]->mark, nullptr);
    UnmarkMobile(FindMobileMark(mobiles[0].get()));
    EXPECT_EQ(markedOrder(), (std::vector<uint32_t>{3, 4})) << "from the head";
    // Destroying the mobile has to remove its entry, or the list would keep a pointer to freed
    // memory that markedOrder would follow.
    mobiles[3].reset();
    EXPECT_EQ(markedOrder(), (std::vector<uint32_t>{3})) << "a destroyed mobile drops its mark";
    EXPECT_EQ(FindMobileMark(mobiles[1].get()), nullptr);

    // Marks serial 2 a second time, so that the clearing below has two mobiles to reset, serials 3
    // and 2.
    TheWorldModel().mobileMarks.push_back({mobiles[1].get()});
    mobiles[1]->mark = &TheWorldModel().mobileMarks.back();
    ClearMobileMarks();
    EXPECT_TRUE(TheWorldModel().mobileMarks.empty());
    EXPECT_EQ(mobiles[1]->mark, nullptr);
    EXPECT_EQ(mobiles[2]->mark, nullptr);
}

} // namespace
