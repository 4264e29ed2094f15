/*
 * Runs the page of character creation where a profession is picked or put together by hand. The
 * ProfessionGump constructor builds sliders, skill fields and chooser hidden, loads and links the
 * profession list, and lets ShowLevel add one ProfessionButton per entry. A released button goes
 * to OnProfessionButton, which opens a category, takes over a profession's values or switches to
 * the custom controls; changes in those controls come back through OnNotify. CommitToCreationData
 * copies the page's state into the shared CharacterCreationData, and OnNext and OnBack lead to the
 * neighbouring screens.
 */
#include "core/ascii_case.h"
#include "core/hook_tables.h"

#include "core/message_box.h"
#include "login/character_creation.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "login/profession_file.h"
#include "resources/account_features.h"
#include "resources/ascii_font.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "resources/named_string_tables.h"
#include "resources/skill_names.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "settings/preferences.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/mouse_capture.h"

#include <algorithm>
#include <cstdio>
#include <string>

CharacterCreationData& TheCharacterCreationData() {
    return ContextObject<CharacterCreationData>();
}

namespace {

constexpr int32_t PageWidth = 640;
constexpr int32_t PageHeight = 480;
// Gives OnLButtonDown the size of the clickable area that leads one level up.
constexpr int32_t UpArt = 5545;
constexpr int32_t UpArtX = 231, UpArtY = 51;
// Field i reports NotifyFirstField + i, so 7, 8 and 9 belong to the three fields and the chooser's
// number has to stay outside that range.
constexpr int32_t NotifyUp = 0, NotifyFirstField = 7, NotifyChooser = 10, NotifyStats = 11, NotifySkills = 12;
constexpr int32_t LabelHue = 1;
constexpr int32_t ButtonWidth = 195, ButtonHeight = 60;
// A profession's name, in dark ink on the button's light frame.
constexpr int32_t NameX = 17, NameY = 20, NameWrapWidth = 145;
// A 555 colour; ProfessionButton::Redraw converts it when the picture is Rgb565.
constexpr uint16_t NameInk = 0x0C63;

// Character-list flag bits that open the later skill sets.
constexpr uint32_t FirstExpansionFlag = 1u << 5;
constexpr uint32_t SecondExpansionFlag = 1u << 7;
// These bits are tested in the account's features, the two flags above in the character-list
// flags; an expansion counts as open only when both sources agree.
constexpr uint32_t FirstExpansionFeature = 0x10;
constexpr uint32_t SecondExpansionFeature = 0x40;

// Characters from 128 up are left out, not replaced, so "Café" becomes "Caf". A null string gives
// an empty result.
std::string AsciiOf(const WideString& text) {
    std::string ascii;
    if (const char16_t* units = text.c_str()) {
        for (; *units != 0; ++units) {
            if (*units < 128) {
                ascii.push_back(static_cast<char>(*units));
            }
        }
    }
    return ascii;
}

std::string Localised(int32_t id) {
    WideString text;
    GetCliloc(text, id, 1);
    return AsciiOf(text);
}

// Edit-server mode stands in for the character-list flag only. The two functions below still ask
// for the account feature as well.
bool FlagOrEditServer(uint32_t flag) {
    return (AccountFeatures::CharacterListFlags() & flag) != 0 || ThePreferenceState().InEditServerMode();
}

bool FirstExpansionOpen() {
    return AccountFeatures::HasBits(FirstExpansionFeature) && FlagOrEditServer(FirstExpansionFlag);
}

bool SecondExpansionOpen() {
    return AccountFeatures::HasBits(SecondExpansionFeature) && FlagOrEditServer(SecondExpansionFlag);
}

// Returns a pointer into the skill table, not a copy. An index out of range gives an empty name,
// so the table is not read past its end.
const char* SkillName(int32_t skill) {
    const SkillNameTable& table = SkillNames();
    if (skill < 0 || skill >= SkillNameTable::MaxSkills) {
        return "";
    }
    return table.names[static_cast<size_t>(skill)].data();
}

// The arrows tell what they do as the appearance page's do: their art is shared with windows where
// it means other things, so its own tooltip would not fit them.
constexpr int32_t BackTooltip = 100044, NextTooltip = 100045;

// The order is up, down, hover, which is not the order of the art numbers: the Next button passes
// 5540, 5542, 5541.
Button* AddArtButton(Gump* parent, int32_t x, int32_t y, int32_t up, int32_t down, int32_t hover,
                     ButtonCallback action, int32_t tooltip) {
    auto* button = new Button(x, y, ButtonType::Push, 0, action, up, down, 0);
    button->SetHoverArt(hover);
    button->SetTooltipId(tooltip);
    button->Link(parent);
    return button;
}

// A read-only field that opens the skill chooser when released.
class ProfessionSkillField : public MaskedInputControl {
  public:
    ProfessionSkillField(int32_t x, int32_t y, NotifyTarget* target, int32_t notifyId)
        : MaskedInputControl(x, y, 175, 25, EntryMode::Text, 30, 1, 902, false, false, false),
          target_(target), notifyId_(notifyId) {
        // The player cannot type here; the text changes only when the page sets it after a choice
        // in the chooser.
        SetReadOnly(true);
        SetTextHues(696, 35);
        SetText("Click here");
    }

