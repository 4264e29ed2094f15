/*
 * Feeds preference text to ParseMessengerSettings and checks the struct that comes back. Keys
 * count only inside the messenger section, and a key that is absent or unreadable leaves its field
 * at the default: empty host and mail domain, port 5300, account -1.
 */
#include "settings/messenger_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MessengerSettings, ReadsOnlyTheMessengerSection) {
    // AccountId stands before, inside and after the section, so 123 shows that neither the 9 nor
    // the 5 leaked in. Case in section and key names is ignored, and blanks around key and value
    // are dropped.
    const MessengerSettings read = ParseMessengerSettings("Host=elsewhere\r\nAccountId=9\r\n"
                                                          "[messenger]\r\n"
                                                          "  host = mail.example.test \r\n"
                                                          "PORT=6000\r\n"
                                                          "MailDomain=example.test\r\n"
                                                          "AccountId=123\r\n"
                                                          "[Next]\r\nAccountId=5\r\n");
    EXPECT_EQ(read.host, "mail.example.test");
    EXPECT_EQ(read.port, 6000);
    EXPECT_EQ(read.mailDomain, "example.test");
    EXPECT_EQ(read.accountId, 123);
}

TEST(MessengerSettings, DefaultsWithoutTheSection) {
    const MessengerSettings read = ParseMessengerSettings("Host=x\nPort=1\nAccountId=3\n");
    EXPECT_EQ(read.host, "");
    EXPECT_EQ(read.port, 5300);
    EXPECT_EQ(read.mailDomain, "");
    EXPECT_EQ(read.accountId, -1);
}

TEST(MessengerSettings, UnreadableValuesKeepTheirDefaults) {
    struct Case {
        const char* line;
        uint16_t port;
        int32_t accountId;
    };
    // The accepted ranges are 1 to 65535 for the port and 0 to 2147483647 for the account. One
    // past an end, or trailing letters as in 12ab, gives the default and not a clamped or partial
    // number.
    const Case cases[] = {
        {"Port=0", 5300, -1},      {"Port=65536", 5300, -1},
        {"Port=12ab", 5300, -1},   {"Port=-1", 5300, -1},
        {"Port=65535", 65535, -1}, {"AccountId=-4", 5300, -1},
        {"AccountId=", 5300, -1},  {"AccountId=2147483648", 5300, -1},
        {"AccountId=0", 5300, 0},  {"AccountId=2147483647", 5300, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const MessengerSettings read = ParseMessengerSettings(std::string("[Messenger]\n") + c.line + "\n");
        EXPECT_EQ(read.port, c.port);
        EXPECT_EQ(read.accountId, c.accountId);
    }
}

} // namespace
