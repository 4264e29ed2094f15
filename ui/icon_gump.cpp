/*
 * Provides small draggable icons that act on a double click: one sends a skill command, one casts
 * a spell and one selects a weapon ability. The base class handles the mouse and counts presses,
 * with OnIdle dropping a first press that has grown too old, and calls Activate when the second
 * press is released. Each derived constructor sets its bounds, then creates and paints the picture
 * that drawing and hit testing use. Spell and ability icons change their look only when RefreshArt
 * is called again.
 */
#include "ui/icon_gump.h"

#include "core/call_hook.h"
#include "core/ticks.h"
#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "gfx/span_painters.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "platform/events.h"
#include "resources/gump_art.h"
#include "resources/skill_names.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/application_requests.h"
#include "ui/gump_art_drawing.h"
#include "ui/icon_sources.h"
#include "ui/mouse_capture.h"
#include "ui/toggle_control.h"

#include <string>

namespace {

constexpr uint8_t UseSkillCommand = 0x24;
constexpr uint16_t SkillNameColour = 0x7FFF;

// The art into the picture, hued with the hue number when it is not 0.
void PaintIcon(Image16& picture, int32_t art, int32_t hue) {
    // RefreshArt paints into the same picture again, and the keyed drawing below would leave
    // pixels of the earlier icon showing through.
    std::fill(picture.pixels.begin(), picture.pixels.end(), 0);
    Painter painter(picture.View());
    if (hue == 0) {
        DrawGumpArt(painter, Blit_CopyKeyed, art, 0, 0);
        return;
    }
    painter.SetHue(hue - 1);
    DrawGumpArt(painter, Blit_HueKeyed, art, 0, 0);
}

// Prefers the localised name and otherwise widens the plain one byte by byte. A skill number
// outside the table gives an empty name.
std::u16string SkillName(int32_t skill) {
    const SkillNameTable& table = SkillNames();
    if (skill < 0 || skill >= SkillNameTable::MaxSkills) {
        return {};
    }
    const auto& localised = table.localisedNames[static_cast<size_t>(skill)];
    if (localised[0] != 0) {
        return {localised.data()};
    }
    std::u16string name;
    for (char c : table.names[static_cast<size_t>(skill)]) {
        if (c == 0) {
            break;
        }
        // The step through unsigned char stops sign extension where char is signed: byte 0xE9
        // becomes 0x00E9, not 0xFFE9.
        name.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return name;
}

} // namespace

IconGump::IconGump(int32_t x, int32_t y) : Gump(x, y, nullptr, 1, 0, 0) {
    SetClosedByCloseAll(false);
}

void IconGump::Draw(Painter& painter) {
    DrawPictureCopy(*this, painter);
}

bool IconGump::HitTest(int32_t x, int32_t y) const {
    return HitTestPicture(*this, x, y);
}

void IconGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    pressed_ = true;
    pressX_ = x;
    pressY_ = y;
    // clickCount_ is 0 when idle, 1 after a first press and 2 after a second in time. The time is
    // kept from the first press only, so the second does not extend the limit.
    if (clickCount_ == 1) {
        clickCount_ = 2;
    } else {
        clickCount_ = 1;
        pressTime_ = CurrentTick();
    }
}