    // Left empty so that a press does not start the base control's own handling; the field acts on
    // release.
    void OnLButtonDown(int32_t, int32_t) override {}
    void OnLButtonUp(int32_t, int32_t) override {
        // The capture is given up before the page is told, because OnNotify brings up the chooser,
        // which then has to get the mouse.
        SetMouseCapture(nullptr);
        target_->OnNotify(notifyId_);
    }

  private:
    // Not owned. It is the page that created the field, and it must outlive the field's events.
    NotifyTarget* target_;
    int32_t notifyId_;
};

} // namespace

// Decides by name, not by index, comparing case-blind with the names of the skill table. A skill
// that matches none of the cases is offered.
bool IsSkillOfferedAtCreation(int32_t skill) {
    const char* name = SkillName(skill);
    const auto is = [name](const char* word) { return EqualsNoCase(name, word); };
    if (is("stealth") || is("remove trap")) {
        return false;
    }
    if (is("necromancy") || is("chivalry")) {
        return FirstExpansionOpen();
    }
    // Focus needs only the character-list flag or edit-server mode, not the account feature that
    // necromancy and chivalry also ask for.
    if (is("focus")) {
        return FlagOrEditServer(FirstExpansionFlag);
    }
    if (is("bushido") || is("ninjitsu")) {
        return SecondExpansionOpen();
    }
    return true;
}

// A null entry stands for the custom profession. The layer picture has to be created before
// Redraw, which does nothing without one.
ProfessionButton::ProfessionButton(ProfessionEntry* entry, ProfessionGump* page)
    : Gump(0, 0, nullptr, 1, ButtonWidth, ButtonHeight), entry_(entry), page_(page) {
    SetTypeName("profession button");
    SetRowStride(ButtonWidth);
    CreateLayerPicture(0);
    Redraw();
}

void ProfessionButton::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    DrawNinePieceFrame(10, 13, 175, 34, 3000, *picture, true);
    Painter painter(picture->View());
    // An entry's pressed art is the one after its gumpBase; the custom button's two pictures lie
    // two apart, 5504 and 5506.
    const int32_t art = entry_ != nullptr ? entry_->gumpBase + (pressed_ ? 1 : 0) : (pressed_ ? 5506 : 5504);
    DrawGumpArt(painter, Blit_CopyKeyed, art, 130, 0);
    WideString name;
    if (entry_ != nullptr) {
        // Without the string table, or with an empty one, the name stays empty and the custom
        // button shows only its art.
        name = GetProfessionNameText(entry_->professionId);
    } else if (const std::vector<WideString>* table = GetStringTable("professn"); table && !table->empty()) {
        name = (*table)[0];
    }
    const uint16_t ink = picture->layout == PixelLayout::Rgb565 ? Convert555To565(NameInk) : NameInk;
    // The text style is shared state, so the push needs its pop on every way out; there is no
    // return between the two.
    PushTextStyle(TextStyleSmall | TextStyleBold);
    DrawUnicodeTextWrappedStyled(painter, NameWrapWidth, name.c_str() != nullptr ? name.c_str() : u"", NameX,
                                 NameY, ink, true);
    PopTextStyle();
}

