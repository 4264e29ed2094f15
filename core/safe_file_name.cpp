/*
 * Splits a name at path-breaking characters and rejoins the non-empty pieces with underscores,
 * either as a new string or in place.
 */
#include "core/safe_file_name.h"

#include <algorithm>
#include <cstring>

namespace {

bool BreaksFileName(char c) {
    return std::string_view("\\/:*?\"<>|.").find(c) != std::string_view::npos;
}

} // namespace

std::string SafeFileName(std::string_view name) {
    name = name.substr(0, std::min(name.find('\0'), SafeFileNameLength));
    std::string safe;
    std::string piece;
    bool broken = false;
    for (const char c : name) {
        if (!BreaksFileName(c)) {
            piece.push_back(c);
            continue;
        }
        broken = true;
        // Neighbouring breakers leave no empty piece: "a..b" becomes "a_b_".
        if (!piece.empty()) {
            safe += piece + '_';
            piece.clear();
        }
    }
    if (!broken) {
        safe = piece;
    } else if (!piece.empty()) {
        safe += piece + '_';
    }
    if (!safe.empty() && safe.back() == ' ') {
        safe.back() = '_';
    }
    // The closing "_" can make the result one longer than the input, so 29 characters may have
    // grown to 30.
    safe.resize(std::min(safe.size(), SafeFileNameLength));
    return safe;
}

void MakeSafeFileName(char* name) {
    if (name == nullptr) {
        return;
    }
    const std::string safe = SafeFileName(std::string_view(name, strnlen(name, SafeFileNameLength)));
    std::memcpy(name, safe.c_str(), safe.size() + 1);
}
