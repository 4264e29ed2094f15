/*
 * Builds and runs the creation page where the player enters a name and picks gender, hair and
 * colours beside a layered preview. Child controls report to OnChildChanged, which opens a colour
 * panel or copies the choice into the page's hue and style members; Redraw then repaints the
 * picture and the style fields from those members. OnNext checks the name, stores it in the shared
 * creation record and moves on to the starting city, while OnBack returns to the profession page.
 * Both merely hide this page, so its choices stay in memory.
 */
#include "core/random_number.h"
#include "gfx/pixel_layout.h"
#include "login/character_creation.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "net/login_state.h"
#include "platform/display.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_manager.h"
#include "ui/hue_control.h"
#include "ui/input_control.h"
#include "ui/list_box_control.h"
#include "ui/mouse_capture.h"
#include "ui/scroll_choice_gump.h"
#include "world/character_name_rules.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr int32_t PageWidth = 640;
constexpr int32_t PageHeight = 480;
// Top left corner shared by all preview layers. Redraw draws art 1800 beneath them at a literal
// 238, 98, so the two must move together.
constexpr int32_t PreviewX = 238, PreviewY = 98;
constexpr int32_t LabelHue = 1153;
constexpr int32_t FieldHue = 902;
// The entry of a hue's colour table that stands for the whole hue in a swatch.
constexpr int32_t SwatchColourIndex = 16;

// A label is a read-only input control. Pass null for out when the label is never touched again;
// the facial hair label is kept because ToggleGender hides it.
void AddLabel(Gump* parent, InputControl** out, int32_t x, int32_t y, const char* text, int32_t tooltip) {
    auto* label = new InputControl(x, y, 160, 30, EntryMode::Text, 32, 9, LabelHue, false, false, false);
    label->SetReadOnly(true);
    label->SetText(text);
    label->SetTooltipId(tooltip);
    label->Link(parent);
    if (out != nullptr) {
        *out = label;
    }
}

// The style fields hold the whole name of any style: "Short beard" cut to ten letters read "Short bear".
constexpr int32_t LongestStyleName() {
    // Both tables are measured, so one limit fits either field. At present "Short beard/moustache"
    // decides it with 21 characters.
    size_t longest = 0;
    for (const HairStyleEntry& style : HairStyles) {
        longest = std::max(longest, std::string_view(style.name).size());
    }
    for (const FacialHairStyleEntry& style : FacialHairStyles) {
        longest = std::max(longest, std::string_view(style.name).size());
    }
    return static_cast<int32_t>(longest);
}

MaskedInputControl* AddStyleField(Gump* parent, int32_t x, int32_t y, int32_t font, int32_t tooltip) {
    auto* field = new MaskedInputControl(x, y, 121, 24, EntryMode::DropDown, LongestStyleName(), font,
                                         FieldHue, false, false, false);
    field->SetIconArt(253);
    field->SetTooltipId(tooltip);
    field->Link(parent);
    return field;
}

Button* AddArtButton(Gump* parent, int32_t x, int32_t y, int32_t up, int32_t down, int32_t hover,
                     ButtonCallback action, int32_t tooltip) {
    auto* button = new Button(x, y, ButtonType::Push, 0, action, up, down, 0);
    button->SetHoverArt(hover);
    button->SetTooltipId(tooltip);
    button->Link(parent);
    return button;
}

// A press on a panel chooses at once and settles the choice: the release has nothing left to do, so
// the panel gives the pointer back, and it steps aside, so that the colour buttons and swatches it
// covers show the choice again. A hover (the pointer held by no panel) only chooses.
void SettleOnPress(Gump* panel) {
    if (MouseCaptureGump() == panel) {
        SetMouseCapture(nullptr);
        panel->SetVisible(false);
    }
}

void DrawLayer(Painter& painter, int32_t art, int32_t hue) {
    // Art 0 marks a style without a picture, such as NONE. Hue 0 means undyed, so that case takes
    // the plain copy below and never sets a hue.
    if (art <= 0) {
        return;
    }
    if (hue > 0) {
        painter.SetHue(hue);
        DrawGumpArt(painter, Blit_HueKeyed, art, PreviewX, PreviewY);
    } else {
        DrawGumpArt(painter, Blit_CopyKeyed, art, PreviewX, PreviewY);
    }
}

} // namespace

