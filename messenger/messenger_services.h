#pragma once

#include "messenger/messenger_stores.h"

#include <cstdint>
#include <string>
#include <string_view>

class CGMSSock;
struct MessengerSettings;

// The program's one messaging connection and the stores its lists fill (main thread only).

MessageStore& TheMessageStore();
AddressStore& TheAddressStore();
// The connection, null before start-up makes it.
CGMSSock* TheGmsSock();
// The connection exists and its socket is connected.
bool IsMessengerConnected();

// Composes a command line of the kind with its argument and queues it on the connection. False when
// nothing was queued: no connection, a line longer than the composing buffer, or a full send queue.
// Composing a message list request marks the list as awaited.
bool GmsSendLine(int kind, std::u16string_view argument);
// The same for an 8-bit argument, widened byte by byte.
bool GmsSendAsciiLine(int kind, std::string_view argument);

// Queues one composed line on the connection; false without a connection or when the line does not
// fit the send queue.
bool GmsQueueLine(std::u16string_view line);
// The connection exists and has a socket.
bool GmsConnectionOpen();

// The mail domain of the player's own address ("<id>@domain"): the setting, else the service's host.
const std::u16string& MessengerMailDomain();
// The host of the service's web pages: the host setting, else the game server's address.
const std::u16string& MessengerWebHost();

// A new connection for these settings in place of the old one, with a fresh messenger state; it
// opens no socket while the account id is below 0. CreateMessagingConnection reads them from the
// settings file.
void StartMessenger(const MessengerSettings& settings);

void CreateMessagingConnection();
void DeleteMessagingConnection();
// At the end of a game session: the mail and the addresses it fetched go, and so does its link, for
// the next login to make one of its own.
void ForgetMessengerOfTheSession();
// Empty the message and address stores.
void ResetMessageStore();
void ResetAddressStore();

// One network turn of the connection, when there is one (the connection pump calls it).
void PumpMessenger();
// In the world and once connected: the messenger windows the saved layout left open open again.
void OpenWaitingMessengerWindows();

// Seconds of a clock that never jumps back; tests set their own (null restores the real one).
using MessengerClock = int64_t (*)();
void SetMessengerClock(MessengerClock clock);
