/*
 * Keeps the list of known languages and the user's choice among them, both in one context object.
 * ReadLanguageCodesFrom walks an IFF image and puts each accepted CODE chunk at the head of the
 * list, so the built-in default stays at the back. SetUserLanguageCode only stores a code;
 * ChooseUserLanguage must follow to turn it into an index into the list. The getters then work
 * from the stored code or that index, and fall back to "enu" or the default language.
 */
#include "resources/language.h"

#include "core/ascii_case.h"
#include "core/hook_tables.h"
#include "core/report.h"
#include "platform/locale.h"
#include "resources/data_file.h"
#include "resources/iff_reader.h"

#include <cctype>
#include <cstring>

namespace {

// The text buffer is one byte larger than this, leaving room for a terminator after a string that
// fills the chunk.
constexpr size_t MaxCodeChunk = 1024;
constexpr int32_t UnknownLanguageId = '?';

struct LanguageState {
    std::vector<LanguageInfo> languages;
    std::string userCode;
    int32_t userIndex = -1;
};

LanguageInfo MakeDefaultLanguage() {
    LanguageInfo info;
    std::memcpy(info.code, "enu", 4);
    info.id = 101;
    info.name = "English";
    info.country = "United States";
    return info;
}

struct LanguageHome {
    // The list starts with the default language and is never empty, which DefaultLanguage relies
    // on when it takes the last element.
    LanguageState state{{MakeDefaultLanguage()}, {}, -1};
};

LanguageState& State() {
    return ContextObject<LanguageHome>().state;
}

// Gives the first match, ignoring case. As new languages go in at the head, the one added last
// wins when a code is listed twice.
int32_t FindLanguage(std::string_view code) {
    const auto& languages = State().languages;
    for (size_t i = 0; i < languages.size(); ++i) {
        if (EqualsNoCase(languages[i].code, code)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void AddCodeChunk(IffReader& reader) {
    char text[MaxCodeChunk + 1];
    LanguageInfo info;
    reader.ReadString(text, sizeof text);
    // At most three characters are copied into the zeroed four-byte code, so it stays terminated.
    for (size_t i = 0; i < 3 && text[i] != 0; ++i) {
        info.code[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    }
    const int32_t id = reader.ReadInt32(false);
    // A '?' stands for no id and becomes 0; other values keep their low byte, so 257 would become
    // 1.
    info.id = id == UnknownLanguageId ? 0 : static_cast<uint8_t>(id);
    reader.ReadString(text, sizeof text);
    info.name = text;
    reader.ReadString(text, sizeof text);
    info.country = text;
    auto& languages = State().languages;
    languages.insert(languages.begin(), std::move(info));
    // The user language is kept by index; a new head moves it one down.
    if (State().userIndex >= 0) {
        ++State().userIndex;
    }
}

} // namespace

const std::vector<LanguageInfo>& Languages() {
    return State().languages;
}

const LanguageInfo& DefaultLanguage() {
    return State().languages.back();
}

void ReadLanguageCodesFrom(std::span<const uint8_t> bytes) {
    IffReader reader(bytes);
    if (!reader.EnterForm(IffTag("DATA")) || !reader.EnterForm(IffTag("LANG")) ||
        !reader.EnterForm(IffTag("WIN3"))) {
        return;
    }
    while (!reader.AtEnd() && reader.PeekTag() != 0) {
        // Nested forms are entered and left at once; no CODE chunk inside one is added.
        if (reader.IsForm(0)) {
            reader.EnterForm(0);
            reader.ExitForm(0);
            continue;
        }
        const uint32_t tag = reader.PeekTag();
        if (!reader.EnterChunk(tag)) {
            return;
        }
        // A larger CODE chunk is skipped whole, and the walk goes on with the next one.
        if (tag == IffTag("CODE") && reader.LastChunkSize() <= MaxCodeChunk) {
            AddCodeChunk(reader);
        }
        reader.ExitChunk(tag, false);
    }
}

void ReadLanguageCodes() {
    std::vector<uint8_t> bytes;
    if (DataFile::ReadWhole("language/langcode.iff", bytes, DataFileLimits::Strings) > 0 ||
        DataFile::ReadWhole("langcode.iff", bytes, DataFileLimits::Strings) > 0) {
        ReadLanguageCodesFrom(bytes);
    }
}

void SetUserLanguageCode(const char* code) {
    // The length is bounded at three, so a longer code is cut: "english" becomes "eng". The user
    // index is not touched here.
    State().userCode = code == nullptr ? std::string() : std::string(code, strnlen(code, 3));
}

void ChooseUserLanguage() {
    LanguageState& state = State();
    if (state.userCode.empty()) {
        state.userCode = platform::UserLanguageCode().substr(0, 3);
    }
    if (state.userCode.empty()) {
        state.userCode = DefaultLanguage().code;
    }
    state.userIndex = FindLanguage(state.userCode);
    // An unlisted code is replaced, not kept. The search for "enu" succeeds because the default
    // language is still in the list, so an index is set on return.
    if (state.userIndex < 0) {
        state.userCode = "enu";
        state.userIndex = FindLanguage(state.userCode);
    }
}

void ResetLanguages() {
    State() = LanguageState{{MakeDefaultLanguage()}, {}, -1};
}

const LanguageInfo* GetUserLanguage() {
    const LanguageState& state = State();
    return state.userIndex >= 0 ? &state.languages[static_cast<size_t>(state.userIndex)] : nullptr;
}

const char* GetLanguageCode() {
    const LanguageState& state = State();
    return state.userCode.empty() ? "enu" : state.userCode.c_str();
}

const char* GetLanguageName() {
    // Searches by code and not by the user index, so it also gives a name before a language is
    // chosen.
    const int32_t index = FindLanguage(GetLanguageCode());
    if (index >= 0) {
        return State().languages[static_cast<size_t>(index)].name.c_str();
    }
    return DefaultLanguage().name.c_str();
}

int32_t GetLanguageId(const char* code) {
    if (code == nullptr) {
        const LanguageInfo* user = GetUserLanguage();
        return user != nullptr ? user->id : 0;
    }
    const int32_t index = FindLanguage(code);
    return index >= 0 ? State().languages[static_cast<size_t>(index)].id : DefaultLanguage().id;
}
