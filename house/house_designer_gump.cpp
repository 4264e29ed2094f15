/*
 * The house designer's window: a strip with buttons for floors, piece categories, tools and design
 * commands, around a palette of pieces and a row of counters. The controls are made once and kept
 * in a table indexed by DesignerControl; later steps only show, hide or re-skin them. Most buttons
 * call a method of the window, which changes the view or passes the request on to HouseDesigner,
 * where the design itself is kept. Refresh brings the whole window in line with the palette's view
 * and the designer's state, so it follows changes to either. A single window is current at a time,
 * found through a weak reference in the shared state.
 */
#include "house/house_designer_gump.h"

#include "house/house_designer_state.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/ascii_font.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/close_groups.h"
#include "ui/gump_art_drawing.h"
#include "ui/html_view.h"
#include "ui/link_destinations.h"
#include "ui/mouse_capture.h"
#include "ui/toggle_control.h"
#include "world/dynamic_object.h"
#include "world/world_model.h"

#include <algorithm>
#include <string>

namespace {

// The current window, kept in the designer's state. Get() gives null when none is open, and the
// functions at the end of the file then do nothing.
Weak<HouseDesignerGump>& OpenWindow() {
    return TheHouseDesignerState().window;
}

constexpr int32_t StairCaptionStyle = 134;
constexpr int32_t StairCaptionTopText = 1062113;
constexpr int32_t StairCaptionBottomText = 1062114;
constexpr int32_t PaletteBackgroundArt = 3604;
constexpr int32_t StairDividerArt = 2604;
constexpr int32_t CommandButtonArt = 2445;
constexpr int32_t ToggleFont = 1;
constexpr int32_t ToggleHue = 902;
constexpr int32_t HeaderLeftArt = 22000;
constexpr int32_t HeaderMiddleArt = 22001;
constexpr int32_t HeaderRightArt = 22002;
constexpr int32_t HeaderRightThreeFloorsArt = 22009;
constexpr int32_t HeaderY = 17;
// Used for its size: its height sets the spacing of the large floor buttons and its width their
// left edge.
constexpr int32_t FloorButtonSizeArt = 22256;
// Measured but not drawn by this window. Half its width shifts the Back button to the left.
constexpr int32_t BackButtonOffsetArt = 5538;
constexpr int32_t CounterFont = 9;
constexpr int32_t CounterY = 152;
constexpr int32_t CounterHue = 1153;
constexpr int32_t LimitReachedHue = 38;
constexpr int32_t RoofLevelFont = 3;
constexpr int32_t RoofLevelHue = 1257;
constexpr int32_t HelpTopic = 143;
constexpr int32_t LimitsTooltip = 1061039;
constexpr int32_t CostTooltip = 1061038;
constexpr int32_t RoofLevelTooltip = 1070759;
constexpr int32_t RoofPiecesView = DesignerTilePalette::RoofsView;

struct ArtPair {
    int32_t up;
    int32_t down;
};
constexpr ArtPair TopFloorArt{22250, 22252};
constexpr ArtPair TopFloorChosenArt{22253, 22255};
constexpr ArtPair MiddleFloorArt{22256, 22258};
constexpr ArtPair MiddleFloorChosenArt{22259, 22261};
constexpr ArtPair GroundFloorArt{22262, 22264};
constexpr ArtPair GroundFloorChosenArt{22265, 22267};
// The small buttons have no art of their own for the chosen floor; UpdateFloorButtons swaps the
// two pictures instead.
constexpr ArtPair SmallTopFloorArt{22224, 22228};
constexpr ArtPair SmallMiddleFloorArt{22222, 22226};
constexpr ArtPair SmallGroundFloorArt{22221, 22225};

// The floor-view button's art by its row and the floor's display state: shown, half and hidden.
struct FloorViewArts {
    ArtPair shown;
    // Serves the states 1, 3 and 5, in which pieces are translucent; the next pair serves 2, 4 and
    // 6, in which pieces are not drawn.
    ArtPair odd;
    ArtPair even;
};
constexpr FloorViewArts GroundViewArts{{22318, 22320}, {22324, 22326}, {22321, 22323}};
constexpr FloorViewArts MiddleViewArts{{22309, 22311}, {22312, 22314}, {22315, 22317}};
constexpr FloorViewArts TopViewArts{{22300, 22302}, {22303, 22305}, {22306, 22308}};

// A push button whose art the window changes as the floors change.
class DesignerButton : public Button {
  public:
    DesignerButton(int32_t x, int32_t y, ArtPair art, ButtonCallback callback)
        : Button(x, y, ButtonType::Push, 0, callback, art.up, art.down, 0) {}
    void SetArts(ArtPair art) {
        SetArtId(art.up);
        downArt_ = art.down;
        int32_t width = 0, height = 0;
        // The button takes the size of its new art, so its clickable area matches what is drawn.
        // If the size of the raised picture is not to be had, that of the pressed one is tried.
        if (!GetGumpArtSize(art.up, &width, &height)) {
            GetGumpArtSize(art.down, &width, &height);
        }
        SetBounds(Left(), Top(), width, height);
    }
};

// The cast is unchecked, so the callbacks that use it may only be given to controls linked to this
// window.
HouseDesignerGump& Self(Gump* parent) {
    return *static_cast<HouseDesignerGump*>(parent);
}

std::string Number(int32_t value) {
    return std::to_string(value);
}

WideString LocalisedText(int32_t id) {
    WideString text;
    GetCliloc(text, id, 1);
    return text;
}

// Both edges belong to the area: left 38 and right 122 cover 85 columns.
bool Inside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Text whose top row lies at y; the font draws from its baseline.
void DrawTextAt(Painter& painter, int32_t x, int32_t y, int32_t font, int32_t hue, const std::string& text) {
    int32_t width = 0, height = 0, baseline = 0;
    AsciiFont::MeasureText(font, text.c_str(), &width, &height, &baseline);
    AsciiFont::DrawText(painter, x, y + baseline, font, hue, text.c_str());
}

// Unchecked as well. It holds for controls made from the ButtonRow tables, but not for the command
// buttons, the toggles or the stair captions, which are of other classes.
DesignerButton* AsDesignerButton(Gump* gump) {
    return static_cast<DesignerButton*>(gump);
}

} // namespace

