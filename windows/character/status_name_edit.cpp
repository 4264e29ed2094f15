/*
 * Lets the player retype a mobile's name on its status bar: an entry filled with the current name
 * is linked over it, and Enter checks the text and either reports it as refused or sends it to the
 * server as a rename request.
 */
#include "windows/character/status_gump.h"

#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "world/character_name_rules.h"

#include <algorithm>

namespace {

constexpr int32_t EntryX = 13, EntryY = 12;
constexpr int32_t EntryMargin = 32, EntryHeight = 16;
constexpr int32_t MaxNameCharacters = 29;
constexpr int32_t EntryFont = 1;
constexpr int32_t EntryHue = 902;
constexpr size_t RenameRequestLength = 35;
constexpr const char* RefusedNameMessage = "Unacceptable name.";

} // namespace

void StatusGump::BeginNameEdit() {
    if (renaming_) {
        return;
    }
    renaming_ = true;
    // The entry is 32 pixels narrower than the bar, so a bar of 109 gives 77; the lower bound of 1
    // keeps the width positive for a narrow bar.
    auto* entry =
        new InputControl(EntryX, EntryY, std::max(barWidth_ - EntryMargin, 1), EntryHeight, EntryMode::Text,
                         MaxNameCharacters, EntryFont, EntryHue, true, false, false);
    entry->SetText(StatusRecordName(info_));
    entry->Link(this);
    nameEntry_ = Weak<Gump>(entry);
    // The entry shows the name from now on.
    info_.name.fill('\0');
}

void StatusGump::OnEnter() {
    const auto* entry = gump_cast<InputControl>(nameEntry_.Get());
    if (entry == nullptr) {
        return;
    }
    const std::string name = entry->GetText();
    // A refused name sends nothing and leaves the entry in place for another try.
    if (IsCharacterNameInvalid(name.c_str())) {
        OpenWaitingGump(RefusedNameMessage);
        return;
    }
    PacketWriter packet(RenameRequestLength);
    BuildRenamePacket(packet, serial_, name);
    SendPacket(packet);
    ClearKeyboardFocus();
}
