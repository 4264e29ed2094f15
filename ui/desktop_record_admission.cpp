/*
 * Counts the admitted records per tag and in total, and refuses those over either limit. Kinds
 * with a limit of 0 pass uncounted.
 */
#include "ui/desktop_record_admission.h"

size_t DesktopRecordAdmission::MostOfKind(DesktopRecordTag tag) {
    using Tag = DesktopRecordTag;
    switch (tag) {
    case Tag::ObjectHelp:
    case Tag::StaffChat:
    case Tag::ItemProps:
    case Tag::End:
    case Tag::Obsolete:
        return 0;
    case Tag::Container:
    case Tag::SizedContainer:
        return 32;
    case Tag::Spellbook:
        return 16;
    case Tag::OldSpellIcon:
    case Tag::SpellIcon:
        return 128;
    case Tag::SkillIcon:
        return 64;
    case Tag::AbilityIcon:
        return 2;
    default:
        return 1;
    }
}

bool DesktopRecordAdmission::Admit(DesktopRecordTag tag) {
    const size_t most = MostOfKind(tag);
    if (most == 0) {
        return true;
    }
    // Each tag has its own count, so Container and SizedContainer may reach 32 each. A refusal
    // leaves both counts as they were.
    size_t& admitted = admitted_[static_cast<size_t>(tag)];
    if (admitted >= most || windows_ >= MostWindowsInAll) {
        ++refused_;
        return false;
    }
    ++admitted;
    ++windows_;
    return true;
}