WideString ProfessionButton::GetTooltipText(int32_t, int32_t) {
    if (!TheLoginWindows().professionPage) {
        return WideString(u"");
    }
    // For the custom button the id 0 selects a fixed description instead of a list entry.
    return GetProfessionDescriptionText(entry_ != nullptr ? entry_->professionId : 0);
}

// The whole rectangle takes the mouse, including the parts of the picture where nothing is drawn.
bool ProfessionButton::HitTest(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

void ProfessionButton::OnLButtonDown(int32_t, int32_t) {
    pressed_ = true;
    Redraw();
}

// The button is drawn released before the page is told: if the page refuses the choice with a
// message box, the button stays on screen and must not look pressed.
void ProfessionButton::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    SetMouseCapture(nullptr);
    Redraw();
    // The page closes this button; Close keeps its memory until the event has run out.
    page_->OnProfessionButton(this);
}

// The order matters: ShowLevel at the end uses the sliders, fields and chooser without a null test
// and reads the linked profession list, so all of these must be ready by then.
ProfessionGump::ProfessionGump() : Gump(0, 0, nullptr, 1, PageWidth, PageHeight) {
    AddKind(GumpKind::LoginScreen);
    SetTypeName("profession gump");
    SetClosedByCloseAll(false);
    SetRowStride(PageWidth);
    CreateLayerPicture(0);
    AddLoginScreenButtons(this);
    auto* caption = new InputControl(155, 124, 400, 30, EntryMode::Text, 64, 2, 847, false, false, false);
    caption->SetReadOnly(true);
    caption->SetText(Localised(3000326));
    caption->Link(this);

    statsGroup_ = std::make_unique<SliderGroup>(80, 80, NotifyStats, this);
    skillsGroup_ = std::make_unique<SliderGroup>(100, 100, NotifySkills, this);
    // The start values add up to the figures given to the groups: 60 + 10 + 10 = 80 for the stats,
    // 50 + 50 + 0 = 100 for the skills.
    constexpr int32_t StatStart[3] = {60, 10, 10};
    constexpr int32_t SkillStart[3] = {50, 50, 0};
    for (int32_t i = 0; i < 3; ++i) {
        // Rows are 80 pixels apart, so the stat sliders sit at y 191, 271 and 351. They are
        // numbered 1 to 3 and the skill sliders 4 to 6.
        auto* stat = new SliderGump(160, 191 + 80 * i, i + 1, 10, 60);
        stat->SetValue(StatStart[i]);
        stat->SetVisible(false);
        stat->Link(this);
        statsGroup_->Add(stat);
        statSliders_[static_cast<size_t>(i)] = stat;

        auto* field = new ProfessionSkillField(340, 171 + 80 * i, this, NotifyFirstField + i);
        field->SetVisible(false);
        field->Link(this);
        skillFields_[static_cast<size_t>(i)] = field;

        auto* skill = new SliderGump(340, 201 + 80 * i, i + 4, 0, 50);
        skill->SetValue(SkillStart[i]);
        skill->SetVisible(false);
        skill->Link(this);
        skillsGroup_->Add(skill);
        skillSliders_[static_cast<size_t>(i)] = skill;
    }
    chooser_ = new SkillChoiceGump(320, 168, 200, 215, this, NotifyChooser, 9);
    const SkillNameTable& skills = SkillNames();
    for (int32_t k = 0; k < skills.count && k < SkillNameTable::MaxSkills; ++k) {
        const int32_t skill = skills.alphabetical[static_cast<size_t>(k)];
        if (IsSkillOfferedAtCreation(skill)) {
            // Entries go in by alphabetical order but carry the skill index as their value, which
            // OnNotify reads back. What is offered is settled here, once per page.
            chooser_->AddEntry(skill, SkillName(skill));
        }
    }
    chooser_->SetVisible(false);
    chooser_->Link(this);
    AddArtButton(this, 610, 445, 5540, 5542, 5541, OnNext, NextTooltip);
    AddArtButton(this, 586, 445, 5537, 5539, 5538, OnBack, BackTooltip);

    // Does nothing when an earlier page already filled the list.
    LoadProfessionFile();
    LinkProfessionParents(ProfessionList());
    // Showing the first level draws the page.
    ShowLevel(nullptr);
    // Three equal zeros make OnNext refuse until a profession or skills are chosen.
    chosen_ = {};
    CharacterCreationData& data = TheCharacterCreationData();
    data.skill1 = data.skill2 = data.skill3 = 0;
}

