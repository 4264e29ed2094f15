/*
 * Exercises the map window on which a course of pins is plotted, and the density map built from a
 * run-length coded world picture. The density tests call BuildWorldMapDensity directly on bytes
 * made in memory. The window tests open a CourseGump on one MapItem, drive it with mouse calls and
 * compare both the item's pin list and the bytes sent to the server. Pins are held in window
 * coordinates, while the packets carry them relative to the map area's corner at (24, 31). Sent
 * bytes add up until ClearSent, so it is called between steps.
 */
#include "resources/hue_table.h"
#include "testkit/byte_appends.h"
#include "testkit/file_bytes.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/button.h"
#include "windows/maps/course_gump.h"
#include "windows/server/server_requested_windows.h"
#include "world/map_item.h"

namespace {

constexpr uint32_t MapSerial = 0x40000A00u;

// The picture file: width and height, then the run bytes.
std::vector<uint8_t> WorldPicture(uint32_t width, uint32_t height, std::initializer_list<uint8_t> runs) {
    std::vector<uint8_t> bytes;
    bytes.reserve(8 + runs.size());
    testkit::AppendU32(bytes, width);
    testkit::AppendU32(bytes, height);
    // In a run byte the top bit marks land and the low seven bits are the length, so 0x03 is three
    // empty pixels and 0x82 is two land pixels.
    bytes.insert(bytes.end(), runs);
    return bytes;
}

TEST(WorldMapDensity, RunsCrossRowEndsAndAreReadOnlyAsFarAsThePictureAndFileGo) {
    // 4 x 2 pixels over the whole world onto a 4 x 2 map: empty 3, land 2 (crossing the row end), land 3.
    const std::vector<uint8_t> file = WorldPicture(4, 2, {0x03, 0x82, 0x83, 0x85});
    // The first three runs already fill the picture, 3 + 2 + 3 = 8 pixels, so the 0x85 after them
    // must add nothing.
    const WorldMapDensity density = BuildWorldMapDensity(file, 0, 0, 5120, 4096, 4, 2);
    EXPECT_EQ(density.counters, (std::vector<uint8_t>{0, 0, 0, 1, 1, 1, 1, 1}))
        << "the last run stops at 8 pixels";
    EXPECT_EQ(density.highest, 1);

    // Eight picture pixels on one map pixel: counted together.
    const WorldMapDensity shrunk = BuildWorldMapDensity(file, 0, 0, 5120, 4096, 1, 1);
    EXPECT_EQ(shrunk.counters, std::vector<uint8_t>{5});

    // One picture column stretched over the map's width; a rectangle of zero width scales as one
    // column too but holds no pixel.
    const WorldMapDensity thin = BuildWorldMapDensity(file, 3840, 0, 5120, 4096, 2, 2);
    EXPECT_EQ(thin.counters, (std::vector<uint8_t>{1, 0, 1, 0}));
    const WorldMapDensity empty = BuildWorldMapDensity(file, 3840, 0, 3840, 4096, 2, 2);
    EXPECT_EQ(empty.counters, (std::vector<uint8_t>{0, 0, 0, 0}));

    struct Hostile {
        const char* what;
        std::vector<uint8_t> file;
    } hostile[] = {
        {"no header", {1, 0, 0}},
        {"zero width", WorldPicture(0, 2, {0x85})},
        {"runs cut short", WorldPicture(1000000, 1000000, {0x85})},
        {"huge picture", WorldPicture(0xFFFFFFFFu, 0xFFFFFFFFu, {0x7F, 0xFF, 0xFF})},
    };
    for (const Hostile& h : hostile) {
        const WorldMapDensity result = BuildWorldMapDensity(h.file, 0, 0, 5120, 4096, 8, 8);
        EXPECT_EQ(result.counters.size(), 64u) << h.what;
        // The most land any of these files encodes is two 0xFF runs, 127 + 127 = 254 pixels, so no
        // counter can be higher even if all of them fall on one map pixel.
        EXPECT_LE(result.highest, 254) << h.what;
    }
}

TEST(WorldMapDensity, CountersStopAt255) {
    std::vector<uint8_t> file = WorldPicture(300, 1, {});
    for (int i = 0; i < 3; ++i) {
        file.push_back(0xE4); // 100 land pixels
    }
    // All 300 land pixels fall on the single map pixel. The counter has to stick at 255, because a
    // byte that wrapped round would show 300 - 256 = 44.
    const WorldMapDensity density = BuildWorldMapDensity(file, 0, 0, 5120, 4096, 1, 1);
    EXPECT_EQ(density.counters, std::vector<uint8_t>{255});
    EXPECT_EQ(density.highest, 255);
}

class Course : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        // The nine frame pieces share colour 0x0C63, which the world picture test looks for where
        // no land is drawn.
        for (int32_t piece = 5170; piece <= 5178; ++piece) {
            AddPlain(piece, 8, 8, 0x0C63);
        }
        AddPlain(5020, 8, 8, 0x7C00);
        AddPlain(5021, 10, 10, 0x03E0);
        AddPlain(5016, 20, 10, 0x0016);
        AddPlain(5017, 30, 10, 0x0017);
        AddPlain(5018, 20, 10, 0x0018);
        AddPlain(5030, 300, 250, 0x0C64);
        // The art is written once all pictures have been added, and before a test opens a window
        // that needs them.
        WriteArt();
        map_ = new MapItem(MapSerial, 0x14EB, 0, true);
    }
    CourseGump* Open(int32_t gumpId = 5030) {
        OpenCourseWindow(static_cast<uint16_t>(gumpId), map_, {0, 0, 5120, 4096, 200, 150});
        auto* course = gump_cast<CourseGump>(GumpList().front);
        // A window opens with editing off. This call plays the part of the server's answer, so
        // that tests can edit without the toggle exchange.
        course->SetEditing(true);
        return course;
    }
    void AddPins(std::initializer_list<std::pair<uint16_t, uint16_t>> pins) {
        for (const auto& [x, y] : pins) {
            // The pins go straight into the map item and no packet is sent, so a test may compare
            // Sent() right afterwards.
            map_->EditPins(MapItem::AppendPin, 0, x, y);
        }
    }
    // The client's 0x56: the window point less the map area's corner.
    static std::vector<uint8_t> Plot(uint8_t action, uint8_t pin, int32_t x, int32_t y) {
        // Window point (100, 50) goes out as (76, 19), each value as two bytes with the high byte
        // first. A plot at (24, 31) therefore carries zero coordinates.
        const auto wireX = static_cast<uint16_t>(x - 24), wireY = static_cast<uint16_t>(y - 31);
        return {0x56,
                0x40,
                0,
                0x0A,
                0,
                action,
                pin,
                static_cast<uint8_t>(wireX >> 8),
                static_cast<uint8_t>(wireX),
                static_cast<uint8_t>(wireY >> 8),
                static_cast<uint8_t>(wireY)};
    }
    static void Click(CourseGump* course, int32_t x, int32_t y) {
        course->OnLButtonDown(x, y);
        course->OnLButtonUp(x, y);
    }
    MapItem* map_ = nullptr;
};