HouseDesignerGump* TheHouseDesignerGump() {
    return OpenWindow().Get();
}

// Takes over from a window still open, resets the tool and floor states, builds the controls and
// opens on the wall categories. The controls must exist before Refresh, SetCommandButtonsVisible
// and the toggle calls, which use them without a null check.
HouseDesignerGump::HouseDesignerGump(int32_t x, int32_t y)
    : Gump(x, y, nullptr, 1, WindowWidth, WindowHeight) {
    AddKind(GumpKind::HouseDesignerGump);
    SetTypeName("house designer gump");
    SetUsesTransparency(true);
    SetClosedByCloseAll(true);
    // A window still open gives its place to this one: the design goes on here, so the old window
    // leaves without dropping the tool, forgetting the design or telling the server it ended.
    if (HouseDesignerGump* previous = OpenWindow().Get()) {
        // Setting the flag from outside makes the old window's OnClosing return at once, which is
        // what keeps the design alive.
        previous->closing_ = true;
        previous->Close();
    }
    OpenWindow() = this;
    HouseDesignerState& state = TheHouseDesignerState();
    HouseDesigner::SetTool(HouseDesigner::NeutralTool);
    state.selectedGraphic = -1;
    // The floors start out as shown; Refresh below takes the art of the floor-view buttons from
    // these states.
    HouseDesigner::ResetFloorStates();
    CloseGumpsForHouseDesign();

    if (const PlayerMobile* player = ThePlayer()) {
        // The house the player stands in becomes the designed one. When none is found there, the
        // serial stored by BeginDesign remains.
        if (const DynamicObject* house = HouseDesigner::FindHouseAt(player->x, player->y);
            house != nullptr && house->Serial() != 0) {
            state.houseSerial = house->Serial();
        }
    }

    SetRowStride(WindowWidth);
    SetBounds(x, y, WindowWidth, WindowHeight);
    CreateControls();

    palette_.EnterView(DesignerTilePalette::WallCategoriesView);
    palette_.SetPage(DesignerTilePalette::List::Walls, 0);
    HouseDesigner::StopTargeting();
    state.selectedGraphic = -1;
    Refresh();
    SetCommandButtonsVisible(false);
    HouseDesigner::SetRoofMode(false);
    EraseToggle()->SetChecked(false);
    UpdateFloorButtons();
    Link(nullptr);
    ClampToScreen();
}

HouseDesignerGump::~HouseDesignerGump() {
    // Covers a window that is destroyed without having been closed first. After a normal close the
    // flag is set and this does nothing.
    OnClosing();
}

void HouseDesignerGump::OnClosing() {
    if (closing_) {
        return;
    }
    // Set before the steps below, so that a close set off by one of them, or the destructor later,
    // does not end the design twice.
    closing_ = true;
    // Comes before Exit: dropping the tool shows the pieces normally again, for which the house's
    // serial must still be stored. Exit then forgets the design and tells the server.
    HouseDesigner::SetTool(HouseDesigner::NoTool);
    HouseDesigner::Exit();
    // The reference may already belong to a newer window, which must not be forgotten here.
    if (OpenWindow() == this) {
        OpenWindow().Reset();
    }
}

