/*
 * Checks the lines written to standard error when a resource cannot be found. Reporting is
 * switched per kind and starts off, and a miss is written once for each pair of kind and id. The
 * tests capture standard error around the calls and compare the whole text, so an extra or
 * repeated line fails as surely as a lost one.
 */
#include "core/missing_resources.h"
#include "testkit/fresh_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests share process-wide switches and remembered misses, so each must begin with reporting
// off and nothing noted; otherwise an id used by an earlier test would stay silent.
class MissingResourceReport : public testkit::FreshStateTest {};

// The line is the complete output with its line end. Hexadecimal ids are padded to at least four
// digits, so 0x3 gives 0x0003 while 0x12345 keeps its five.
struct KindCase {
    ResourceKind kind;
    int64_t id;
    const char* line;
};

// Every kind under its own name; pictures, hues and sounds in hexadecimal as their tables number
// them, the rest in decimal.
const std::vector<KindCase> EveryKind = {
    {ResourceKind::LandArt, 0x3, "missing resource: land art 0x0003\n"},
    {ResourceKind::StaticArt, 0xEED, "missing resource: static art 0x0EED\n"},
    {ResourceKind::GumpArt, 0xBB8, "missing resource: gump art 0x0BB8\n"},
    {ResourceKind::Animation, 0x12345, "missing resource: animation 0x12345\n"},
    {ResourceKind::Font, 3, "missing resource: font 3\n"},
    {ResourceKind::UnicodeFont, 2, "missing resource: unicode font 2\n"},
    {ResourceKind::Hue, 0x481, "missing resource: hue 0x0481\n"},
    {ResourceKind::LocalisedString, 1000001, "missing resource: localised string 1000001\n"},
    {ResourceKind::Sound, 0x57, "missing resource: sound 0x0057\n"},
    {ResourceKind::Music, 7, "missing resource: music 7\n"},
    {ResourceKind::HelpTopic, 12, "missing resource: help topic 12\n"},
    {ResourceKind::Cursor, 0x6053, "missing resource: cursor 0x6053\n"},
};

TEST_F(MissingResourceReport, EachKindIsReportedOncePerIdUnderItsName) {
    // A kind added without a row in the table stops the test here.
    ASSERT_EQ(EveryKind.size(), static_cast<size_t>(ResourceKindCount));
    ReportAllMissingResources(true);
    for (const KindCase& c : EveryKind) {
        // Capture starts anew for each row, so the text holds the output of just the two notes
        // below, and a single line proves that the second was silent.
        testing::internal::CaptureStderr();
        NoteMissingResource(c.kind, c.id);
        NoteMissingResource(c.kind, c.id);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << ResourceKindName(c.kind);
    }
}

TEST_F(MissingResourceReport, TheSameIdOfAnotherKindOrAnotherIdIsANewMiss) {
    ReportAllMissingResources(true);
    testing::internal::CaptureStderr();
    NoteMissingResource(ResourceKind::GumpArt, 5);
    NoteMissingResource(ResourceKind::StaticArt, 5);
    NoteMissingResource(ResourceKind::GumpArt, 6);
    // Music can also be noted by file name, and a repeated name is silent just as a repeated
    // number is.
    NoteMissingResource(ResourceKind::Music, "town.mp3");
    NoteMissingResource(ResourceKind::Music, "town.mp3");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "missing resource: gump art 0x0005\nmissing resource: static art 0x0005\n"
              "missing resource: gump art 0x0006\nmissing resource: music town.mp3\n");
}

TEST_F(MissingResourceReport, OnlyTheKindsSwitchedOnAreReported) {
    testing::internal::CaptureStderr();
    // Nothing is switched on yet, so this is silent. Id 2 is silent too because only strings are
    // on by then, id 3 is written, and id 4 comes after strings are off again.
    NoteMissingResource(ResourceKind::GumpArt, 1);
    ReportMissingResources(ResourceKind::LocalisedString, true);
    NoteMissingResource(ResourceKind::GumpArt, 2);
    NoteMissingResource(ResourceKind::LocalisedString, 3);
    ReportMissingResources(ResourceKind::LocalisedString, false);
    NoteMissingResource(ResourceKind::LocalisedString, 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "missing resource: localised string 3\n");
    EXPECT_FALSE(IsReportingMissing(ResourceKind::GumpArt));
}

} // namespace
