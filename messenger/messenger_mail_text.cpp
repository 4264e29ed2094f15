/*
 * Builds the text of a mail and the names and addresses shown around it. ComposeMailText joins the
 * To, From and Subject lines with the body, passing header fields through CleanMailHeaderField and
 * falling back on OwnMessengerAddress. MessengerRecipientText and MessengerSenderText return their
 * text uncleaned, as cleaning is left to the composing step.
 */
#include "messenger/messenger_mail_text.h"

#include "messenger/messenger_services.h"
#include "messenger/messenger_state.h"
#include "net/account_session.h"

#include <string>

namespace {

// Each byte becomes one unit of the same value. The step through unsigned char matters where char
// is signed: byte 0xE9 would otherwise widen to 0xFFE9. The text must not be null.
std::u16string Widened(const char* text) {
    std::u16string wide;
    for (const char* c = text; *c != 0; ++c) {
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return wide;
}

} // namespace

std::u16string CleanMailHeaderField(std::u16string_view text) {
    std::u16string clean;
    for (const char16_t unit : text) {
        if (unit != u'\r' && unit != u'\n' && unit != u'"' && unit != u'<' && unit != u'>') {
            clean.push_back(unit);
        }
    }
    return clean;
}

std::u16string MessengerAddressLine(const MessengerAddress& entry) {
    return u"<" + CleanMailHeaderField(entry.address) + u"> \"" + CleanMailHeaderField(entry.name) + u"\" (" +
           CleanMailHeaderField(entry.description) + u")";
}

std::u16string MessengerRecipientText(const MessengerAddress& entry) {
    // A description opening with a unit of 5 or lower is a mark rather than text, so the name
    // stands alone.
    if (entry.description.empty() || entry.description.front() <= 5) {
        return entry.name;
    }
    return entry.name + u" (" + entry.description + u")";
}

std::u16string OwnMessengerAddress() {
    const std::string id = std::to_string(Messenger().MessengerId);
    return std::u16string(id.begin(), id.end()) + u"@" + MessengerMailDomain();
}

std::u16string MessengerSenderText(bool fromAccount) {
    if (fromAccount) {
        return Widened(TheAccountSession().AccountName);
    }
    const std::u16string shard = Widened(TheAccountSession().ShardName);
    return Widened(TheAccountSession().CharacterName) + u" of " + (shard.empty() ? u"Nowhere" : shard);
}

std::u16string ComposeMailText(const MailText& mail) {
    const std::u16string from = mail.fromAddress.empty() ? OwnMessengerAddress() : mail.fromAddress;
    return u"To: <" + CleanMailHeaderField(mail.toAddress) + u"> \"" + CleanMailHeaderField(mail.toName) +
           u"\" (" + CleanMailHeaderField(mail.toDescription) + u")\r\nFrom: <" + CleanMailHeaderField(from) +
           u"> \"" + CleanMailHeaderField(mail.fromName) + u"\"\r\nSubject: " +
           CleanMailHeaderField(mail.subject) + u"\r\n\r\n" + mail.body;
}