// Fills controls_ with one control per DesignerControl value used here. Linking a control to this
// window makes it a child, and the table gives the other methods quick access to it. The controls
// that belong to certain views start hidden, and Refresh or SetView shows them when their view
// comes up.
void HouseDesignerGump::CreateControls() {
    int32_t floorWidth = 0, floorHeight = 0;
    GetGumpArtSize(FloorButtonSizeArt, &floorWidth, &floorHeight);
    int32_t backOffset = 0, unused = 0;
    GetGumpArtSize(BackButtonOffsetArt, &backOffset, &unused);
    // Large floor buttons line up six pixels from the right edge. They are stacked by the measured
    // height: with a height of 20, floors 3, 2 and 1 start at y 72, 92 and 112 below floor 4 at
    // 50.
    const int32_t floorX = WindowWidth - floorWidth - 6;

    const auto caption = [this](DesignerControl control, int32_t y, int32_t text) {
        auto* captionView = new HtmlView(this, 0, StairCaptionStyle, false, false);
        captionView->SetRect(137, y, 90, 50);
        // Held in a local because the text is passed on as a view, whose characters must stay
        // alive during the call. Text without a buffer is passed as an empty view.
        const WideString words = LocalisedText(text);
        captionView->SetText(
            words.c_str() != nullptr ? std::u16string_view(words.c_str()) : std::u16string_view(), 0);
        captionView->Link(this);
        captionView->SetVisible(false);
        controls_[static_cast<size_t>(control)] = captionView;
    };
    caption(DesignerControl::StairCaptionTop, 51, StairCaptionTopText);
    caption(DesignerControl::StairCaptionBottom, 111, StairCaptionBottomText);

    // One button of the strip. The callbacks capture nothing and get the window as their argument,
    // which Self turns back into its real type.
    struct ButtonRow {
        DesignerControl control;
        int32_t x, y;
        ArtPair art;
        int32_t tooltip;
        ButtonCallback callback;
    };
    // Each floor has a large and a small button, and both call DesignFloor with the same level, so
    // UpdateFloorButtons has to keep the two sets alike.
    const ButtonRow firstButtons[] = {
        {DesignerControl::Floor4, floorX, 50, TopFloorArt, 1061036, [](Gump* p) { Self(p).DesignFloor(4); }},
        {DesignerControl::Floor3, floorX, floorHeight + 52, MiddleFloorArt, 1061035,
         [](Gump* p) { Self(p).DesignFloor(3); }},
        {DesignerControl::Floor2, floorX, 2 * floorHeight + 52, MiddleFloorArt, 1061034,
         [](Gump* p) { Self(p).DesignFloor(2); }},
        {DesignerControl::Floor1, floorX, 3 * floorHeight + 52, GroundFloorArt, 1061033,
         [](Gump* p) { Self(p).DesignFloor(1); }},
        {DesignerControl::SmallFloor4, 583, 42, SmallTopFloorArt, 1061036,
         [](Gump* p) { Self(p).DesignFloor(4); }},
        {DesignerControl::SmallFloor3, 582, 56, SmallMiddleFloorArt, 1061035,
         [](Gump* p) { Self(p).DesignFloor(3); }},
        {DesignerControl::SmallFloor2, 583, 73, SmallMiddleFloorArt, 1061034,
         [](Gump* p) { Self(p).DesignFloor(2); }},
        {DesignerControl::SmallFloor1, 583, 96, SmallGroundFloorArt, 1061033,
         [](Gump* p) { Self(p).DesignFloor(1); }},
        {DesignerControl::Walls, 9, 41, {22100, 22102}, 1061016, [](Gump* p) { Self(p).DesignShowWalls(); }},
        {DesignerControl::Doors, 39, 40, {22103, 22105}, 1061017, [](Gump* p) { Self(p).DesignShowDoors(); }},
        {DesignerControl::Floors,
         70,
         40,
         {22106, 22108},
         1061018,
         [](Gump* p) { Self(p).DesignShowFloors(); }},
        {DesignerControl::Stairs,
         9,
         72,
         {22109, 22111},
         1061019,
         [](Gump* p) { Self(p).DesignShowStairs(); }},
        {DesignerControl::Roofs, 39, 72, {22408, 22410}, 1063364, [](Gump* p) { Self(p).DesignShowRoofs(); }},
        {DesignerControl::Misc, 69, 72, {22115, 22117}, 1061021, [](Gump* p) { Self(p).DesignShowMisc(); }},
    };
    for (const ButtonRow& row : firstButtons) {
        auto* button = new DesignerButton(row.x, row.y, row.art, row.callback);
        button->SetTooltipId(row.tooltip);
        button->Link(this);
        controls_[static_cast<size_t>(row.control)] = button;
    }

    // The toggles have no callback. Their changes arrive in OnChildChanged, which tells them apart
    // by address.
    const auto toggle = [this](DesignerControl control, int32_t x, int32_t y, ArtPair art, int32_t tooltip) {
        auto* box = new ToggleControl(x, y, art.up, art.down, ToggleFont, ToggleHue, "", false, 0, 0);
        box->SetTooltipId(tooltip);
        box->Link(this);
        controls_[static_cast<size_t>(control)] = box;
    };
    toggle(DesignerControl::Erase, 9, 100, {22118, 22120}, 1061022);

    const ButtonRow secondButtons[] = {
        {DesignerControl::Pick, 39, 100, {22121, 22123}, 1061023, [](Gump* p) { Self(p).DesignPick(); }},
        {DesignerControl::Commands,
         69,
         100,
         {22124, 22126},
         1061024,
         [](Gump* p) { Self(p).DesignShowCommands(); }},
        {DesignerControl::Floor4View, 533, 42, TopViewArts.shown, 1061032,
         [](Gump* p) { Self(p).DesignCycleFloorView(4); }},
        {DesignerControl::Floor3View, 533, 64, MiddleViewArts.shown, 1061031,
         [](Gump* p) { Self(p).DesignCycleFloorView(3); }},
        {DesignerControl::Floor2View, 533, 86, MiddleViewArts.shown, 1061030,
         [](Gump* p) { Self(p).DesignCycleFloorView(2); }},
        {DesignerControl::Floor1View, 533, 108, GroundViewArts.shown, 1061029,
         [](Gump* p) { Self(p).DesignCycleFloorView(1); }},
        {DesignerControl::PreviousPage,
         110,
         63,
         {22053, 22055},
         1061028,
         [](Gump* p) { Self(p).DesignPreviousPage(); }},
        {DesignerControl::NextPage,
         510,
         63,
         {22056, 22058},
         1061027,
         [](Gump* p) { Self(p).DesignNextPage(); }},
    };
    for (const ButtonRow& row : secondButtons) {
        auto* button = new DesignerButton(row.x, row.y, row.art, row.callback);
        button->SetTooltipId(row.tooltip);
        button->Link(this);
        controls_[static_cast<size_t>(row.control)] = button;
    }

    struct CommandRow {
        DesignerControl control;
        int32_t x, y;
        const char* label;
        int32_t tooltip;
        ButtonCallback callback;
    };
    // These share the palette's area with the pieces, so they are visible in the commands view and
    // hidden in the others.
    const CommandRow commands[] = {
        {DesignerControl::Backup, 150, 50, "Backup", 1061041, [](Gump* p) { Self(p).DesignBackup(); }},
        {DesignerControl::Restore, 150, 90, "Restore", 1061043, [](Gump* p) { Self(p).DesignRestore(); }},
        {DesignerControl::Synch, 270, 50, "Synch", 1061044, [](Gump* p) { Self(p).DesignSynch(); }},
        {DesignerControl::Clear, 270, 90, "Clear", 1061045, [](Gump* p) { Self(p).DesignClear(); }},
        {DesignerControl::Commit, 390, 50, "Commit", 1061042, [](Gump* p) { Self(p).DesignCommit(); }},
        {DesignerControl::Revert, 390, 90, "Revert", 1061047, [](Gump* p) { Self(p).DesignRevert(); }},
    };
    for (const CommandRow& row : commands) {
        auto* button = new TextButton(row.x, row.y, ButtonType::Push, 0, row.callback, CommandButtonArt,
                                      CommandButtonArt, 0);
        button->SetLabel(WideString(row.label));
        button->SetTooltipId(row.tooltip);
        button->Link(this);
        controls_[static_cast<size_t>(row.control)] = button;
    }

    toggle(DesignerControl::Alternate, 229, 9, {22059, 22062}, 1061026);
    // Stays hidden until Refresh finds the view of single wall pieces, where the toggle has a
    // meaning.
    Control(DesignerControl::Alternate)->SetVisible(false);

    // The Back button's x is 175 less half the measured width: a width of 60 puts it at 145. Back
    // and the two roof buttons are hidden below until a view needs them.
    const ButtonRow lastButtons[] = {
        {DesignerControl::Back,
         175 - backOffset / 2,
         5,
         {22050, 22052},
         1061025,
         [](Gump* p) { Self(p).DesignBack(); }},
        {DesignerControl::LowerRoof,
         305,
         0,
         {22411, 22413},
         1063393,
         [](Gump* p) { Self(p).DesignLowerRoof(); }},
        {DesignerControl::RaiseRoof,
         349,
         0,
         {22414, 22416},
         1063392,
         [](Gump* p) { Self(p).DesignRaiseRoof(); }},
        {DesignerControl::Help, 460, 18, {22153, 22155}, 1061037, [](Gump* p) { Self(p).DesignHelp(); }},
    };
    for (const ButtonRow& row : lastButtons) {
        auto* button = new DesignerButton(row.x, row.y, row.art, row.callback);
        button->SetTooltipId(row.tooltip);
        button->Link(this);
        controls_[static_cast<size_t>(row.control)] = button;
    }
    for (const DesignerControl hidden :
         {DesignerControl::Back, DesignerControl::LowerRoof, DesignerControl::RaiseRoof}) {
        Control(hidden)->SetVisible(false);
    }
    SetCommandButtonsVisible(false);
}

