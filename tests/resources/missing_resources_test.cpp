/*
 * Checks that a lookup which needs a resource writes one line to stderr when the resource is
 * missing, and that repeating it adds nothing. The fixture installs a few known resources, and
 * small helpers wrap the calls so that a table can run them by id. Lookups that just ask whether
 * something exists, and quiet ones, must stay silent even while the report is on. Reporting is off
 * until a test turns it on, and TearDown resets the process state for the next test.
 */
#include "core/hook_tables.h"
#include "testkit/install_fixture.h"

#include "core/missing_resources.h"
#include "core/wide_string.h"
#include "resources/art_entries.h"
#include "resources/ascii_font.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/unicode_font.h"
#include "testkit/cliloc_writer.h"
#include "testkit/file_bytes.h"
#include "testkit/fonts_writer.h"
#include "testkit/gump_art_writer.h"
#include "testkit/hues_writer.h"
#include "testkit/index_writer.h"
#include "testkit/rle_art_writer.h"
#include "testkit/unicode_font_writer.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// An installation holding one of each thing the resources floor loads: interface art 1, static art
// 0x0002, land art 0x0001, font 0, Unicode font 0, hue 1 (every other hue an empty ramp) and localised
// string 500000.
class MissingResourcesAsked : public InstallFixture {
  protected:
    // The data files are written before the file table is opened and before hues and strings are
    // loaded from them. Static art shares the index with land art from 0x4000 on, so static 0x0002
    // is stored as entry 0x4002.
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        const std::vector<uint16_t> pixels(4, 0x7C00);
        testkit::IndexWriter gumps;
        testkit::AddGumpArt(gumps, 1, 2, 2, pixels);
        gumps.Write(Install() / "gumpidx.mul", Install() / "gumpart.mul");
        testkit::IndexWriter art;
        art.Add(1, testkit::EncodeRleArt(2, 2, pixels));
        art.Add(0x4002, testkit::EncodeRleArt(2, 2, pixels));
        art.Write(Install() / "artidx.mul", Install() / "art.mul");
        testkit::UnicodeFontWriter unicode;
        unicode.Add(u'A', 0, 0, {"#"});
        testkit::WriteBytes(Install() / "unifont.mul", unicode.Bytes());
        testkit::HuesWriter hues;
        // Ramps are counted from 0 and hues from 1, so ramp 0 belongs to hue 1.
        hues.SetRamp(0, testkit::RampTo(0x7C00));
        testkit::WriteBytes(Install() / "hues.mul", hues.Bytes());
        testkit::WriteBytes(Install() / "cliloc.enu", testkit::EncodeCliloc({{500000, "there"}}));
        OpenTableAsWritten();
        AsciiFont::ReplaceSlot(0, std::make_unique<AsciiFont>());
        LoadHues();
        MegaCliloc::Load("cliloc.enu");
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

// The target is 4 by 4 pixels, sixteen in all, which leaves room for the 2 by 2 art drawn at its
// corner.
void DrawPiece(int32_t id) {
    std::vector<uint16_t> buffer(16, 0);
    DrawGumpArt(Blit_CopyKeyed, id, 0, 0, buffer.data(), 4, 4);
}

void SizeOfPiece(int32_t id) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(id, &width, &height);
}

void MeasureInFont(int32_t font) {
    int32_t width = 0, height = 0, baseline = 0;
    AsciiFont::MeasureText(font, "A", &width, &height, &baseline);
}

// The quiet argument is 0 because a quiet lookup would not be reported.
void ShowString(int32_t id) {
    WideString text;
    GetCliloc(text, id, 0);
}

// One row of the table: held is an id the fixture installs and lacking one it does not, both in
// the numbering that ask expects.
struct AskCase {
    const char* what;
    std::function<void(int32_t)> ask;
    int32_t held;
    int32_t lacking;
    const char* report;
};

TEST_F(MissingResourcesAsked, EachKindReportsItsMissOnceAndNothingForWhatIsThere) {
    // The two interface art rows use different missing ids on purpose: a miss is reported once per
    // id, so sharing 0x0BB8 would silence the second row. The hue row asks for entry 0x21 and
    // expects hue 0x0022, since the report counts from 1.
    const std::vector<AskCase> cases = {
        {"drawn interface art", DrawPiece, 1, 0x0BB8, "missing resource: gump art 0x0BB8\n"},
        {"interface art laid out", SizeOfPiece, 1, 0x0BB9, "missing resource: gump art 0x0BB9\n"},
        {"static art", [](int32_t id) { GetArtEntry(0x4000 + id); }, 2, 0x0EED,
         "missing resource: static art 0x0EED\n"},
        {"land art", [](int32_t id) { GetArtEntry(id); }, 1, 0x0003, "missing resource: land art 0x0003\n"},
        {"font", MeasureInFont, 0, 3, "missing resource: font 3\n"},
        {"unicode font", SetUnicodeFont, 0, 1, "missing resource: unicode font 1\n"},
        {"hue", [](int32_t entry) { HueEntryColours(entry); }, 0, 0x21, "missing resource: hue 0x0022\n"},
        {"localised string", ShowString, 500000, 1000001, "missing resource: localised string 1000001\n"},
    };
    ReportAllMissingResources(true);
    for (const AskCase& c : cases) {
        testing::internal::CaptureStderr();
        c.ask(c.held);
        // The missing id is asked for twice to show that the second miss adds no line.
        c.ask(c.lacking);
        c.ask(c.lacking);
        c.ask(c.held);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report) << c.what;
    }
}

TEST_F(MissingResourcesAsked, NothingIsReportedWhileTheReportIsOffOrForAMereQuestion) {
    testing::internal::CaptureStderr();
    // These three would be reported if the report were on; it is not turned on until they have
    // run.
    DrawPiece(0x0BB8);
    MeasureInFont(3);
    ShowString(1000001);
    ReportAllMissingResources(true);
    GumpArtExists(0x0BB8);
    FindArtEntry(0x4EED);
    AsciiFont::IsLoaded(3);
    WideString quiet;
    GetCliloc(quiet, 1000002, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