ProfessionGump::~ProfessionGump() = default;

void ProfessionGump::OnClosing() {
    // A newer page may already be stored in the handle when this one closes; the test keeps its
    // entry from being cleared.
    if (TheLoginWindows().professionPage.Get() == this) {
        TheLoginWindows().professionPage.Reset();
    }
}

// The skill fields are not included, because a ready-made profession shows the sliders without
// them.
void ProfessionGump::ShowSliders(bool shown) {
    for (SliderGump* slider : statSliders_) {
        slider->SetVisible(shown);
    }
    for (SliderGump* slider : skillSliders_) {
        slider->SetVisible(shown);
    }
}

// The list is emptied along with the closing, so no pointer to a closed button is left in it.
void ProfessionGump::DeleteButtons() {
    for (ProfessionButton* button : buttons_) {
        button->Close();
    }
    buttons_.clear();
}

void ProfessionGump::AddProfessionButton(ProfessionEntry* entry) {
    // The count before adding is the new button's place in a grid of two columns, filled row by
    // row. For k = 3 that is x 330 and y 155 + 1 * 70 = 225.
    const auto k = static_cast<int32_t>(buttons_.size());
    auto* button = new ProfessionButton(entry, this);
    button->SetBounds(k % 2 == 0 ? 135 : 330, 155 + (k / 2) * 70, ButtonWidth, ButtonHeight);
    button->Link(this);
    buttons_.push_back(button);
}

// Shows the top level for null, the children of a category, or the sliders of a profession. It
// only adds buttons, so callers run DeleteButtons first; in the constructor there are none yet.
void ProfessionGump::ShowLevel(ProfessionEntry* entry) {
    ShowSliders(false);
    for (MaskedInputControl* field : skillFields_) {
        field->SetVisible(false);
    }
    chooser_->SetVisible(false);
    statsVisible_ = false;
    // Each level shown here ends custom mode. OnProfessionButton therefore sets up the custom
    // controls itself instead of coming through this method.
    TheCharacterCreationData().CustomProfessionChosen = false;
    if (entry == nullptr) {
        for (const auto& listed : ProfessionList()) {
            if (listed->topLevel != 0) {
                AddProfessionButton(listed.get());
            }
        }
        // The custom button comes after the listed ones, and only on the top level.
        AddProfessionButton(nullptr);
        Redraw();
        return;
    }
    if (entry->isCategory != 0) {
        for (const std::string& child : entry->children) {
            ProfessionEntry* found = FindProfession(ProfessionList(), child);
            if (found == nullptr) {
                // A child name has at most 127 characters, so the finished message of about 230
                // fits.
                char text[256];
                std::snprintf(
                    text, sizeof text,
                    "Couldn't find Profession %s in profession.txt.  Please insure that QX is fully "
                    "installed on your computer.",
                    child.c_str());
                ShowMessageBox(text, "Profession Gump", false);
                // The first missing child ends the list; buttons already added for earlier
                // children stay.
                break;
            }
            AddProfessionButton(found);
        }
        Redraw();
        return;
    }
    ShowSliders(true);
    statsVisible_ = true;
    statSliders_[0]->SetValue(entry->str);
    statSliders_[1]->SetValue(entry->dex);
    statSliders_[2]->SetValue(entry->intel);
    // A profession of fewer than three skills leaves skill 0 at value 0 in the missing places, which
    // the Next step refuses as not three different skills.
    for (size_t i = 0; i < 3; ++i) {
        // The file may give a profession up to 16 skills, but only the first three are used.
        const ProfessionSkill skill = i < entry->skills.size() ? entry->skills[i] : ProfessionSkill{};
        skillSliders_[i]->SetValue(skill.value);
        chosen_[i] = skill.skill;
    }
    professionId_ = entry->professionId;
    Redraw();
}