ToggleControl* HouseDesignerGump::EraseToggle() const {
    return static_cast<ToggleControl*>(Control(DesignerControl::Erase));
}

ToggleControl* HouseDesignerGump::AlternateToggle() const {
    return static_cast<ToggleControl*>(Control(DesignerControl::Alternate));
}

void HouseDesignerGump::DesignFloor(int32_t level) {
    HouseDesigner::SwitchFloor(level);
}

void HouseDesignerGump::DesignNextPage() {
    palette_.NextPage();
}

void HouseDesignerGump::DesignPreviousPage() {
    palette_.PreviousPage();
}

void HouseDesignerGump::DesignShowWalls() {
    // The list goes back to its first page before SetView, because the Refresh inside SetView
    // rebuilds and draws that page. The misc and roof categories do the same.
    palette_.SetPage(DesignerTilePalette::List::Walls, 0);
    SetView(DesignerTilePalette::WallCategoriesView);
}

void HouseDesignerGump::DesignShowFloors() {
    SetView(DesignerTilePalette::FloorsView);
}

void HouseDesignerGump::DesignShowDoors() {
    SetView(DesignerTilePalette::DoorsView);
}

void HouseDesignerGump::DesignShowStairs() {
    SetView(DesignerTilePalette::StairsView);
}

