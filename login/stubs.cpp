// Services of the login screens whose own code is not written yet.
#include "core/stub_trace.h"
#include "core/wide_text.h"
#include "login/login_hooks_install.h"
#include "login/login_screens.h"
#include "login/login_services.h"

#include <string>

void QuitGame(Gump*) {
    RecordStubCall("QuitGame");
}
void LogOutToMainMenu() {
    RecordStubCall("LogOutToMainMenu");
}

LoginGump::LoginGump() {
    RecordStubCall("LoginGump");
}
void LoginGump::SetSlotName(const char* name, int32_t slot) {
    names_.emplace_back(name != nullptr ? name : "");
    RecordStubCall("LoginGump::SetSlotName " + names_.back() + " " + std::to_string(slot));
}
void LoginGump::RemoveSlotName(int32_t slot) {
    if (slot >= 0 && static_cast<size_t>(slot) < names_.size()) {
        names_.erase(names_.begin() + slot);
    }
    RecordStubCall("LoginGump::RemoveSlotName " + std::to_string(slot));
}
int32_t LoginGump::GetCharacterCount() const {
    return static_cast<int32_t>(names_.size());
}
void LoginGump::OnNewCharacter(Gump*) {
    RecordStubCall("LoginGump::OnNewCharacter");
}

ServerListGump::ServerListGump() {
    RecordStubCall("ServerListGump");
}
void ServerListGump::OnServerChosen(int32_t serverIndex) {
    RecordStubCall("ServerListGump::OnServerChosen " + std::to_string(serverIndex));
}

MainMenuGump::MainMenuGump() {
    RecordStubCall("MainMenuGump");
}

YesNoGump::YesNoGump(const char16_t* question, void (*)(Gump*)) {
    RecordStubCall("YesNoGump " + NarrowedText(question != nullptr ? question : u""));
}

void InstallLoginStubs() {}