void ProfessionGump::OnProfessionButton(ProfessionButton* button) {
    // Taken before DeleteButtons closes the button. The entry belongs to the profession list and
    // outlives it.
    ProfessionEntry* entry = button->Entry();
    if (entry == nullptr) {
        TheCharacterCreationData().CustomProfessionChosen = true;
        DeleteButtons();
        ShowSliders(true);
        for (size_t i = 0; i < skillFields_.size(); ++i) {
            // customSkills_ keeps the picks made by hand while ready-made professions overwrite
            // chosen_, so coming back to the custom controls shows them again.
            const int32_t skill = customSkills_[i];
            chosen_[i] = skill == NoSkill ? 0 : skill;
            MaskedInputControl* field = skillFields_[i];
            field->SetText(skill == NoSkill ? "Click here" : SkillName(skill));
            field->SetVisible(true);
            field->Redraw();
        }
        statsVisible_ = true;
        professionId_ = 0;
        CommitToCreationData();
        Redraw();
        return;
    }
    // Both expansion tests come before DeleteButtons, so a refused choice leaves the page and its
    // buttons as they were.
    if ((entry->professionId == 4 || entry->professionId == 5) && !FirstExpansionOpen()) {
        ShowOwnedBox(Localised(1062042).c_str(), nullptr);
        return;
    }
    if ((entry->professionId == 6 || entry->professionId == 7) && !SecondExpansionOpen()) {
        ShowOwnedBox(Localised(1063016).c_str(), nullptr);
        return;
    }
    DeleteButtons();
    ShowLevel(entry);
    // Remembered for the way up, which goes to this entry's parent.
    current_ = entry;
    // Only a profession goes on to the next page; a category only lists its children.
    if (entry->isCategory == 0) {
        // OnNext commits only when it accepts the skills; this call stores the profession even if
        // it refuses and the page stays open.
        CommitToCreationData();
        OnNext(this);
    }
    Redraw();
}

void ProfessionGump::OnNotify(int32_t id) {
    if (id == NotifyUp) {
        if (current_ != nullptr) {
            // A top-level entry has no parent, so current_ becomes null and ShowLevel shows the
            // first level. From there a further step up shows the same level again.
            current_ = current_->parent;
        }
        DeleteButtons();
        ShowLevel(current_);
    } else if (id >= NotifyFirstField && id < NotifyFirstField + 3) {
        chooser_->SetVisible(true);
        chooser_->BringToFront(true);
        // Remembers which field asked, as the chooser's own notification does not say: id 8 gives
        // 1, the second field.
        pending_ = id - NotifyFirstField;
    } else if (id == NotifyChooser) {
        const int32_t chosen = chooser_->Chosen();
        // The chooser may report without a valid choice; the field then keeps its skill.
        if (chosen >= 0 && chosen < chooser_->EntryCount()) {
            const int32_t skill = chooser_->EntryAt(chosen).value;
            chosen_[static_cast<size_t>(pending_)] = skill;
            customSkills_[static_cast<size_t>(pending_)] = skill;
            MaskedInputControl* field = skillFields_[static_cast<size_t>(pending_)];
            field->SetText(SkillName(skill));
            field->Redraw();
        }
    }
    // Runs for every id. NotifyStats and NotifySkills have no branch above, so moving a slider
    // does just this: store the values and redraw the numbers.
    CommitToCreationData();
    Redraw();
}

// The target fields are one byte wide, so each value is clamped before the cast. A stat below 10
// is raised to 10, and a skill index is held to 0 to 53, the range of SkillIndexFromName.
void ProfessionGump::CommitToCreationData() {
    CharacterCreationData& data = TheCharacterCreationData();
    const auto stat = [this](size_t i) {
        return static_cast<uint8_t>(std::clamp(statSliders_[i]->Value(), 10, 255));
    };
    const auto value = [this](size_t i) {
        return static_cast<uint8_t>(std::clamp(skillSliders_[i]->Value(), 0, 255));
    };
    const auto skill = [this](size_t i) { return static_cast<uint8_t>(std::clamp(chosen_[i], 0, 53)); };
    data.str = stat(0);
    data.dex = stat(1);
    data.intel = stat(2);
    data.value1 = value(0);
    data.value2 = value(1);
    data.value3 = value(2);
    data.skill1 = skill(0);
    data.skill2 = skill(1);
    data.skill3 = skill(2);
    data.professionId = professionId_;
}