void HouseDesignerGump::DesignShowMisc() {
    palette_.SetPage(DesignerTilePalette::List::Misc, 0);
    SetView(DesignerTilePalette::MiscCategoriesView);
}

void HouseDesignerGump::DesignShowTeleporters() {
    SetView(DesignerTilePalette::TeleportersView);
}

void HouseDesignerGump::DesignShowRoofs() {
    palette_.SetPage(DesignerTilePalette::List::Roofs, 0);
    SetView(DesignerTilePalette::RoofCategoriesView);
}

void HouseDesignerGump::DesignPick() {
    // The eraser is switched off before the tool is chosen. OnChildChanged answers an unchecked
    // eraser with the neutral tool and an end of targeting, which in the other order would undo
    // the pick.
    EraseToggle()->SetChecked(false);
    HouseDesigner::SetTool(5);
    HouseDesigner::BeginPicking();
}

void HouseDesignerGump::DesignShowCommands() {
    SetView(CommandsView);
    SetCommandButtonsVisible(true);
}

void HouseDesignerGump::DesignBack() {
    if (palette_.View() == DesignerTilePalette::WallsView) {
        DesignShowWalls();
    } else if (palette_.View() == DesignerTilePalette::MiscView) {
        DesignShowMisc();
    } else {
        // Back is shown for wall pieces, misc pieces and roof pieces, so what remains here is the
        // view of roof pieces.
        DesignShowRoofs();
    }
}

// The cycle changes pieces in the world and one button's picture, so the floor-view buttons are
// updated without repainting the palette.
void HouseDesignerGump::DesignCycleFloorView(int32_t level) {
    HouseDesigner::CycleFloorState(level);
    UpdateFloorViewButtons();
}

void HouseDesignerGump::DesignHelp() {
    Help::OpenTopic(HelpTopic, true);
}

void HouseDesignerGump::DesignBackup() {
    HouseDesigner::SendBackup();
}

void HouseDesignerGump::DesignCommit() {
    HouseDesigner::Commit();
}

void HouseDesignerGump::DesignRestore() {
    HouseDesigner::SendRestore();
}

void HouseDesignerGump::DesignSynch() {
    HouseDesigner::SendSynch();
}

void HouseDesignerGump::DesignClear() {
    HouseDesigner::SendClear();
}

void HouseDesignerGump::DesignRevert() {
    HouseDesigner::SendRevert();
}

void HouseDesignerGump::DesignRaiseRoof() {
    HouseDesigner::ChangeRoofLevel(3);
}

void HouseDesignerGump::DesignLowerRoof() {
    HouseDesigner::ChangeRoofLevel(-3);
}

// The common path for changing the view. Targeting and the chosen graphic are dropped, so that a
// piece picked in the old view is not placed from the new one, and the eraser is switched off.
// Refresh must follow EnterView, because it takes the view from the palette.
void HouseDesignerGump::SetView(int32_t newView) {
    palette_.EnterView(newView);
    HouseDesigner::StopTargeting();
    TheHouseDesignerState().selectedGraphic = -1;
    Refresh();
    SetCommandButtonsVisible(newView == CommandsView);
    // Roof mode is on just while single roof pieces are shown; any other view, the roof categories
    // included, turns it off.
    HouseDesigner::SetRoofMode(newView == RoofPiecesView);
    EraseToggle()->SetChecked(false);
}

bool HouseDesignerGump::IsAlternateChecked() const {
    return AlternateToggle()->IsChecked();
}

void HouseDesignerGump::CheckAlternate() {
    AlternateToggle()->SetChecked(true);
}

void HouseDesignerGump::UncheckErase() {
    EraseToggle()->SetChecked(false);
}

void HouseDesignerGump::ShowCatalogueEntry(int32_t graphic, int32_t kind, int32_t category, int32_t entry,
                                           bool alternate) {
    palette_.ShowCatalogueEntry(graphic, kind, category, entry, alternate ? 1 : 0);
}

