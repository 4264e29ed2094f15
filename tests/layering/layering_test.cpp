/*
 * Runs the include rules over the real source tree, where a broken include fails the test, and
 * over small planted trees whose breaches are known. Each planted test writes its files first and
 * builds IncludeFloors after, since that object remembers test kit floors. Where whole results are
 * compared, they are compared as the strings Describe makes, so its wording and the expected lists
 * must change together. The planted lines sit in ordinary string literals and so start with a
 * quote or a call in this source; in a raw string, a line starting with #include would be read as
 * this file's own.
 */
#include "tests/layering/include_floors.h"
#include "tests/layering/planted_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new Fault that has no name here; the last return serves a value outside them.
const char* FaultName(IncludeFloors::Fault fault) {
    switch (fault) {
    case IncludeFloors::Fault::Upward:
        return "upward";
    case IncludeFloors::Fault::UnknownFolder:
        return "unknown folder";
    case IncludeFloors::Fault::ParentPath:
        return "parent path";
    case IncludeFloors::Fault::AngleBrackets:
        return "angle brackets";
    }
    return "";
}

std::string Describe(const IncludeFloors::BrokenInclude& include) {
    return include.file + ":" + std::to_string(include.line) + " includes " + include.header + " (" +
           FaultName(include.fault) + ")";
}

std::vector<std::string> DescribeAll(const std::vector<IncludeFloors::BrokenInclude>& includes) {
    std::vector<std::string> described;
    for (const auto& include : includes)
        described.push_back(Describe(include));
    return described;
}

TEST(Layering, NoFileIncludesAHeaderOfAHigherOrSideFloor) {
    IncludeFloors floors(SourceRoot);
    // ADD_FAILURE does not stop the test, so one run lists each broken include of the tree.
    for (const auto& include : floors.AllBrokenIncludes())
        ADD_FAILURE() << Describe(include);
}

TEST_F(PlantedTree, AnUpwardIncludeIsReportedWithFileAndLine) {
    Write("core/report.cpp", "#include \"core/report.h\"\n#include \"shell/main_loop.h\"\n");
    IncludeFloors floors(root_);
    auto upward = floors.AllBrokenIncludes();
    ASSERT_EQ(upward.size(), 1u);
    EXPECT_EQ(Describe(upward[0]), "core/report.cpp:2 includes shell/main_loop.h (upward)");
}

TEST_F(PlantedTree, IncludesOfTheSameFloorOrBelowPass) {
    // Product headers are judged by path alone, so those named here need not be written. ui on 8
    // may reach world on 7 and platform on 0, and <vector> names no folder of the tree.
    Write("ui/gump.cpp", "#include \"ui/gump.h\"\n#include \"world/world_model.h\"\n"
                         "#include \"platform/display.h\"\n#include <vector>\n");
    Write("view/game_screen.cpp", "#include \"view/world_view_frame.h\"\n#include \"ui/gump.h\"\n");
    Write("handlers/mobile_handlers.cpp",
          "#include \"windows/status_gump.h\"\n#include \"login/login_flow.h\"\n"
          "#include \"house/house_design.h\"\n#include \"mahjong/board.h\"\n");
    Write("windows/bark_gump.cpp", "#include \"chat/speech_services.h\"\n#include \"view/world_actions.h\"\n"
                                   "#include \"audio/audio_services.h\"\n");
    Write("windows/messenger_inbox_opener.cpp",
          "#include \"messenger/messenger_windows.h\"\n#include \"chat/chat_services.h\"\n");
    Write("chat/speech_effect_handlers.cpp",
          "#include \"view/server_effects.h\"\n#include \"audio/server_sounds.h\"\n");
    Write("tests/windows/bark_gump_test.cpp",
          "#include \"testkit/demo_world_art.h\"\n#include <gtest/gtest.h>\n");
    EXPECT_TRUE(IncludeFloors(root_).AllBrokenIncludes().empty());
}

TEST_F(PlantedTree, SideFloorsAndTheHandlerFolderKeepTheirOrder) {
    Write("net/connection.cpp", "#include \"handlers/packet_routing.h\"\n");
    Write("world/mobile.cpp", "#include \"ui/gump.h\"\n");
    Write("ui/gump.cpp", "#include \"view/screen_ring.h\"\n");
    // Written as net, world, ui but expected as net, ui, world: the checks by index rely on
    // SourceTreeFiles giving the files in path order.
    auto upward = IncludeFloors(root_).AllBrokenIncludes();
    ASSERT_EQ(upward.size(), 3u);
    EXPECT_EQ(upward[0].file, "net/connection.cpp");
    EXPECT_EQ(upward[1].file, "ui/gump.cpp");
    EXPECT_EQ(upward[2].file, "world/mobile.cpp");
}

TEST_F(PlantedTree, TheTestKitTakesTheFloorOfWhatItIncludes) {
    // driver.h gets floor 16 in two steps: it names driver_parts.h, whose .cpp includes shell.
    // writer.h gets 1 from core.
    Write("testkit/driver.h", "#include \"testkit/driver_parts.h\"\n");
    Write("testkit/driver_parts.cpp", "#include \"shell/main_loop.h\"\n");
    Write("testkit/writer.h", "#include \"core/little_endian.h\"\n");
    // A core test stands on 1, so writer.h on 1 passes and driver.h on 16 is upward. A shell test
    // stands on 16 and may use driver.h, since the side rule leaves the test kit out;
    // tests/core/x.h counts as 1.
    Write("tests/core/report_test.cpp", "#include \"testkit/writer.h\"\n#include \"testkit/driver.h\"\n");
    Write("tests/shell/loop_test.cpp", "#include \"testkit/driver.h\"\n#include \"tests/core/x.h\"\n");
    auto upward = IncludeFloors(root_).AllBrokenIncludes();
    ASSERT_EQ(upward.size(), 1u);
    EXPECT_EQ(Describe(upward[0]), "tests/core/report_test.cpp:2 includes testkit/driver.h (upward)");
}

