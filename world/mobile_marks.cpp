/*
 * Finds and removes entries of the mobile marks in the world model, keeping the entry and the
 * mobile's back pointer in step.
 */
#include "world/mobile_marks.h"

#include "core/call_hook.h"
#include "world/mobile.h"
#include "world/object_view_requests.h"
#include "world/world_model.h"
#include "world/world_startup.h"
#include "world/world_update_services.h"

#include <algorithm>

MobileMark* FindMobileMark(const Mobile* mobile) {
    for (MobileMark& mark : TheWorldModel().mobileMarks) {
        if (mark.mobile == mobile) {
            return &mark;
        }
    }
    return nullptr;
}

void UnmarkMobile(MobileMark* mark) {
    if (mark == nullptr) {
        return;
    }
    if (Mobile* mobile = mark->mobile) {
        mobile->mark = nullptr;
        CallHook(&ObjectViewRequests::invalidateWorldObject, mobile);
    }
    std::list<MobileMark>& marks = TheWorldModel().mobileMarks;
    // The entry is looked up by address, so a mark that is not held in the list is not erased.
    const auto entry =
        std::find_if(marks.begin(), marks.end(), [mark](const MobileMark& held) { return &held == mark; });
    if (entry != marks.end()) {
        marks.erase(entry);
    }
}

void DropMobileMark(Mobile* mobile) {
    UnmarkMobile(FindMobileMark(mobile));
}

void ClearMobileMarks() {
    std::list<MobileMark>& marks = TheWorldModel().mobileMarks;
    // Each pass erases the front entry, which is what ends the loop.
    while (!marks.empty()) {
        UnmarkMobile(&marks.front());
    }
}

void ResetMobileMarks() {
    std::list<MobileMark>& marks = TheWorldModel().mobileMarks;
    // Only the back pointers are cleared; unlike UnmarkMobile, this asks for no redraw.
    for (MobileMark& mark : marks) {
        if (mark.mobile != nullptr) {
            mark.mobile->mark = nullptr;
        }
    }
    marks.clear();
}