void HouseDesignerGump::SetCommandButtonsVisible(bool visible) {
    for (const DesignerControl command :
         {DesignerControl::Backup, DesignerControl::Restore, DesignerControl::Synch, DesignerControl::Clear,
          DesignerControl::Commit, DesignerControl::Revert}) {
        Control(command)->SetVisible(visible);
    }
}

// Returns to the neutral tool but, unlike SetView, keeps the current view and page.
void HouseDesignerGump::ResetTool() {
    TheHouseDesignerState().selectedGraphic = -1;
    HouseDesigner::SetTool(HouseDesigner::NeutralTool);
    HouseDesigner::StopTargeting();
    EraseToggle()->SetChecked(false);
}

// Marks the current floor on both sets of buttons and fits them to a house of three or four
// floors. With three floors, the controls of floor 4 disappear and floor 3 takes the top-floor
// art.
void HouseDesignerGump::UpdateFloorButtons() {
    const int32_t current = HouseDesigner::GetCurrentFloor();
    const bool fourFloors = HouseDesigner::GetFloorCount(-1, -1) == 4;
    const auto chosen = [current](int32_t level, ArtPair plain, ArtPair marked) {
        return current == level ? marked : plain;
    };
    // Shows a small button as pressed by exchanging its pictures: with floor 2 current, its pair
    // 22222, 22226 becomes 22226, 22222.
    const auto swapped = [current](int32_t level, ArtPair art) {
        return current == level ? ArtPair{art.down, art.up} : art;
    };
    Control(DesignerControl::Floor4)->SetVisible(fourFloors);
    Control(DesignerControl::SmallFloor4)->SetVisible(fourFloors);
    Control(DesignerControl::Floor4View)->SetVisible(fourFloors);
    if (fourFloors) {
        AsDesignerButton(Control(DesignerControl::Floor4))
            ->SetArts(chosen(4, TopFloorArt, TopFloorChosenArt));
        AsDesignerButton(Control(DesignerControl::Floor3))
            ->SetArts(chosen(3, MiddleFloorArt, MiddleFloorChosenArt));
        AsDesignerButton(Control(DesignerControl::SmallFloor4))->SetArts(swapped(4, SmallTopFloorArt));
        AsDesignerButton(Control(DesignerControl::SmallFloor3))->SetArts(swapped(3, SmallMiddleFloorArt));
    } else {
        AsDesignerButton(Control(DesignerControl::Floor3))
            ->SetArts(chosen(3, TopFloorArt, TopFloorChosenArt));
        AsDesignerButton(Control(DesignerControl::SmallFloor3))->SetArts(swapped(3, SmallTopFloorArt));
    }
    AsDesignerButton(Control(DesignerControl::Floor2))
        ->SetArts(chosen(2, MiddleFloorArt, MiddleFloorChosenArt));
    AsDesignerButton(Control(DesignerControl::Floor1))
        ->SetArts(chosen(1, GroundFloorArt, GroundFloorChosenArt));
    AsDesignerButton(Control(DesignerControl::SmallFloor2))->SetArts(swapped(2, SmallMiddleFloorArt));
    AsDesignerButton(Control(DesignerControl::SmallFloor1))->SetArts(swapped(1, SmallGroundFloorArt));
}

void HouseDesignerGump::UpdateFloorViewButtons() {
    const bool fourFloors = HouseDesigner::GetFloorCount(-1, -1) == 4;
    const auto show = [](Gump* button, const FloorViewArts& arts, int32_t state) {
        // State 0 has a picture of its own; above it, 1, 3 and 5 take the odd pair and 2, 4 and 6
        // the even one. The two odd states that treat tall and low pieces differently therefore
        // look the same on the button as state 5.
        const ArtPair art = state == 0 ? arts.shown : (state % 2 == 1 ? arts.odd : arts.even);
        AsDesignerButton(button)->SetArts(art);
    };
    show(Control(DesignerControl::Floor1View), GroundViewArts, HouseDesigner::GetFloorState(1));
    show(Control(DesignerControl::Floor2View), MiddleViewArts, HouseDesigner::GetFloorState(2));
    show(Control(DesignerControl::Floor3View), fourFloors ? MiddleViewArts : TopViewArts,
         HouseDesigner::GetFloorState(3));
    show(Control(DesignerControl::Floor4View), TopViewArts, HouseDesigner::GetFloorState(4));
}

