/*
 * Checks which addresses may be opened and how they reach the desktop's opener. IsOpenableUrl is
 * tried from a table; OpenUrlWithDesktop runs first with a launcher set by the test, then with a
 * real search along a changed PATH. Launcher and PATH belong to the whole process, so the fixture
 * and PathOverride put them back.
 */
#include "platform/browser.h"

#include "platform/clock.h"
#include "testkit/temp_install.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace platform {
namespace {

TEST(IsOpenableUrl, AcceptsOnlyHttpAndHttpsWithAHost) {
    struct Case {
        std::string url;
        bool openable;
        const char* why;
    };
    const Case cases[] = {
        {"http://example.com/", true, "plain http"},
        {"https://example.com/path?q=1#top", true, "https with query and fragment"},
        {"HTTPS://Example.com", true, "scheme in capitals"},
        {"http://user@host:8080/x", true, "user and port"},
        {"http://[::1]:80/", true, "bracketed address"},
        {"ftp://example.com/", false, "other scheme"},
        {"javascript:alert(1)", false, "script"},
        {"file:///etc/passwd", false, "local file"},
        {"http://a b", false, "blank"},
        {"http://a\tb", false, "tab"},
        {std::string("http://a\nb"), false, "line end"},
        {std::string("http://a\x7F"), false, "delete character"},
        {std::string("http://a\0b", 10), false, "nul"},
        {"http://", false, "no host"},
        {"http:///path", false, "empty host before path"},
        {"http://user@:80/", false, "only user and port"},
        {"http:example.com", false, "no slashes"},
        {"", false, "empty"},
        {" http://a", false, "leading blank"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.why;
    }
}

class BrowserLauncherTest : public ::testing::Test {
  protected:
    // Null brings back the real opener, which the PATH tests below rely on.
    void TearDown() override { SetBrowserLauncherForTest(nullptr); }
};

TEST_F(BrowserLauncherTest, TestLauncherRecordsOpenableAddressesOnly) {
    std::vector<std::string> opened;
    SetBrowserLauncherForTest([&](std::string_view url) {
        opened.emplace_back(url);
        return BrowserResult::Started;
    });
    EXPECT_EQ(OpenUrlWithDesktop("https://example.com/a"), BrowserResult::Started);
    EXPECT_EQ(OpenUrlWithDesktop("javascript:alert(1)"), BrowserResult::Refused);
    EXPECT_EQ(OpenUrlWithDesktop("http://a b"), BrowserResult::Refused);
    // Refused addresses do not reach the launcher, so only the first of the three calls is
    // recorded.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/a"});
}

TEST_F(BrowserLauncherTest, TestLauncherResultIsPassedOn) {
    SetBrowserLauncherForTest([](std::string_view) { return BrowserResult::NotFound; });
    EXPECT_EQ(OpenUrlWithDesktop("http://example.com"), BrowserResult::NotFound);
}

// Puts PATH on one folder for the test's length.
class PathOverride {
  public:
    explicit PathOverride(const std::string& path) {
        const char* saved = getenv("PATH");
        hadPath_ = saved != nullptr;
        // Copied before setenv, which may invalidate the pointer from getenv. An unset PATH is
        // remembered apart from an empty one, so that it can be unset again.
        saved_ = hadPath_ ? saved : "";
        setenv("PATH", path.c_str(), 1);
    }
    ~PathOverride() {
        if (hadPath_) {
            setenv("PATH", saved_.c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }

  private:
    bool hadPath_ = false;
    std::string saved_;
};

TEST_F(BrowserLauncherTest, MissingOpenerIsNotFound) {
    testkit::TempInstall folder;
    // The folder holds no opener and is the whole of PATH, so the search finds nothing.
    PathOverride path(folder.PathText());
    EXPECT_EQ(OpenUrlWithDesktop("http://example.com"), BrowserResult::NotFound);
}

TEST_F(BrowserLauncherTest, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    testkit::TempInstall folder;
    const std::string record = folder.FileText("record");
    const std::string marker = folder.FileText("shell-ran");
    {
        std::ofstream opener(folder.FileText("xdg-open"));
        // This opener records its argument count and first argument, "1|" and the address when all
        // is well. Writing to a .tmp name and renaming it keeps the wait below from reading a
        // half-written record.
        opener << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record << ".tmp'\nmv '" << record
               << ".tmp' '" << record << "'\n";
    }
    std::filesystem::permissions(folder.FileText("xdg-open"), std::filesystem::perms::owner_all);
    // The folder comes first so that its xdg-open is found before an installed one; the system
    // folders are still needed for mv.
    PathOverride path(folder.PathText() + ":/usr/bin:/bin");

    // A shell that expanded this would run touch and create the marker. ${IFS} stands in for a
    // blank, which IsOpenableUrl would refuse.
    const std::string url = "http://example.com/$(touch${IFS}" + marker + ");x=`id`&y='1'";
    ASSERT_TRUE(IsOpenableUrl(url));
    ASSERT_EQ(OpenUrlWithDesktop(url), BrowserResult::Started);

    // The opener runs on its own; give it a generous while to leave its record.
    for (int attempt = 0; attempt < 1000 && !std::filesystem::exists(record); ++attempt) {
        SleepMs(10);
    }
    std::ifstream file(record);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

} // namespace
} // namespace platform