TEST_F(Course, AClickNearASegmentInsertsAtItsMiddleAndOtherClicksAppend) {
    CourseGump* course = Open();
    AddPins({{50, 50}, {150, 50}});
    // The click is six pixels from the line between the two pins, so the new pin takes index 1 and
    // the old second pin moves to index 2.
    course->AddPinAt(90, 56);
    EXPECT_EQ(Sent(), Plot(2, 1, 100, 50)) << "the middle, not the click";
    ASSERT_EQ(map_->pins.size(), 3u);
    EXPECT_EQ(map_->pins[1].x, 100);

    ClearSent();
    course->AddPinAt(170, 60);
    EXPECT_EQ(Sent(), Plot(1, 3, 170, 60)) << "past the segment's end";
    ClearSent();
    // The nearest segment now runs from the inserted pin at (100, 50) to (150, 50). The point lies
    // straight below it at a distance of 60 - 50 = 10, which the limit excludes.
    course->AddPinAt(120, 60);
    EXPECT_EQ(Sent(), Plot(1, 4, 120, 60)) << "exactly ten pixels away is not near";
    ClearSent();
    course->AddPinAt(10, 10);
    EXPECT_TRUE(Sent().empty()) << "outside the map area";

    while (map_->pins.size() < CourseGump::MaxPins) {
        map_->EditPins(MapItem::AppendPin, 0, 30, 200);
    }
    ClearSent();
    course->AddPinAt(200, 100);
    EXPECT_TRUE(Sent().empty()) << "a 51st pin";
    EXPECT_EQ(map_->pins.size(), CourseGump::MaxPins);
}

