/*
 * Appends journal lines to a file in the player's private data folder while the saving option is
 * on and a file name is set. The file is opened by the first line that needs it and stays open
 * until CloseJournalLog or a new name closes it. The Unicode option, read for each line, picks
 * between single bytes and UTF-16.
 */
#include "chat/journal_log.h"
#include "settings/option_values.h"

#include "core/hook_tables.h"
#include "platform/files.h"
#include "platform/outside_file.h"
#include "settings/options.h"
#include "settings/settings_paths.h"

#include <cstdio>

namespace {

struct JournalLog {
    std::string fileName;
    std::FILE* file = nullptr;

    // The stream is closed first, since the assignment overwrites the only pointer to it.
    void Reset() {
        if (file != nullptr) {
            std::fclose(file);
        }
        *this = JournalLog{};
    }
};

JournalLog& TheLog() {
    return ContextObject<JournalLog>();
}

// Only the last component of the setting names the file: the log stays in the data folder whatever
// folder the setting names.
std::string LogFileName(std::string_view setting) {
    const size_t slash = setting.find_last_of("/\\");
    const std::string_view last = slash == std::string_view::npos ? setting : setting.substr(slash + 1);
    // A setting of "logs/my.txt" leaves "my.txt". A name that is refused becomes empty, which
    // turns the log off.
    return MakeSafePathComponent(last).value_or(std::string());
}

std::FILE* OpenLog() {
    JournalLog& log = TheLog();
    // A failed open leaves this null, so the next line tries again.
    if (log.file != nullptr) {
        return log.file;
    }
    const std::string path = JournalLogPath();
    if (path.empty()) {
        return nullptr;
    }
    platform::FileRules rules;
    rules.access = platform::FileAccess::Append;
    rules.followLinks = false;
    rules.sizeLimit = UINT64_MAX;
    platform::OutsideFile opened = platform::OutsideFile::Open(path, rules);
    if (opened.IsOpen()) {
        // The log takes over the stream here and has to close it with fclose.
        log.file = opened.ReleaseToStream("ab");
    }
    return log.file;
}

bool LogIsOn() {
    return TheOptionValues().saveJournal && !TheLog().fileName.empty();
}

// Other players' speech must not forge further log lines or reach a terminal as escapes.
bool IsControl(char16_t unit) {
    // Carriage return and line feed fall under this, so the only line ends in the file are those
    // WriteLine adds itself.
    return unit < 0x20 || unit == 0x7F;
}

void WriteLine(std::u16string_view text, bool narrowOnly) {
    std::FILE* file = OpenLog();
    if (file == nullptr) {
        return;
    }
    std::string bytes;
    if (!TheOptionValues().journalSaveUnicode) {
        for (const char16_t unit : text) {
            // In a narrow log a wide text keeps only its ASCII characters, and the rest vanish
            // without a substitute. An 8-bit text also keeps 0x80 to 0xFF, each as its one byte.
            if (unit < 0x80 && !IsControl(unit)) {
                bytes.push_back(static_cast<char>(unit));
            } else if (narrowOnly && unit < 0x100 && !IsControl(unit)) {
                bytes.push_back(static_cast<char>(unit));
            }
        }
        bytes += "\r\n";
    } else {
        for (const char16_t unit : text) {
            if (!IsControl(unit)) {
                // Low byte first: 0x0416 is written as 16 04.
                bytes.push_back(static_cast<char>(unit & 0xFF));
                bytes.push_back(static_cast<char>(unit >> 8));
            }
        }
        // The line end of the files this log continues: line feed, then carriage return.
        bytes.append("\x0A\x00\x0D\x00", 4);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Flushed after every line, so what was said is handed to the system even if the game ends
    // abruptly.
    std::fflush(file);
}

} // namespace

std::string JournalLogPath() {
    const std::string& name = TheLog().fileName;
    if (name.empty()) {
        return {};
    }
    const std::string folder = platform::PrivateDataFolder();
    return folder.empty() ? std::string() : folder + "/" + name;
}

void WriteJournalLog(std::string_view text) {
    if (!LogIsOn()) {
        return;
    }
    std::u16string wide;
    for (const char c : text) {
        wide.push_back(static_cast<unsigned char>(c));
    }
    WriteLine(wide, true);
}

void WriteJournalLogWide(std::u16string_view text) {
    if (LogIsOn()) {
        WriteLine(text, false);
    }
}

void SetJournalLogFile(const char* fileName) {
    // OpenLog returns an open stream without looking at the name, so without this close the lines
    // would keep going to the old file.
    CloseJournalLog();
    TheLog().fileName = LogFileName(fileName != nullptr ? fileName : "");
}

void CloseJournalLog() {
    // A second call does nothing. The name stays, so a later line opens the file again.
    if (TheLog().file != nullptr) {
        std::fclose(TheLog().file);
        TheLog().file = nullptr;
    }
}
