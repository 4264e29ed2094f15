/*
 * Lets the player pick a start city on a map and sends the finished character to the server. The
 * page paints the map, markers and labels into its own picture and repaints it when the hovered
 * city changes or a button goes down. A press on a label chooses the city and shows its text; a
 * double click or the next button finishes. FinishCharacterCreation then gathers looks, city and a
 * free slot in the shared creation data, and CreateCharacter builds the packet from that data, so
 * it has to run afterwards.
 */
#include "core/ascii_case.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "login/character_creation.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "net/account_session.h"
#include "net/builders/login_builders.h"
#include "net/config_file_sync.h"
#include "net/connection_registry.h"
#include "net/login_state.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "resources/installed_facets.h"
#include "resources/named_string_tables.h"
#include "settings/character_hues.h"
#include "settings/preferences.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/html_view.h"
#include "ui/mouse_capture.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int32_t PageWidth = 640;
constexpr int32_t PageHeight = 480;
constexpr int32_t LabelFont = 3;
constexpr int32_t MarkerArt = 1209, SelectedMarkerArt = 1210;
constexpr int32_t SelectedHue = 1153, HoveredHue = 153, LabelHue = 88;
constexpr uint32_t DescriptionStyle = 0x2002;
constexpr int32_t DescriptionColour = 1;
// Sent in place of a location when the server's list does not reach the chosen city.
constexpr uint8_t NoStartingCity = 0xFF;

// The arrows tell what they do as the appearance page's do: their art is shared with windows where
// it means other things, so its own tooltip would not fit them.
constexpr int32_t BackTooltip = 100044, NextTooltip = 100045;

Button* AddArtButton(Gump* parent, int32_t x, int32_t y, int32_t up, int32_t down, int32_t hover,
                     ButtonCallback action, int32_t tooltip) {
    auto* button = new Button(x, y, ButtonType::Push, 0, action, up, down, 0);
    button->SetHoverArt(hover);
    button->SetTooltipId(tooltip);
    button->Link(parent);
    return button;
}

uint16_t HueNumber(int32_t entry) {
    // A panel's entry becomes its hue number; the top entry would wrap to 0 and is held below it.
    return static_cast<uint16_t>(std::clamp(entry, 0, 0xFFFE) + 1);
}

} // namespace

// The table is one flat list cut into sections by .end entries. City 0 owns what stands between
// the first and second marker, city 1 what follows the second, and text before the first marker
// belongs to no city. A missing table, a negative city or too few markers give an empty text.
std::u16string GetCityDescriptionText(int32_t city) {
    const std::vector<WideString>* table = GetStringTable("citytext");
    if (table == nullptr || city < 0) {
        return {};
    }
    int32_t markers = 0;
    std::u16string text;
    bool any = false;
    for (const WideString& entry : *table) {
        const char16_t* units = entry.c_str() != nullptr ? entry.c_str() : u"";
        const std::u16string_view value(units);
        // Setting bit 0x20 folds the ASCII letters to lower case, so .END and .End match as well;
        // the entry must be exactly these four characters.
        const bool marker = value.size() == 4 && value[0] == u'.' && (value[1] | 0x20) == u'e' &&
                            (value[2] | 0x20) == u'n' && (value[3] | 0x20) == u'd';
        if (marker) {
            // The marker that closes the wanted section ends the search.
            if (markers == city + 1) {
                break;
            }
            ++markers;
            continue;
        }
        if (markers == city + 1) {
            // A flag and not a test for empty text, so that an empty first entry is still followed
            // by a blank line.
            if (any) {
                text += u"\n\n";
            }
            text += value;
            any = true;
        }
    }
    return text;
}