// The features floor in its order: a feature includes only the features below it, and two side by
// side include neither each other.
TEST_F(PlantedTree, AFeatureIncludingAHigherOrSideFeatureIsReported) {
    Write("view/death_notice.cpp", "#include \"windows/bark_gump.h\"\n");
    Write("audio/music.cpp", "#include \"view/world_view_frame.h\"\n");
    Write("chat/journal.cpp", "#include \"windows/window_openers.h\"\n");
    Write("windows/party_gump.cpp", "#include \"handlers/extended_command_handlers.h\"\n");
    Write("chat/speech_effect_handlers.cpp", "#include \"handlers/packet_routing.h\"\n");
    // house and mahjong share 13, chat and messenger share 11: equal floors in different folders
    // are reported as upward too.
    Write("house/designer.cpp", "#include \"mahjong/board.h\"\n");
    Write("mahjong/board.cpp", "#include \"house/house_design.h\"\n");
    Write("chat/journal_window.cpp", "#include \"messenger/messenger_state.h\"\n");
    Write("messenger/messenger_dispatch.cpp", "#include \"chat/incoming_speech.h\"\n");
    Write("tests/messenger/messenger_link_test.cpp", "#include \"chat/chat_services.h\"\n");
    Write("login/logout.cpp", "#include \"handlers/login_state.h\"\n");
    Write("handlers/extended_command_handlers.cpp", "#include \"shell/main_loop.h\"\n");
    Write("tests/view/name_plate_test.cpp", "#include \"windows/play_windows.h\"\n");
    // One include is planted per file, so the line is 1 throughout; the list is in path order, not
    // in the order of writing.
    EXPECT_EQ(DescribeAll(IncludeFloors(root_).AllBrokenIncludes()),
              (std::vector<std::string>{
                  "audio/music.cpp:1 includes view/world_view_frame.h (upward)",
                  "chat/journal.cpp:1 includes windows/window_openers.h (upward)",
                  "chat/journal_window.cpp:1 includes messenger/messenger_state.h (upward)",
                  "chat/speech_effect_handlers.cpp:1 includes handlers/packet_routing.h (upward)",
                  "handlers/extended_command_handlers.cpp:1 includes shell/main_loop.h (upward)",
                  "house/designer.cpp:1 includes mahjong/board.h (upward)",
                  "login/logout.cpp:1 includes handlers/login_state.h (upward)",
                  "mahjong/board.cpp:1 includes house/house_design.h (upward)",
                  "messenger/messenger_dispatch.cpp:1 includes chat/incoming_speech.h (upward)",
                  "tests/messenger/messenger_link_test.cpp:1 includes chat/chat_services.h (upward)",
                  "tests/view/name_plate_test.cpp:1 includes windows/play_windows.h (upward)",
                  "view/death_notice.cpp:1 includes windows/bark_gump.h (upward)",
                  "windows/party_gump.cpp:1 includes handlers/extended_command_handlers.h (upward)",
              }));
}

// Every include names its header from the source root, so that no path escapes the floors.
TEST_F(PlantedTree, PathsThatEscapeTheFloorsAreReportedEverywhere) {
    // The first six planted lines break one rule each and the last two pass. The fourth starts
    // with a known folder, so just the search for "../" catches it; the sixth has blanks after the
    // hash and must still be read.
    Write("core/report.cpp",
          "#include \"report.h\"\n#include \"engine/loop.h\"\n#include \"../shell/main_loop.h\"\n"
          "#include \"core/../shell/main_loop.h\"\n#include <shell/main_loop.h>\n"
          "#  include <core/report.h>\n#include <vector>\n#include <gtest/gtest.h>\n");
    // engine has no floor, so its include of shell is not compared and nothing is expected for it.
    Write("engine/loop.h", "#include \"shell/main_loop.h\"\n");
    // The test kit is exempt from the height check but not from the path rules.
    Write("testkit/writer.hpp", "#include \"writer_parts.h\"\n");
    Write("tests/view/frame_test.cpp",
          "#include \"view_fixture.h\"\n#include \"tests/view/view_fixture.h\"\n");
    Write("bench/scene.cpp", "#include <testkit/writer.h>\n#include \"bench/scene.h\"\n");
    EXPECT_EQ(DescribeAll(IncludeFloors(root_).AllBrokenIncludes()),
              (std::vector<std::string>{
                  "bench/scene.cpp:1 includes testkit/writer.h (angle brackets)",
                  "core/report.cpp:1 includes report.h (unknown folder)",
                  "core/report.cpp:2 includes engine/loop.h (unknown folder)",
                  "core/report.cpp:3 includes ../shell/main_loop.h (parent path)",
                  "core/report.cpp:4 includes core/../shell/main_loop.h (parent path)",
                  "core/report.cpp:5 includes shell/main_loop.h (angle brackets)",
                  "core/report.cpp:6 includes core/report.h (angle brackets)",
                  "testkit/writer.hpp:1 includes writer_parts.h (unknown folder)",
                  "tests/view/frame_test.cpp:1 includes view_fixture.h (unknown folder)",
              }));
}

} // namespace