// Brings controls and picture up to date. The palette's page is rebuilt first, since the paging
// buttons and the drawing below depend on it. The picture is then painted from scratch, so nothing
// drawn for an earlier view can remain.
void HouseDesignerGump::Refresh() {
    palette_.RebuildPage();
    UpdateFloorViewButtons();
    UpdateFloorButtons();
    const int32_t view = palette_.View();
    AlternateToggle()->SetVisible(view == DesignerTilePalette::WallsView);
    Control(DesignerControl::Back)
        ->SetVisible(view == DesignerTilePalette::WallsView || view == DesignerTilePalette::MiscView ||
                     view == RoofPiecesView);
    Control(DesignerControl::LowerRoof)->SetVisible(view == RoofPiecesView);
    Control(DesignerControl::RaiseRoof)->SetVisible(view == RoofPiecesView);
    // The paging buttons appear when there is more than one page to turn to.
    Control(DesignerControl::PreviousPage)->SetVisible(palette_.PageCount() > 1);
    Control(DesignerControl::NextPage)->SetVisible(palette_.PageCount() > 1);

    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        picture = CreateLayerPicture(0);
    } else {
        // The picture is used again from one refresh to the next. Clearing it to 0 removes the old
        // drawing before the new one goes on.
        std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    }
    // Without a picture there is nothing to paint on, but the controls above have already been
    // updated.
    if (picture == nullptr) {
        return;
    }
    TileArtInRect(121, 36, 397, 120, PaletteBackgroundArt, *picture, false);
    const bool stairs = view == DesignerTilePalette::StairsView;
    if (stairs) {
        TileArtInRect(121, 96, 397, 2, StairDividerArt, *picture, false);
    }
    Control(DesignerControl::StairCaptionTop)->SetVisible(stairs);
    Control(DesignerControl::StairCaptionBottom)->SetVisible(stairs);
    // Later steps paint over earlier ones: the palette lies on the tiled background, followed by
    // the header strip, the palette's decorations and the counters on top.
    palette_.DrawPalette(*picture);
    DrawHeaderStrip(*picture);
    palette_.DrawDecorations(*picture);
    DrawCounters(*picture);
}

void HouseDesignerGump::DrawHeaderStrip(Image16& picture) {
    Painter painter(picture.View());
    int32_t leftWidth = 0, unused = 0;
    GetGumpArtSize(HeaderLeftArt, &leftWidth, &unused);
    const int32_t rightArt =
        HouseDesigner::GetFloorCount(-1, -1) == 4 ? HeaderRightArt : HeaderRightThreeFloorsArt;
    int32_t rightWidth = 0;
    // The right end is placed by the width of the four-floor art even when the three-floor art is
    // drawn, so the strip ends at the same place for both.
    GetGumpArtSize(HeaderRightArt, &rightWidth, &unused);
    const int32_t rightX = WindowWidth - 1 - rightWidth;
    int32_t middleWidth = 0, middleHeight = 0;
    // The middle is tiled to fill whatever lies between the two ends. It is left out when its art
    // has no size or the ends leave no room, which would give a width of zero or less.
    if (GetGumpArtSize(HeaderMiddleArt, &middleWidth, &middleHeight) && rightX > leftWidth) {
        TileArtInRect(leftWidth, HeaderY, rightX - leftWidth, middleHeight, HeaderMiddleArt, picture, false);
    }
    DrawGumpArt(painter, Blit_CopyKeyed, HeaderLeftArt, 0, HeaderY);
    DrawGumpArt(painter, Blit_CopyKeyed, rightArt, rightX, HeaderY);
}

void HouseDesignerGump::DrawCounters(Image16& picture) {
    Painter painter(picture.View());
    // The component count includes doors and teleporters, so they are taken off to show the two
    // kinds apart.
    const int32_t pieces = HouseDesigner::ComponentCount() - HouseDesigner::DoorCount();
    const int32_t doors = HouseDesigner::DoorCount();
    const std::string piecesText = Number(pieces);
    // Measured so that the number ends at x 79, just before the colon: a text 21 pixels wide
    // starts at 58. The door count starts at 94 and grows to the right.
    const int32_t piecesWidth =
        AsciiFont::TextWidth(CounterFont, static_cast<int32_t>(piecesText.size()), piecesText.c_str());
    // A counter turns red as it reaches its limit, when the next piece would be refused.
    DrawTextAt(painter, 79 - piecesWidth, CounterY, CounterFont,
               pieces >= HouseDesigner::GetMaxComponents() ? LimitReachedHue : CounterHue, piecesText);
    DrawTextAt(painter, 84, CounterY, CounterFont, CounterHue, ":");
    DrawTextAt(painter, 94, CounterY, CounterFont,
               doors >= HouseDesigner::GetMaxDoors(-1) ? LimitReachedHue : CounterHue, Number(doors));
    DrawTextAt(painter, 524, CounterY, CounterFont, CounterHue, Number(HouseDesigner::GetCost()));
    if (palette_.View() == RoofPiecesView) {
        const int32_t level = HouseDesigner::GetRoofLevel();
        DrawTextAt(painter, level == 1 ? 408 : 405, 31, RoofLevelFont, RoofLevelHue, Number(level));
    }
}

