/*
 * Reads the open message boxes out of the live gump list, so tests can check which texts are
 * showing. IsMessageBoxOpen needs the whole text to match.
 */
#pragma once

#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/waiting_gump.h"

#include <algorithm>
#include <string>
#include <vector>

// The texts of the message boxes open now, oldest first.
inline std::vector<std::string> OpenMessageBoxTexts() {
    std::vector<std::string> texts;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        // A closed box can still be in the list, so it is skipped here.
        if (auto* box = gump_cast<WaitingGump>(gump); box != nullptr && !box->IsClosed()) {
            texts.push_back(box->MessageText());
        }
    }
    std::reverse(texts.begin(), texts.end());
    return texts;
}

inline bool IsMessageBoxOpen(const std::string& text) {
    const std::vector<std::string> texts = OpenMessageBoxTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