CharCreationGump::CharCreationGump() : Gump(0, 0, nullptr, 1, PageWidth, PageHeight) {
    AddKind(GumpKind::LoginScreen);
    AddKind(GumpKind::CharCreationGump);
    SetTypeName("CharCreation gump");
    SetClosedByCloseAll(false);
    SetRowStride(PageWidth);
    // Redraw paints into this picture and returns at once without it, so it has to exist before
    // the call at the end of the constructor.
    CreateLayerPicture(0);

    name_ = new InputControl(250, 63, 210, 30, EntryMode::Text, NameLength, 5, FieldHue, true, false, false);
    name_->SetNameCharacters(true);
    name_->SetTooltipId(100043);
    name_->Link(this);
    AddLabel(this, nullptr, 97, 140, "Hair Style", 100036);
    hairField_ = AddStyleField(this, 97, 154, 9, 100036);
    AddLabel(this, &facialHairLabel_, 97, 185, "Facial Hair Style", 100037);
    facialHairField_ = AddStyleField(this, 97, 199, 1, 100037);

    struct ColourSpec {
        const char* label;
        int32_t y;
        int32_t tooltip;
    };
    // The rows must follow the Colour enum, since the loop index is also the index into
    // colourButtons_. Pants and Skirt share y 230; ToggleGender keeps just one of them visible,
    // and the page starts with the skirt hidden because gender_ starts at 0.
    constexpr ColourSpec Colours[ColourCount] = {
        {"Skin Tone", 140, 100039},   {"Shirt Color", 185, 100040}, {"Pants Color", 230, 100041},
        {"Skirt Color", 230, 100042}, {"Hair Color", 275, 100035},  {"Facial Hair Color", 320, 100037}};
    for (int32_t i = 0; i < ColourCount; ++i) {
        auto* button = new CPanelChoiceGump(490, Colours[i].y, 130, 40, this, nullptr, 3500, false);
        button->AddEntry(1, Colours[i].label, LabelHue);
        button->Redraw();
        button->SetTooltipId(Colours[i].tooltip);
        button->Link(this);
        colourButtons_[static_cast<size_t>(i)] = button;
    }
    colourButtons_[Skirt]->SetVisible(false);

    struct PanelSpec {
        int32_t kind;
        bool random;
        int32_t tooltip;
    };
    // The rows must follow the Panel enum, whose order differs from the kind numbers: the skin
    // panel is third here but has kind 0.
    constexpr PanelSpec Panels[PanelCount] = {
        {1, false, 100035}, {2, false, 100037}, {0, false, 100039}, {3, true, 100040}, {4, true, 100041}};
    for (int32_t i = 0; i < PanelCount; ++i) {
        auto* panel = new HueControl(489, 138, 125, 280, Panels[i].kind, this, 3604, Panels[i].random);
        panel->SetTooltipId(Panels[i].tooltip);
        panel->SetVisible(false);
        panel->Link(this);
        panels_[static_cast<size_t>(i)] = panel;
    }
    // The page starts from the colours the panels hold themselves, so swatches, preview and panels
    // agree before the player picks anything. This must come before Redraw, which reads these
    // members.
    hairHue_ = panels_[HairPanel]->ChosenHue();
    facialHairHue_ = panels_[FacialHairPanel]->ChosenHue();
    skinHue_ = panels_[SkinPanel]->ChosenHue();
    shirtHue_ = panels_[ShirtPanel]->ChosenHue();
    pantsHue_ = panels_[PantsPanel]->ChosenHue();

    // Both buttons lie on the same spot and the index equals gender_, so exactly one may be
    // visible at a time.
    genderButtons_[0] = AddArtButton(this, 310, 408, 1808, 1810, 1809, ToggleGender, 100038);
    genderButtons_[1] = AddArtButton(this, 310, 408, 1805, 1807, 1806, ToggleGender, 100038);
    genderButtons_[1]->SetVisible(false);
    AddArtButton(this, 610, 445, 5540, 5542, 5541, OnNext, 100045);
    AddArtButton(this, 586, 445, 5537, 5539, 5538, OnBack, 100044);
    AddLoginScreenButtons(this);
    // Redraw writes into both style fields, so it can run only after they have been created.
    Redraw();
    SetKeyboardFocus(name_);
}

CharCreationGump::~CharCreationGump() = default;

void CharCreationGump::OnClosing() {
    // The shared slot is cleared only while it still refers to this page; closing an older page
    // must not drop a newer one.
    if (TheLoginWindows().appearancePage.Get() == this) {
        TheLoginWindows().appearancePage.Reset();
    }
}