// Takes all it needs as arguments and reads no shared state, so the same input gives the same
// choices.
void BuildCreateRequest(PacketWriter& packet, const CharacterCreationData& data, uint8_t serverId,
                        uint32_t loginCount, uint16_t facetMask) {
    const ClientBlock block =
        MakeClientBlock(facetMask, true, loginCount, static_cast<uint8_t>(data.professionId & 0xFF));
    CharacterCreation choices;
    choices.skirtBody = data.gender != 0;
    choices.strength = data.str;
    choices.dexterity = data.dex;
    choices.intelligence = data.intel;
    choices.skills = {{{data.skill1, data.value1}, {data.skill2, data.value2}, {data.skill3, data.value3}}};
    choices.skinColour = data.skinHue;
    choices.hairStyle = data.hairGraphic;
    choices.hairColour = data.hairHue;
    choices.facialHairStyle = data.facialHairGraphic;
    choices.facialHairColour = data.facialHairHue;
    choices.serverIndex = serverId;
    choices.startingLocation = data.startCity;
    // A negative slot becomes 0 here; converted directly it would turn into a huge unsigned
    // number.
    choices.slot = static_cast<uint32_t>(std::max(data.slot, 0));
    choices.shirtColour = data.shirtHue;
    choices.pantsColour = data.pantsHue;
    // The name may fill its array without a terminator, so the search for its end stops at the
    // array's size.
    const size_t length = strnlen(data.name, sizeof data.name);
    BuildCreateCharacterPacket(packet, std::string_view(data.name, length), block, choices);
}

StartCityMapGump::StartCityMapGump(int32_t backgroundArt)
    : Gump(0, 0, nullptr, 1, PageWidth, PageHeight), backgroundArt_(backgroundArt) {
    AddKind(GumpKind::LoginScreen);
    SetTypeName("map gump");
    SetClosedByCloseAll(false);
    SetRowStride(PageWidth);
    // Has to exist before the Redraw below, which gives up without a picture.
    CreateLayerPicture(0);
    chosenName_ = StartCities[2].label;
    AddArtButton(this, 610, 445, 5540, 5542, 5541, OnNextButton, NextTooltip);
    AddArtButton(this, 586, 445, 5537, 5539, 5538, OnBack, BackTooltip);
    ShowDescription();
    Redraw();
}

void StartCityMapGump::OnClosing() {
    // The handle is dropped only while it still names this page, so closing an old page cannot
    // lose a newer one.
    if (TheLoginWindows().startCityPage.Get() == this) {
        TheLoginWindows().startCityPage.Reset();
    }
}

// Sets the marked city and the one to be sent together. A number outside the table is ignored, and
// the caller has to repaint and show the text itself.
void StartCityMapGump::SetChosen(int32_t city) {
    if (city < 0 || city >= static_cast<int32_t>(StartCities.size())) {
        return;
    }
    selected_ = chosen_ = city;
    chosenName_ = StartCities[static_cast<size_t>(city)].label;
}

void StartCityMapGump::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // The picture keeps its old pixels between calls, so it is cleared before the layers are
    // painted from back to front.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_CopyKeyed, backgroundArt_, 57, 49);
    DrawGumpArt(painter, Blit_CopyKeyed, 5536, 0, 4);
    for (size_t i = 0; i < StartCities.size(); ++i) {
        const StartCity& city = StartCities[i];
        const auto index = static_cast<int32_t>(i);
        DrawGumpArt(painter, Blit_CopyKeyed, index == selected_ ? SelectedMarkerArt : MarkerArt, city.markerX,
                    city.markerY);
        // Selected wins over hovered when a city is both.
        const int32_t hue = index == selected_ ? SelectedHue : (index == hovered_ ? HoveredHue : LabelHue);
        AsciiFont::DrawTextEllipsis(painter, city.labelX, city.labelY, LabelFont, hue, city.label);
    }
}

