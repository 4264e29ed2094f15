#pragma once

#include "messenger/messenger_stores.h"

#include <string>
#include <string_view>

// A header field as it may stand in a mail header or an address line: CR, LF, double quotes and
// angle brackets are dropped, so that no field can end its line or its quoting early.
std::u16string CleanMailHeaderField(std::u16string_view text);

// "<address> "name" (description)" of an entry, its fields cleaned.
std::u16string MessengerAddressLine(const MessengerAddress& entry);

// The recipient as the compose windows show it: the name, and the description in parentheses when
// there is one that is not a system mark.
std::u16string MessengerRecipientText(const MessengerAddress& entry);

// The player's own messenger address: the account id, "@" and the mail domain.
std::u16string OwnMessengerAddress();

// Who a mail is from: the account name, or the character's name and its shard.
std::u16string MessengerSenderText(bool fromAccount);

struct MailText {
    std::u16string toAddress, toName, toDescription;
    std::u16string fromAddress; // empty: the player's own address
    std::u16string fromName;
    std::u16string subject;
    std::u16string body;
};

// The argument of the send-mail command: the To, From and Subject lines, a blank line and the body.
// Every header field is cleaned; the body goes as it stands.
std::u16string ComposeMailText(const MailText& mail);