void ProfessionGump::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    DrawNinePieceFrame(100, 80, 470, 372, 2600, *picture, true);
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_Copy, 1419, 213, 57);
    DrawGumpArt(painter, Blit_CopyKeyed, 1417, 290, 44);
    DrawGumpArt(painter, Blit_CopyKeyed, 5546, 299, 53);
    // While profession buttons are shown, only the frame and its art are drawn.
    if (!statsVisible_) {
        return;
    }
    constexpr const char* Labels[3] = {"Strength", "Dexterity", "Intelligence"};
    for (size_t i = 0; i < 3; ++i) {
        const int32_t y = 181 + 80 * static_cast<int32_t>(i);
        AsciiFont::DrawText(painter, 160, y, 1, LabelHue, Labels[i]);
        AsciiFont::DrawText(painter, 285, y, 1, LabelHue, std::to_string(statSliders_[i]->Value()).c_str());
        // A painter of its own carries the clip, so the labels drawn with the other one are not
        // affected. The number starts at x 495 and has 35 pixels before the edge at 530.
        Painter clipped(picture->View());
        clipped.SetClip({0, 0, 530, PageHeight});
        AsciiFont::DrawTextEllipsis(clipped, 495, y + 30, 1, LabelHue,
                                    std::to_string(skillSliders_[i]->Value()).c_str());
    }
}

bool ProfessionGump::HitTest(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

void ProfessionGump::OnLButtonDown(int32_t x, int32_t y) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(UpArt, &width, &height);
    // The bounds are exclusive on all sides, so with a width or height of 0 no point passes and
    // the click does nothing.
    if (x > UpArtX && y > UpArtY && x < UpArtX + width && y < UpArtY + height) {
        OnNotify(NotifyUp);
    }
}

void ProfessionGump::OnLButtonUp(int32_t, int32_t) {
    SetMouseCapture(nullptr);
}

void ProfessionGump::OnNext(Gump* pageGump) {
    // The cast relies on the argument being a ProfessionGump; OnProfessionButton passes the page
    // itself.
    auto* page = static_cast<ProfessionGump*>(pageGump);
    if (page == nullptr) {
        return;
    }
    const std::array<int32_t, 3>& skills = page->chosen_;
    // Compares every pair, so a profession with one skill, say 25, 0, 0, is refused.
    if (skills[0] == skills[1] || skills[0] == skills[2] || skills[1] == skills[2]) {
        ShowOwnedBox("You must have three unique skills chosen!", page);
        return;
    }
    // An appearance page from an earlier visit is shown again instead of being built anew.
    if (CharCreationGump* appearance = TheLoginWindows().appearancePage.Get()) {
        appearance->SetVisible(true);
    } else {
        auto* created = new CharCreationGump();
        TheLoginWindows().appearancePage = created;
        created->Link(nullptr);
    }
    // Hidden, not closed, so the sliders and chosen skills are still there if the page is shown
    // again.
    page->SetVisible(false);
    page->CommitToCreationData();
}

void ProfessionGump::OnBack(Gump* pageGump) {
    auto* page = static_cast<ProfessionGump*>(pageGump);
    if (page == nullptr) {
        return;
    }
    // In custom mode Back first returns to the profession buttons. ShowLevel clears the flag, so
    // the next Back leaves the page.
    if (TheCharacterCreationData().CustomProfessionChosen) {
        page->current_ = nullptr;
        page->DeleteButtons();
        page->ShowLevel(nullptr);
        return;
    }
    LoginGump* screen = TheLoginWindows().characterScreen.Get();
    // With no character screen, or one without characters, there is no list to return to, and the
    // login is started again instead.
    if (screen != nullptr && screen->GetCharacterCount() > 0) {
        screen->ShowAgain(*page);
    } else {
        ReconnectAndLogin(page);
    }
    // Comes last because both ways out above still use the page.
    page->Close();
}

void OpenProfessionPage() {
    // Closes an earlier page first, so the handle leads to a single current one.
    if (ProfessionGump* old = TheLoginWindows().professionPage.Get()) {
        old->Close();
    }
    auto* page = new ProfessionGump();
    TheLoginWindows().professionPage = page;
    page->Link(nullptr);
}
