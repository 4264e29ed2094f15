/*
 * Keeps the joined participants as bare pointers in one list held by the context object, in
 * joining order. The same object is recognised by its address, so joining again leaves its place
 * unchanged.
 */
#include "ui/desktop_participant.h"

#include "core/hook_tables.h"

#include <algorithm>

namespace {

struct DesktopParticipantList {
    std::vector<const DesktopParticipant*> participants;
};

} // namespace

void JoinDesktop(const DesktopParticipant& participant) {
    std::vector<const DesktopParticipant*>& participants =
        ContextObject<DesktopParticipantList>().participants;
    if (std::ranges::find(participants, &participant) == participants.end()) {
        participants.push_back(&participant);
    }
}

const std::vector<const DesktopParticipant*>& DesktopParticipants() {
    return ContextObject<DesktopParticipantList>().participants;
}