TEST_F(Course, DraggingAPinOffTheMapRemovesItAndOnTheMapMovesIt) {
    CourseGump* course = Open();
    AddPins({{50, 50}, {100, 100}, {150, 50}});
    course->OnLButtonDown(100, 100);
    // The first drag step lifts the pin out of the list, but nothing is sent until the button is
    // released, which is why one move packet is all that Sent() holds below.
    course->OnMouseDrag(110, 100);
    EXPECT_EQ(map_->pins.size(), 2u) << "the dragged pin leaves the list while it is held";
    course->OnMouseDrag(120, 120);
    course->OnLButtonUp(120, 120);
    EXPECT_EQ(Sent(), Plot(3, 1, 120, 120));
    ASSERT_EQ(map_->pins.size(), 3u);
    EXPECT_EQ(map_->pins[1].x, 120);

    ClearSent();
    course->OnLButtonDown(50, 50);
    course->OnMouseDrag(10, 5);
    course->OnLButtonUp(5, 5);
    // Byte 5 of the packet is the action, after the id and the four serial bytes.
    EXPECT_EQ(Sent()[5], 4) << "dropped outside the map: removed";
    ASSERT_EQ(map_->pins.size(), 2u);
    EXPECT_EQ(map_->pins[0].x, 120) << "the others are numbered again from 1";
}

TEST_F(Course, TheServerDecidesEditingAndClosingEndsIt) {
    OpenCourseWindow(5030, map_, {0, 0, 5120, 4096, 200, 150});
    auto* course = gump_cast<CourseGump>(GumpList().front);
    EXPECT_FALSE(course->ClearButton()->IsVisible());
    CourseGump::ToggleEditing(course);
    EXPECT_EQ(Sent(), Plot(6, 0, 24, 31));
    EXPECT_FALSE(course->IsEditing()) << "only the server's answer changes it";
    course->SetEditing(true);
    EXPECT_TRUE(course->ClearButton()->IsVisible());
    AddPins({{50, 50}});
    ClearSent();
    CourseGump::ClearCourse(course);
    EXPECT_EQ(Sent(), Plot(5, 0, 24, 31));
    // Unlike the editing toggle, clearing does not wait for the server: the local pins are gone as
    // soon as the request is sent.
    EXPECT_TRUE(map_->pins.empty());
    ClearSent();
    course->OnRButtonUp(1, 1);
    EXPECT_EQ(Sent(), Plot(6, 0, 24, 31)) << "closing while editing ends the editing";
    // The map item's link to its window has to be empty after the close, or it would still lead to
    // a closed window.
    EXPECT_EQ(map_->mapWindow.Get(), nullptr);
}

TEST_F(Course, TheServersMapSizeIsBoundedAndTheWorldPictureFillsTheMapArea) {
    // The single run 0x88 makes all eight pixels of the 4 x 2 picture land.
    testkit::WriteBytes(Install() / "mzirazup.rle", WorldPicture(4, 2, {0x88}));
    // One land pixel per map pixel: counter 1 of a highest 1 takes colour 31 x 1 / 2 of the hue.
    HueTable()[348].colours[15] = 0x1234;
    // The size comes from the packet, so 0xFFFF on both sides must be cut to MaxMapSide before the
    // window is sized. The frame adds 44 to the width, as with 200 + 44 = 244 below.
    OpenCourseWindow(5021, map_, {0, 0, 5120, 4096, 0xFFFF, 0xFFFF});
    auto* huge = gump_cast<CourseGump>(GumpList().front);
    EXPECT_EQ(huge->MapWidth(), CourseGump::MaxMapSide);
    EXPECT_EQ(huge->Width(), CourseGump::MaxMapSide + 44);
    huge->Close();

    CourseGump* course = Open(5021);
    EXPECT_EQ(course->Width(), 244);
    EXPECT_EQ(course->Height(), 211);
    WritePicture(*course, "course.png");
    // Every land pixel of the picture lies on the map area; the frame stays around it.
    EXPECT_EQ(course->LayerPicture(0)->PixelAt(24, 31), 0x1234);
    // Four picture columns over 200 map pixels are 50 apart and two rows over 150 are 75 apart, so
    // this is picture pixel (1, 1).
    EXPECT_EQ(course->LayerPicture(0)->PixelAt(24 + 50, 31 + 75), 0x1234);
    EXPECT_EQ(course->LayerPicture(0)->PixelAt(25, 31), 0x0C63) << "between the land pixels the frame shows";
    EXPECT_EQ(course->LayerPicture(0)->PixelAt(2, 2), 0x0C63);
}

} // namespace
