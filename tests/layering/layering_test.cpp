#include "tests/layering/include_floors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path SourceRoot = QX_SOURCE_ROOT;

std::string Describe(const IncludeFloors::UpwardInclude& include) {
    return include.file + ":" + std::to_string(include.line) + " includes " + include.header;
}

TEST(Layering, NoFileIncludesAHeaderOfAHigherFloor) {
    IncludeFloors floors(SourceRoot);
    for (const auto& include : floors.AllUpwardIncludes())
        ADD_FAILURE() << Describe(include);
}

// A fixture tree in a temporary folder, so the checker itself is shown to catch what it must.
class PlantedTree : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("qx-layering-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }

    std::filesystem::path root_;
};

TEST_F(PlantedTree, AnUpwardIncludeIsReportedWithFileAndLine) {
    Write("core/report.cpp", "#include \"core/report.h\"\n#include \"shell/main_loop.h\"\n");
    IncludeFloors floors(root_);
    auto upward = floors.AllUpwardIncludes();
    ASSERT_EQ(upward.size(), 1u);
    EXPECT_EQ(Describe(upward[0]), "core/report.cpp:2 includes shell/main_loop.h");
}

TEST_F(PlantedTree, IncludesOfTheSameFloorOrBelowPass) {
    Write("ui/gump.cpp", "#include \"ui/gump.h\"\n#include \"world/world_model.h\"\n"
                         "#include \"platform/display.h\"\n#include <vector>\n");
    Write("view/game_screen.cpp", "#include \"windows/status_gump.h\"\n#include \"ui/gump.h\"\n");
    EXPECT_TRUE(IncludeFloors(root_).AllUpwardIncludes().empty());
}

TEST_F(PlantedTree, SideFloorsAndTheHandlerFolderKeepTheirOrder) {
    Write("net/connection.cpp", "#include \"net/handlers/packet_routing.h\"\n");
    Write("world/mobile.cpp", "#include \"ui/gump.h\"\n");
    Write("ui/gump.cpp", "#include \"view/screen_ring.h\"\n");
    auto upward = IncludeFloors(root_).AllUpwardIncludes();
    ASSERT_EQ(upward.size(), 3u);
    EXPECT_EQ(upward[0].file, "net/connection.cpp");
    EXPECT_EQ(upward[1].file, "ui/gump.cpp");
    EXPECT_EQ(upward[2].file, "world/mobile.cpp");
}

TEST_F(PlantedTree, TheTestKitTakesTheFloorOfWhatItIncludes) {
    Write("testkit/driver.h", "#include \"testkit/driver_parts.h\"\n");
    Write("testkit/driver_parts.cpp", "#include \"shell/main_loop.h\"\n");
    Write("testkit/writer.h", "#include \"core/little_endian.h\"\n");
    Write("tests/core/report_test.cpp", "#include \"testkit/writer.h\"\n#include \"testkit/driver.h\"\n");
    Write("tests/shell/loop_test.cpp", "#include \"testkit/driver.h\"\n#include \"tests/core/x.h\"\n");
    auto upward = IncludeFloors(root_).AllUpwardIncludes();
    ASSERT_EQ(upward.size(), 1u);
    EXPECT_EQ(Describe(upward[0]), "tests/core/report_test.cpp:2 includes testkit/driver.h");
}

} // namespace