// A point that misses the window's own shape still counts when it lies on a visible control, so
// buttons over transparent parts can be clicked. The point goes through screen coordinates,
// because each control tests in its own.
bool HouseDesignerGump::HitTest(int32_t x, int32_t y) const {
    if (Gump::HitTest(x, y)) {
        return true;
    }
    int32_t screenX = x, screenY = y;
    LocalToScreen(screenX, screenY);
    return std::any_of(controls_.begin(), controls_.end(), [screenX, screenY](const Gump* control) {
        // Hidden controls must not count, or the command buttons would catch clicks in views that
        // do not show them.
        if (control == nullptr || !control->IsVisible()) {
            return false;
        }
        int32_t controlX = screenX, controlY = screenY;
        control->ScreenToLocal(controlX, controlY);
        return control->HitTest(controlX, controlY);
    });
}

// Answers the two toggles. Checking the eraser starts tool 1 and its targeting, and unchecking it
// returns to the neutral tool. For the alternate toggle a refresh is enough, as it rebuilds the
// palette's page.
void HouseDesignerGump::OnChildChanged(Gump* child) {
    if (child == EraseToggle()) {
        if (EraseToggle()->IsChecked()) {
            HouseDesigner::SetTool(1);
            HouseDesigner::BeginErasing();
        } else {
            HouseDesigner::SetTool(HouseDesigner::NeutralTool);
            HouseDesigner::StopTargeting();
        }
        Refresh();
    } else if (child == AlternateToggle()) {
        Refresh();
    }
}

// Looks for a text from the most particular to the most general: the fixed areas for limits, cost
// and roof level, then the palette piece at the point, then the window's own tooltip. The point
// arrives in screen coordinates and is converted first, because the areas are given relative to
// the window.
WideString HouseDesignerGump::GetTooltipText(int32_t x, int32_t y) {
    ScreenToLocal(x, y);
    if (Inside(x, y, 38, 115, 122, 152)) {
        WideString text = LocalisedText(LimitsTooltip);
        // The two limits fill the places in the text as arguments separated by a tab, such as 1500
        // and 20 with a tab between them. The characters are digits and tabs, so widening them one
        // by one loses nothing.
        const std::string limits =
            Number(HouseDesigner::GetMaxComponents()) + "\t" + Number(HouseDesigner::GetMaxDoors(-1));
        const std::u16string arguments(limits.begin(), limits.end());
        FormatCliloc(text, arguments.c_str(), LimitsTooltip, false);
        return text;
    }
    if (Inside(x, y, 522, 115, 606, 152)) {
        return LocalisedText(CostTooltip);
    }
    if (Inside(x, y, 400, 12, 424, 36)) {
        return LocalisedText(RoofLevelTooltip);
    }
    // No piece at the point and a piece without a positive text id are treated alike: the search
    // goes on to the window's own tooltip.
    if (const int32_t piece = palette_.PaletteTooltip(x, y).value_or(0); piece > 0) {
        return LocalisedText(piece);
    }
    if (TooltipId() == -1 || TooltipId() == NoTooltipId) {
        return WideString();
    }
    return LocalisedText(TooltipId());
}

void HouseDesignerGump::Draw(Painter& painter) {
    // Edits do not repaint the window themselves; they change the counts, which are compared here.
    // Several edits between two draws thus cost one refresh, and a new design causes one because
    // its reported counts start at -1.
    if (HouseDesigner::HaveCountsChanged()) {
        Refresh();
    }
    // The strip is as wide as the smallest screen: wholly on it, whatever the screen size became.
    ClampToScreen();
    Gump::Draw(painter);
}

// A press both prepares a drag and goes to the palette, so a piece can be chosen with the same
// button that moves the window.
void HouseDesignerGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    pressX_ = x;
    pressY_ = y;
    dragging_ = true;
    palette_.ClickPalette(x, y);
}

void HouseDesignerGump::OnLButtonUp(int32_t, int32_t) {
    dragging_ = false;
    ReleaseMouseCapture(this);
}

void HouseDesignerGump::OnMouseDrag(int32_t x, int32_t y) {
    if (dragging_) {
        // Moves by the distance from the press point: pressed at 100 and now at 112, the window
        // goes 12 to the right. The press point stays as it was, since the window follows and the
        // pointer is over the same spot again.
        MoveBy(x - pressX_, y - pressY_, true);
        ClampToScreen();
    }
}

void OpenHouseDesignerGump() {
    // The pointer is not kept, because the constructor stores the window in the shared reference
    // itself and replaces one that is already open.
    new HouseDesignerGump(50, 50);
}

void CloseHouseDesignerGump() {
    if (HouseDesignerGump* window = OpenWindow().Get()) {
        window->Close();
    }
}

void RefreshHouseDesignerGump() {
    if (HouseDesignerGump* window = OpenWindow().Get()) {
        window->Refresh();
    }
}

void ShowHouseCatalogueEntry(int32_t graphic, int32_t kind, int32_t category, int32_t id, bool alternate) {
    if (HouseDesignerGump* window = OpenWindow().Get()) {
        window->ShowCatalogueEntry(graphic, kind, category, id, alternate);
    }
}

void ResetOpenHouseDesignerTool() {
    if (HouseDesignerGump* window = OpenWindow().Get()) {
        window->ResetTool();
    }
}
