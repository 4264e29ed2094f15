#pragma once

#include "chat/chat_services.h"
#include "chat/chat_settings.h"

#include <string>
#include <string_view>

// The journal's log: every journal line appended to a file of the player's data folder while
// "SaveJournal" is on. The name comes only from the player's own settings; only its last component
// is used, made safe, so the log never leaves the data folder.

void WriteJournalLog(std::string_view text);
void WriteJournalLogWide(std::u16string_view text);
// SetJournalLogFile names the file the log goes to from now on ("JournalSaveFile"); an open log
// is closed first. CloseJournalLog closes it at exit.
// The path the log is written to, empty when there is none.
std::string JournalLogPath();
