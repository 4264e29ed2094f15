#pragma once

#include "chat/messenger_stores.h"

#include <string>
#include <string_view>

// What the messenger's windows need from the messaging connection and its settings.

// The one message list and address book of the program.
MessageStore& TheMessageStore();
AddressStore& TheAddressStore();

// Queues one composed line on the messaging connection; false without a connection or when the line
// does not fit its send buffer.
bool GmsQueueLine(std::u16string_view line);

// The messaging connection exists and has a socket.
bool GmsConnectionOpen();

// The mail domain of the player's messenger address.
std::u16string MessengerMailDomain();

// The host of the messaging service's web pages.
std::u16string MessengerWebHost();
