#pragma once

#include <cstdint>

class Gump;
class Mobile;

// Game windows the macros and the menus open.
void OpenOwnPaperdoll();
void OpenMessengerInbox();
void OpenPartyGump();
void OpenPartyChat();
void RequestGuildWindow();
// The skills window opens when the server's skill list comes.
void SetSkillsWindowPendingOpen(int pending);
// The book type of a spellbook window (1 mage ... 6 ninjitsu), 0 for any other window.
int32_t SpellbookWindowType(const Gump* window);
// Makes the mobile the last target and marks it.
void ShowLastTarget(Mobile* mobile);
// The single arrow that points toward a world location: created once, then given the new target and
// visibility; show 0 hides it, 1 and 2 show it.
void OpenPointerGump(int32_t x, int32_t y, uint8_t show);
// A yes/no question linked at the front of the window list; yes calls onYes with the question window.
void OpenYesNoQuestion(const char* question, void (*onYes)(Gump* question));

namespace WeaponAbility {
int32_t CurrentPrimary();
int32_t CurrentSecondary();
void Select(int32_t ability);
} // namespace WeaponAbility

// An overhead text that belongs to no object, at the game area's centre.
void ShowBarkWithoutOwner(const char* text, uint16_t hue, uint16_t font);
