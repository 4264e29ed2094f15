/*
 * Keeps an object's list of overhead text windows, held weakly because the windows can close
 * without the object being told. Creating, valuing and deleting a window go through the
 * OverheadTextRequests hooks, while the list itself is kept here. Adding trims first, setting
 * clears first, and both leave texts with a nonzero value alone; only DestroyOverheadTexts takes
 * those too.
 */
#include "core/call_hook.h"
#include "world/overhead_text_requests.h"
#include "world/static_object.h"
#include "world/world_model.h"

#include <algorithm>

namespace {

void ForgetClosedTexts(std::vector<Weak<Gump>>& texts) {
    std::erase_if(texts, [](const Weak<Gump>& text) { return text.Get() == nullptr; });
}

} // namespace

size_t StaticObject::OverheadTextCount() const {
    return static_cast<size_t>(std::count_if(overheadTexts.begin(), overheadTexts.end(),
                                             [](const Weak<Gump>& text) { return bool(text); }));
}

Gump* StaticObject::OverheadText(size_t index) const {
    size_t seen = 0;
    for (const Weak<Gump>& text : overheadTexts) {
        // The index counts open windows only: seen advances just for those, so with the first of
        // three closed, index 0 gives the second.
        if (Gump* window = text.Get(); window != nullptr && seen++ == index) {
            return window;
        }
    }
    return nullptr;
}

void StaticObject::TrimOverheadTexts() {
    ForgetClosedTexts(overheadTexts);
    // Leaves at most two texts where it can, so the one added next is the third. With values 5, 0,
    // 0 the second goes, being the oldest with value 0.
    while (overheadTexts.size() >= 3) {
        const auto oldestRemovable =
            std::find_if(overheadTexts.begin(), overheadTexts.end(), [](const Weak<Gump>& text) {
                return CallHook(&OverheadTextRequests::overheadTextValue, text.Get()) == 0;
            });
        // With nothing but nonzero values left, the list may grow past three.
        if (oldestRemovable == overheadTexts.end()) {
            return;
        }
        Gump* text = oldestRemovable->Get();
        // The entry goes before its window, so code run by the deletion no longer finds it in the
        // list.
        overheadTexts.erase(oldestRemovable);
        CallHook(&OverheadTextRequests::deleteOverheadText, text);
        ForgetClosedTexts(overheadTexts);
    }
}

Gump* StaticObject::AddOverheadText(const char16_t* text, uint16_t textHue, uint16_t font, uint32_t value,
                                    bool keep, JournalLine journal) {
    TrimOverheadTexts();
    Weak<Gump> window =
        CallHook(&OverheadTextRequests::createOverheadText, this, text, textHue, font, value, keep, journal);
    if (window) {
        overheadTexts.push_back(window);
    }
    return window.Get();
}

void StaticObject::ClearOverheadTexts() {
    ForgetClosedTexts(overheadTexts);
    // Collected before the entries are erased, since the list is the only place here that knows
    // these windows.
    std::vector<Gump*> removable;
    for (const Weak<Gump>& text : overheadTexts) {
        if (CallHook(&OverheadTextRequests::overheadTextValue, text.Get()) == 0) {
            removable.push_back(text.Get());
        }
    }
    std::erase_if(overheadTexts, [](const Weak<Gump>& text) {
        return CallHook(&OverheadTextRequests::overheadTextValue, text.Get()) == 0;
    });
    for (Gump* text : removable) {
        CallHook(&OverheadTextRequests::deleteOverheadText, text);
    }
}

Gump* StaticObject::SetOverheadText(const char16_t* text, uint16_t textHue, uint16_t font, uint32_t value,
                                    JournalLine journal) {
    ClearOverheadTexts();
    return AddOverheadText(text, textHue, font, value, false, journal);
}

void StaticObject::DestroyOverheadTexts() {
    if (overheadTexts.empty()) {
        return;
    }
    // Moved out first, so the object's list is already empty while its windows are deleted under
    // the flag.
    std::vector<Weak<Gump>> texts = std::move(overheadTexts);
    overheadTexts.clear();
    WorldModel& model = TheWorldModel();
    model.DeletingOverheadTextsWithObject = true;
    for (const Weak<Gump>& text : texts) {
        if (Gump* window = text.Get()) {
            CallHook(&OverheadTextRequests::deleteOverheadText, window);
        }
    }
    model.DeletingOverheadTextsWithObject = false;
}