void IconGump::OnMouseDrag(int32_t x, int32_t y) {
    if (pressed_) {
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

void IconGump::OnLButtonUp(int32_t x, int32_t y) {
    pressed_ = false;
    ReleaseMouseCapture(this);
    // A press that outlasted the double-click time ends here without counting as a click.
    if (held_) {
        held_ = false;
        clickCount_ = 0;
    } else if (clickCount_ == 2) {
        clickCount_ = 0;
        Activate(x, y);
    }
}

void IconGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

// Forgets a lone first press once the double-click time has passed. With a limit of 500 ms, a
// press at tick 1000 still counts at 1500 and is dropped at 1501. A count of 2 is left alone, so
// the second press may be held for any time before its release activates the icon.
void IconGump::OnIdle() {
    if (clickCount_ != 1 ||
        ElapsedTicks(CurrentTick(), pressTime_) <= platform::TheDisplay().DoubleClickTimeMs()) {
        return;
    }
    clickCount_ = 0;
    if (platform::TheDisplay().IsKeyDown(platform::vk::LeftButton)) {
        held_ = true;
    }
}

SkillIconGump::SkillIconGump(int32_t x, int32_t y, int32_t skill) : IconGump(x, y), skill_(skill) {
    AddKind(GumpKind::SkillIconGump);
    SetTypeName("skillicon gump");
    int32_t artWidth = 0, artHeight = 0;
    GetGumpArtSize(SizeArt, &artWidth, &artHeight);
    SetBounds(x, y, artWidth * 2, artHeight);
    SetRowStride(artWidth * 2);
    Image16* picture = CreateLayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    DrawFrameOverSurface(FrameArt, *picture, false);
    const std::u16string name = SkillName(skill);
    Painter painter(picture->View());
    // Keeps a long skill name from running over the frame.
    painter.SetClip({2, 4, Width() - 4, Height() - 6});
    // The current font is shared state, so it is put back after the name is drawn.
    const int32_t previousFont = GetUnicodeFont();
    SetUnicodeFont(1);
    const uint16_t colour =
        picture->layout == PixelLayout::Rgb565 ? Convert555To565(SkillNameColour) : SkillNameColour;
    DrawUnicodeTextWrappedStyled(painter, Width() - 6, name.c_str(), 2, 4, colour, false);
    SetUnicodeFont(previousFont);
}

void SkillIconGump::Activate(int32_t, int32_t) {
    PacketWriter packet;
    // The text is the skill number followed by a fixed 0, as in "21 0" for skill 21.
    BuildCommandTextPacket(packet, UseSkillCommand, std::to_string(skill_) + " 0");
    SendPacket(packet);
    CallHook(&ApplicationRequests::recordLastSkillUsed, skill_);
}

SpellIconGump::SpellIconGump(int32_t x, int32_t y, int32_t spell)
    : IconGump(x, y), spell_(spell), art_(CallHookOr(-1, &IconSources::spellIconArt, spell)) {
    AddKind(GumpKind::SpellIconGump);
    SetTypeName("spellicon gump");
    int32_t width = 0, height = 0;
    GetGumpArtSize(art_, &width, &height);
    SetBounds(x, y, width, height);
    SetRowStride(width);
    if (const int32_t cliloc = CallHook(&IconSources::spellNameCliloc, spell); cliloc != 0) {
        SetTooltipId(cliloc);
    }
    CreateLayerPicture(0);
    RefreshArt();
}

void SpellIconGump::RefreshArt() {
    if (Image16* picture = LayerPicture(0)) {
        PaintIcon(*picture, art_, CallHook(&IconSources::spellIconFlag, spell_) ? FlaggedHue : 0);
    }
}

void SpellIconGump::Activate(int32_t, int32_t) {
    CallHook(&IconSources::castSpell, spell_);
}

AbilityIconGump::AbilityIconGump(int32_t x, int32_t y, int32_t which) : IconGump(x, y), which_(which) {
    AddKind(GumpKind::AbilityIconGump);
    SetTypeName("abilityicon gump");
    int32_t width = 0, height = 0;
    GetGumpArtSize(CallHookOr(-1, &IconSources::weaponAbilityIconArt, 1), &width, &height);
    // Rounds the width up to a multiple of 8: 44 becomes 48, and 48 stays. The size comes from the
    // icon of ability 1 and stays fixed when the icon later shows another ability.
    width = (width + 7) & ~7;
    SetBounds(x, y, width, height);
    SetRowStride(width);
    CreateLayerPicture(0);
    RefreshArt();
}

void AbilityIconGump::RefreshArt() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // The ability is asked for on each refresh, since the icon stands for the primary or the other
    // slot and not for one fixed ability.
    const int32_t ability = CallHook(&IconSources::currentWeaponAbility, IsPrimary());
    const int32_t cliloc = CallHook(&IconSources::weaponAbilityNameCliloc, ability);
    // Resetting to NoTooltipId stops the former ability's name from lingering.
    SetTooltipId(cliloc != 0 ? cliloc : NoTooltipId);
    PaintIcon(*picture, CallHookOr(-1, &IconSources::weaponAbilityIconArt, ability),
              ability != 0 && ability == CallHook(&IconSources::selectedWeaponAbility) ? ChosenHue : 0);
}

void AbilityIconGump::Activate(int32_t, int32_t) {
    // Asks again at the click, so it selects the slot's present ability even if the picture has
    // not been refreshed.
    CallHook(&IconSources::selectWeaponAbility, CallHook(&IconSources::currentWeaponAbility, IsPrimary()));
}
