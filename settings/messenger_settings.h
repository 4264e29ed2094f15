#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Where the messaging service is and who the player is there: the "[Messenger]" section of "qx.cfg".
// An empty host or mail domain means the game server's host; an account id below 0 leaves the
// messenger off.
struct MessengerSettings {
    std::string host;
    uint16_t port = 5300;
    std::string mailDomain;
    int32_t accountId = -1;
};

// The section's keys ("Host", "Port", "MailDomain", "AccountId", in any case) from a settings text;
// keys outside the section, unreadable numbers and out-of-range values keep their defaults.
MessengerSettings ParseMessengerSettings(std::string_view bytes);

// The section of the main settings file; defaults when there is no file.
MessengerSettings ReadMessengerSettings();
