#pragma once

#include "core/hook_tables.h"
#include "resources/unicode_font.h"
#include "testkit/file_bytes.h"
#include "testkit/install_fixture.h"
#include "testkit/unicode_font_writer.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/html_document.h"
#include "ui/link_destinations.h"

#include <string>

namespace uitest {

// Every printable ASCII character is a block two rows high on rows 4 and 5 of the line: 3 pixels
// wide in font 1 (advance 4), 5 in font 0, the big one (advance 6), and 2 in font 2, the small one
// (advance 3). "|" is a full-height bar of one pixel (advance 2). The space is 3 wide (advance 4).
inline testkit::UnicodeFontWriter BlockFont(int width) {
    testkit::UnicodeFontWriter font;
    const std::string row(static_cast<size_t>(width), '#');
    for (char16_t c = u'!'; c <= u'~'; ++c) {
        if (c == u'|') {
            font.Add(c, 0, 0, std::vector<const char*>(14, "#"));
        } else {
            font.Add(c, 0, 4, {row.c_str(), row.c_str()});
        }
    }
    return font;
}

// An install folder with the three block fonts and a fresh window list; links followed go nowhere.
class HtmlFixture : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteBytes(Install() / "unifont.mul", BlockFont(5).Bytes());
        testkit::WriteBytes(Install() / "unifont1.mul", BlockFont(3).Bytes());
        testkit::WriteBytes(Install() / "unifont2.mul", BlockFont(2).Bytes());
        DataFile::Init();
        ResetUnicodeFonts();
        SetUnicodeSpaceWidth(3);
    }
    void TearDown() override {
        ResetProcessState();
        ResetUnicodeFonts();
        InstallFixture::TearDown();
    }
};

} // namespace uitest