// Only the label can be hit, not the marker. The area reaches one text height above and below
// labelY: with labelY 100 and height 12, y from 88 to 112 counts. Where labels overlap the earlier
// city wins, and -1 means none.
int32_t StartCityMapGump::CityAtPoint(int32_t x, int32_t y) const {
    for (size_t i = 0; i < StartCities.size(); ++i) {
        const StartCity& city = StartCities[i];
        int32_t width = 0, height = 0;
        AsciiFont::MeasureText(LabelFont, city.label, &width, &height, nullptr);
        if (x >= city.labelX && x <= city.labelX + width && y >= city.labelY - height &&
            y <= city.labelY + height) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void StartCityMapGump::ShowDescription() {
    if (chosen_ == -1) {
        return;
    }
    const std::u16string text = GetCityDescriptionText(chosen_);
    // A city without a text leaves the description shown before in place.
    if (text.empty()) {
        return;
    }
    if (description_ != nullptr) {
        description_->Close();
    }
    description_ = new HtmlView(this, 0, DescriptionStyle, false, true);
    description_->SetRect(452, 60, 173, 367);
    description_->SetText(text, DescriptionColour);
}

bool StartCityMapGump::HitTest(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Width() + 200 && y < Height() + 150;
}

void StartCityMapGump::OnMouseHover(int32_t x, int32_t y) {
    Gump::OnMouseHover(x, y);
    RestoreDefaultCursor(0);
    const int32_t city = CityAtPoint(x, y);
    // Repaints only when the hovered city changes, since each repaint draws the whole page again.
    if (city != hovered_) {
        hovered_ = city;
        Redraw();
    }
}

void StartCityMapGump::OnLButtonDown(int32_t x, int32_t y) {
    const int32_t city = CityAtPoint(x, y);
    // Pressing the chosen city again does not rebuild its description.
    if (city != -1 && city != chosen_) {
        SetChosen(city);
        ShowDescription();
    }
    Redraw();
    pressX_ = x;
    pressY_ = y;
    buttonHeld_ = true;
    BringToFront(true);
    const uint32_t now = CurrentTick();
    // No time is compared here, because OnIdle sets the count back to 0 once the double-click time
    // has passed. The place is not compared either, so two quick presses anywhere on the page
    // count.
    if (clicks_ == 1) {
        doubleClicked_ = true;
    } else {
        clicks_ = 1;
        firstClickTime_ = now;
    }
}

void StartCityMapGump::OnIdle() {
    // Forgets a single press that had no second one in time. Once a double click is under way, the
    // release clears the count instead.
    if (clicks_ == 1 && !doubleClicked_ &&
        ElapsedTicks(CurrentTick(), firstClickTime_) > platform::TheDisplay().DoubleClickTimeMs()) {
        clicks_ = 0;
    }
}

void StartCityMapGump::OnLButtonUp(int32_t, int32_t) {
    buttonHeld_ = false;
    SetMouseCapture(nullptr);
    // The page finishes on the release, not on the second press. The marks are cleared first, so a
    // further release does not finish again.
    if (doubleClicked_) {
        doubleClicked_ = false;
        clicks_ = 0;
        FinishCharacterCreation(this);
    }
}

void StartCityMapGump::OnBack(Gump* pageGump) {
    if (CharCreationGump* appearance = TheLoginWindows().appearancePage.Get()) {
        appearance->SetVisible(true);
        // The next map page opens on the city chosen here.
        if (pageGump != nullptr) {
            // Read while the page still exists, before it is closed below.
            appearance->RememberChosenCity(static_cast<const StartCityMapGump*>(pageGump)->Chosen());
        }
    }
    if (pageGump != nullptr) {
        pageGump->SetVisible(false);
        pageGump->Close();
    }
    TheLoginWindows().startCityPage.Reset();
}

void StartCityMapGump::OnNextButton(Gump* pageGump) {
    // Takes the same path as a double click on the map.
    FinishCharacterCreation(static_cast<StartCityMapGump*>(pageGump));
}

void FinishCharacterCreation(StartCityMapGump* page) {
    CharacterCreationData& data = TheCharacterCreationData();
    // Without an appearance page the looks already in the shared data are used as they are.
    if (const CharCreationGump* appearance = TheLoginWindows().appearancePage.Get()) {
        data.gender = static_cast<uint8_t>(appearance->Gender());
        data.skinHue = HueNumber(appearance->SkinHue());
        data.hairHue = HueNumber(appearance->HairHue());
        data.facialHairHue = HueNumber(appearance->FacialHairHue());
        data.shirtHue = HueNumber(appearance->ShirtHue());
        data.pantsHue = HueNumber(appearance->PantsHue());
        data.hairGraphic = static_cast<uint16_t>(appearance->HairGraphic());
        data.facialHairGraphic =
            appearance->Gender() == 0 ? static_cast<uint16_t>(appearance->FacialHairGraphic()) : 0;
    }
    // The chosen map city indexes the server's list: a city the list does not reach has no start.
    const std::vector<StartingLocation>& locations = TheLoginState().startingLocations;
    // No page, or no chosen city, counts as city 0.
    const int32_t city = page != nullptr ? std::max(page->Chosen(), 0) : 0;
    // With three locations, city 1 sends the index of the second one, while city 5 sends 0xFF.
    data.startCity = static_cast<size_t>(city) < locations.size() ? locations[static_cast<size_t>(city)].index
                                                                  : NoStartingCity;
    // One bit for each taken slot: slots 0, 1 and 3 give binary 1011, and the search below then
    // stops at slot 2, the lowest free one.
    uint32_t used = 0;
    if (const LoginGump* screen = TheLoginWindows().characterScreen.Get()) {
        for (int32_t row = 0; row < screen->GetCharacterCount(); ++row) {
            const int32_t slot = screen->SlotOfRow(row);
            // Slots outside 0 to 31 are left out, as a 32-bit value cannot be shifted that far.
            if (slot >= 0 && slot < 32) {
                used |= 1u << slot;
            }
        }
    }
    int32_t slot = 0;
    // The range is tested before the shift, so the shift never reaches 32.
    while (slot < 32 && (used & (1u << slot)) != 0) {
        ++slot;
    }
    data.slot = slot;

    GiveNewCharacterHues(slot);
    // A view into the shared data, not a copy, so data.name must stay unchanged until the last use
    // below.
    const std::string_view name(data.name, strnlen(data.name, sizeof data.name));
    TheLoginState().StoreCharacter(slot, name, "");
    CopyCut(TheAccountSession().CharacterName, name);
    TheAccountSession().CharacterSlot = slot;
    // The new character has no folder of its own yet: the install-folder file keeps both as well.
    Preferences::WriteKey(PreferenceKey::PlayerName, TheAccountSession().CharacterName);
    Preferences::WriteMainKey(PreferenceKey::PlayerName, TheAccountSession().CharacterName);
    const std::string slotText = std::to_string(slot);
    Preferences::WriteKey(PreferenceKey::DefaultChar, slotText.c_str());
    Preferences::WriteMainKey(PreferenceKey::DefaultChar, slotText.c_str());
    // Comes last, because the request is built from the data filled in above.
    CreateCharacter();
}

void CreateCharacter() {
    ShowOwnedBox("Creating character... ", TheLoginWindows().startCityPage.Get());
    PreferenceState& preferences = ThePreferenceState();
    // Raised before the request is built, so the number saved and the number sent agree: after 41
    // both are 42.
    preferences.clientLogin += 1;
    Preferences::WriteMainKey(PreferenceKey::ClientLogin, std::to_string(preferences.clientLogin).c_str());
    ConfigFileSync::SetUploadPending(true);
    PacketWriter request(104);
    BuildCreateRequest(request, TheCharacterCreationData(),
                       static_cast<uint8_t>(preferences.lastServerId & 0xFF),
                       static_cast<uint32_t>(preferences.clientLogin),
                       static_cast<uint16_t>(TheInstalledFacets().FacetMask));
    SendPacket(request);
}

void CloseCreationPages() {
    // The pages are closed from the last one back to the first, and the custom profession mark is
    // cleared so that it does not carry over into the next creation.
    CloseLoginWindow(TheLoginWindows().startCityPage);
    CloseLoginWindow(TheLoginWindows().appearancePage);
    CloseLoginWindow(TheLoginWindows().professionPage);
    TheCharacterCreationData().CustomProfessionChosen = false;
}