std::vector<std::pair<int32_t, int32_t>> CharCreationGump::PreviewLayers() const {
    std::vector<std::pair<int32_t, int32_t>> layers;
    const bool male = gender_ == 0;
    // Back to front: body, an undyed layer, legs, shirt, then hair. A new page gives 1889, 1890,
    // 1848, 1849 and, for the "Short" style with graphic 8251, art 1875. Changing the order would
    // let clothing cover the hair.
    layers.emplace_back(male ? 1889 : 1888, skinHue_);
    layers.emplace_back(male ? 1890 : 1891, 0);
    layers.emplace_back(male ? 1848 : 1892, pantsHue_);
    layers.emplace_back(male ? 1849 : 1812, shirtHue_);
    if (hairGraphic_ != 0) {
        // The lookup goes by graphic and not by row, so hairGraphic_ and hairStyle_ must be
        // changed together or the preview and the field will disagree. A graphic that is not in
        // the table adds no layer.
        for (const HairStyleEntry& style : HairStyles) {
            if (style.graphic == hairGraphic_ && style.graphic != 0) {
                layers.emplace_back(male ? style.maleArt : style.femaleArt, hairHue_);
                break;
            }
        }
    }
    // Switching to female keeps the chosen facial hair in the members, so the gender has to be
    // tested here. Switching back shows it again.
    if (facialHairGraphic_ != 0 && male) {
        for (const FacialHairStyleEntry& style : FacialHairStyles) {
            if (style.graphic == facialHairGraphic_ && style.graphic != 0) {
                layers.emplace_back(style.art, facialHairHue_);
                break;
            }
        }
    }
    return layers;
}

void CharCreationGump::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // NONE adds no hair layer, so whatever the earlier drawing left outside the new art would stay
    // visible without this wipe.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    int32_t width = 0, height = 0;
    // The size lookup only tests that the body art can be had; width and height are not used
    // afterwards. When it fails the picture stays blank, but the style fields below are still
    // updated.
    if (GetGumpArtSize(gender_ == 0 ? 1889 : 1888, &width, &height)) {
        DrawNinePieceFrame(82, 125, 151, 310, 3600, *picture, true);
        DrawNinePieceFrame(475, 125, 151, 310, 3600, *picture, true);
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, 1800, 238, 98);
        DrawGumpArt(painter, Blit_CopyKeyed, 1801, 280, 53);
        DrawGumpArt(painter, Blit_CopyKeyed, 1802, 240, 73);
        DrawGumpArt(painter, Blit_CopyKeyed, 1803, 247, 73);
        DrawGumpArt(painter, Blit_CopyKeyed, 1804, 463, 73);
        for (const auto& [art, hue] : PreviewLayers()) {
            DrawLayer(painter, art, hue);
        }
        const bool use565 = picture->layout == PixelLayout::Rgb565;
        const auto swatch = [&](int32_t y, int32_t hue) {
            // Hue tables hold 555 colours, so the value is converted only when the picture is laid
            // out as 565.
            const uint16_t colour = HueEntryColours(hue)[SwatchColourIndex];
            painter.FillRect({490, y, 490 + 121, y + 24}, use565 ? Convert555To565(colour) : colour);
        };
        // Each swatch starts 14 below the top of its colour button: the shirt button at 185 gives
        // 199. Pants and skirt share the swatch at 244 because both are coloured by pantsHue_.
        swatch(154, skinHue_);
        swatch(199, shirtHue_);
        swatch(244, pantsHue_);
        swatch(289, hairHue_);
        if (gender_ == 0) {
            swatch(334, facialHairHue_);
        }
    }
    // The upper bounds 10 here and 7 below are the last rows of the two style tables and must
    // change with them.
    const HairStyleEntry& hair = HairStyles[static_cast<size_t>(std::clamp(hairStyle_, 0, 10))];
    hairField_->SetText(hair.name);
    hairField_->SetNumericValue(hair.graphic);
    hairField_->Redraw();
    const FacialHairStyleEntry& facial =
        FacialHairStyles[static_cast<size_t>(std::clamp(facialHairStyle_, 0, 7))];
    facialHairField_->SetText(facial.name);
    facialHairField_->SetNumericValue(facial.graphic);
    facialHairField_->Redraw();
}

void CharCreationGump::ShowPanel(Panel panel) {
    HueControl* control = panels_[panel];
    control->SetVisible(true);
    control->Redraw();
    // All the panels occupy the same rectangle, and opening one does not hide another, so the
    // requested panel has to be raised.
    control->BringToFront(true);
}

void CharCreationGump::OnChildChanged(Gump* child) {
    // The name entry is the page's only text: keys (and Enter and Escape) keep going to it.
    SetKeyboardFocus(name_);
    // The sender is told apart by pointer: colour buttons open a panel, panels deliver a hue, and
    // the style fields deliver a row. Pants and skirt lead to the same panel.
    if (child == colourButtons_[Hair]) {
        ShowPanel(HairPanel);
    } else if (child == colourButtons_[FacialHair]) {
        if (gender_ == 0) {
            ShowPanel(FacialHairPanel);
        }
    } else if (child == colourButtons_[Skin]) {
        ShowPanel(SkinPanel);
    } else if (child == colourButtons_[Shirt]) {
        ShowPanel(ShirtPanel);
    } else if (child == colourButtons_[Pants] || child == colourButtons_[Skirt]) {
        ShowPanel(PantsPanel);
    } else if (child == panels_[HairPanel]) {
        // The hue is taken on a hover as well as on a press, so the preview follows the pointer
        // across the panel. SettleOnPress then decides whether the panel stays open.
        hairHue_ = panels_[HairPanel]->ChosenHue();
        SettleOnPress(child);
        Redraw();
    } else if (child == panels_[FacialHairPanel]) {
        facialHairHue_ = panels_[FacialHairPanel]->ChosenHue();
        SettleOnPress(child);
        Redraw();
    } else if (child == panels_[SkinPanel]) {
        skinHue_ = panels_[SkinPanel]->ChosenHue();
        SettleOnPress(child);
        Redraw();
    } else if (child == panels_[ShirtPanel]) {
        shirtHue_ = panels_[ShirtPanel]->ChosenHue();
        SettleOnPress(child);
        Redraw();
    } else if (child == panels_[PantsPanel]) {
        pantsHue_ = panels_[PantsPanel]->ChosenHue();
        SettleOnPress(child);
        Redraw();
    } else if (child == hairField_) {
        // Row 10, "Buns", is for females only, so a male is held to rows 0 to 9. OnDropDown uses
        // the same counts, and the two must agree.
        const int32_t rows = gender_ == 0 ? 10 : 11;
        // The field's number is read as a table row here, but Redraw replaces it with the style's
        // graphic, for example 8251 for row 1. The row therefore has to be read before Redraw
        // runs.
        hairStyle_ = std::clamp(hairField_->NumericValue(), 0, rows - 1);
        hairGraphic_ = HairStyles[static_cast<size_t>(hairStyle_)].graphic;
        Redraw();
    } else if (child == facialHairField_) {
        facialHairStyle_ = std::clamp(facialHairField_->NumericValue(), 0, 7);
        facialHairGraphic_ = FacialHairStyles[static_cast<size_t>(facialHairStyle_)].graphic;
        Redraw();
    }
}

void CharCreationGump::OnDropDown(Gump* child) {
    SizedListBoxControl* list = nullptr;
    if (child == hairField_) {
        list = new SizedListBoxControl(97, 154, 3000, 130, 30, hairField_, 1, FieldHue, 0);
        const int32_t rows = gender_ == 0 ? 10 : 11;
        for (int32_t row = 0; row < rows; ++row) {
            // The item's value is its row in the table, the form in which OnChildChanged reads the
            // field.
            list->AddItem(row, HairStyles[static_cast<size_t>(row)].name);
        }
    } else if (child == facialHairField_ && gender_ == 0) {
        list = new SizedListBoxControl(100, 199, 3000, 170, 30, facialHairField_, 1, FieldHue, 0);
        for (int32_t row = 0; row < static_cast<int32_t>(FacialHairStyles.size()); ++row) {
            list->AddItem(row, FacialHairStyles[static_cast<size_t>(row)].name);
        }
    }
    // No list is made for any other child, nor for facial hair while the character is female.
    if (list == nullptr) {
        return;
    }
    list->SetVisible(true);
    list->Redraw(-1);
    list->Link(nullptr);
    SetMouseCapture(list);
    // The list follows the pointer from its first frame.
    const platform::Point pointer = platform::TheDisplay().PointerPosition();
    int32_t x = pointer.x, y = pointer.y;
    // The display reports screen coordinates while the drag handler takes the list's own, so x and
    // y are converted in place first.
    list->ScreenToLocal(x, y);
    list->OnMouseDrag(x, y);
}

void CharCreationGump::ToggleGender(Gump* pageGump) {
    auto* page = gump_cast<CharCreationGump>(pageGump);
    if (page == nullptr) {
        return;
    }
    // Flips between 0 for male and 1 for female; the button index and the choice of art rely on
    // these two values.
    page->gender_ = 1 - page->gender_;
    SetKeyboardFocus(page->name_);
    const bool female = page->gender_ == 1;
    page->genderButtons_[0]->SetVisible(!female);
    page->genderButtons_[1]->SetVisible(female);
    // "Buns" is missing from the male list, so it falls back to NONE. Row and graphic are both
    // reset, because the field shows the row and the preview draws the graphic.
    if (!female && page->hairStyle_ == 10) {
        page->hairStyle_ = 0;
        page->hairGraphic_ = 0;
    }
    page->facialHairField_->SetVisible(!female);
    page->facialHairLabel_->SetVisible(!female);
    page->colourButtons_[FacialHair]->SetVisible(!female);
    page->colourButtons_[Pants]->SetVisible(!female);
    page->colourButtons_[Skirt]->SetVisible(female);
    // The button that opens this panel has just been hidden, so a panel left open would still
    // offer a colour that no longer applies.
    if (female) {
        page->panels_[FacialHairPanel]->SetVisible(false);
    }
    page->Redraw();
}

void CharCreationGump::OnEnter() {
    OnNext(this);
}

void CharCreationGump::OnEscape() {
    OnBack(this);
}

void CharCreationGump::OnRButtonUp(int32_t, int32_t) {
    SetMouseCapture(nullptr);
}

// The whole page is hit, so that the controls outside its drawn frames take the pointer too.
bool CharCreationGump::HitTest(int32_t x, int32_t y) const {
    // The far edges are excluded: on the 640 by 480 page, x 639 is a hit and x 640 is not.
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

void CharCreationGump::OnLButtonUp(int32_t, int32_t) {
    SetMouseCapture(nullptr);
}

void CharCreationGump::OnBack(Gump* pageGump) {
    auto* page = gump_cast<CharCreationGump>(pageGump);
    if (page == nullptr) {
        return;
    }
    ProfessionGump* profession = TheLoginWindows().professionPage.Get();
    // A custom profession still has its edited values in the hidden profession page, so that page
    // is shown again. Otherwise an existing page is closed first and a new one opened, which
    // leaves no second page behind.
    if (TheCharacterCreationData().CustomProfessionChosen && profession != nullptr) {
        profession->SetVisible(true);
    } else {
        if (profession != nullptr) {
            profession->Close();
        }
        OpenProfessionPage();
    }
    page->SetVisible(false);
}

void CharCreationGump::OnNext(Gump* pageGump) {
    auto* page = gump_cast<CharCreationGump>(pageGump);
    if (page == nullptr) {
        return;
    }
    const std::string name = page->name_->GetText();
    // The length counts bytes: an empty or one-byte name is refused, two bytes pass on to the name
    // rules. A refused name leaves the page visible for another try.
    if (name.size() < 2) {
        ShowOwnedBox("Your character name is too short.", page);
        return;
    }
    if (IsCharacterNameInvalid(name.c_str())) {
        ShowOwnedBox("Unacceptable name.", page);
        return;
    }
    page->SetVisible(false);
    CharacterCreationData& data = TheCharacterCreationData();
    // Clearing the field first removes the tail of a longer name stored earlier. At most 29 of the
    // 30 bytes are copied, so the name always ends in a zero.
    std::memset(data.name, 0, sizeof data.name);
    std::memcpy(data.name, name.data(), std::min(name.size(), sizeof data.name - 1));
    // If a map page is already registered, no second one is made; by now the name is stored and
    // this page is hidden.
    if (TheLoginWindows().startCityPage) {
        return;
    }
    auto* map = new StartCityMapGump(StartCityMapGump::MapArt);
    TheLoginWindows().startCityPage = map;
    if (TheCharacterCreationData().CustomProfessionChosen) {
        // A city remembered from an earlier map page is restored together with its text. The value
        // -1 means none was, and the map keeps its own starting choice, index 2.
        if (page->CityChosenBefore() >= 0) {
            map->SetChosen(page->CityChosenBefore());
            map->ShowDescription();
            map->Redraw();
        }
        map->Link(nullptr);
    } else {
        // A ready-made profession starts in a city of the server's list picked at random.
        const auto count = static_cast<int32_t>(TheLoginState().startingLocations.size());
        // The bound never exceeds the nine entries of StartCities: 5 listed cities give 5, 12 give
        // 9, and an empty list also gives 9. The map is not linked in this branch and serves to
        // carry the city into FinishCharacterCreation.
        map->SetChosen(RandomBelow(count > 0 ? std::min(count, 9) : 9));
        FinishCharacterCreation(map);
    }
    AddLoginScreenButtons(map);
}
