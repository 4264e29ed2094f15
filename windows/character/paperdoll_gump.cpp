/*
 * Paints a mobile's body and worn items as a doll and turns the mouse on it into server requests,
 * item lifts and window openings. Draw repaints the stored picture through Redraw when dirty_ is
 * set, then copies it to the screen with the buttons on top. Mouse positions go through LayerAt,
 * which names the worn layer under a point, and ItemOn, which turns that layer into an item. A
 * press is held in clickState_ until a drag, a second press, a timeout or the mouse leaving
 * decides what it was. The window keeps its mobile by serial and looks it up at each use, so the
 * code must cope with the mobile being gone. The free functions at the end let other code refresh
 * open paperdolls or ask them for a layer.
 */
#include "windows/character/paperdoll_gump.h"

#include "chat/chat_services.h"
#include "core/call_hook.h"
#include "core/missing_resources.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "resources/account_features.h"
#include "resources/ascii_font.h"
#include "resources/def_tables.h"
#include "resources/gump_art.h"
#include "resources/tile_data.h"
#include "settings/option_values.h"
#include "settings/preferences.h"
#include "ui/application_requests.h"
#include "ui/button.h"
#include "ui/desktop_layout.h"
#include "ui/game_window_kinds.h"
#include "ui/gump_ids.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/main_menu_requests.h"
#include "ui/mouse_capture.h"
#include "ui/targeting.h"
#include "view/world_actions.h"
#include "windows/containers/drag_gump.h"
#include "windows/desktop/game_window_settings.h"
#include "windows/desktop/window_openers.h"
#include "windows/properties/item_properties.h"
#include "windows/social/profile_gump.h"
#include "windows/view_overlays/bark_gump.h"
#include "world/dynamic_object.h"
#include "world/equipment_layers.h"
#include "world/gump_owner.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/object_use.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/player_session.h"
#include "world/world_model.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace {

constexpr int32_t BodyLeft = 8;
constexpr int32_t BodyTop = 19;
constexpr int32_t UnhuedBackpackLeft = 3;
constexpr int32_t ProfileBoxArt = 2002;
constexpr int32_t ProfileBoxX = 23;
constexpr int32_t PartyBoxX = 37;
constexpr int32_t BoxTop = 196;
constexpr int32_t SlotFrameArt = 9028;
constexpr int32_t SlotBackgroundArt = 9274;
constexpr int32_t SlotLeft = 2;
constexpr int32_t SeekerArt = 113;
constexpr int32_t SeekerX = 80;
constexpr int32_t SeekerY = 4;
constexpr int32_t SeekerSize = 32;
constexpr int32_t AbilityBookArt = 11060;
constexpr int32_t AbilityBookX = 156;
constexpr int32_t AbilityBookY = 198;
constexpr int32_t TitleFont = 1;
constexpr uint16_t TitleHue = 902;
constexpr int32_t TitleWrap = 186;
constexpr int32_t TitleLineHeight = 13;
constexpr int32_t ItemArtBase = 50000;
constexpr int32_t FemaleArtBase = 60000;
constexpr int32_t FemaleArtStep = 10000;
constexpr int32_t MaleBase = 400;
constexpr int32_t FemaleBase = 401;
constexpr uint16_t GreyBodyHue = 1002;
constexpr uint16_t SpecialBody = 987;
constexpr int32_t SpecialBodyArt = 50987;
// LayerAt passes over items whose animation id is this or higher, as it does for ids of zero or
// below.
constexpr int32_t FirstSkippedAnim = 65526;
constexpr uint32_t GreyHuedFlag = 0x40000;
constexpr uint32_t AbilityBookListFlag = 0x20;
constexpr int32_t PairedGloveLayer = 3;
constexpr int32_t PairedGloveAnim = 476;
constexpr uint8_t StatusRequest = 4;
constexpr uint8_t SkillsRequest = 5;
constexpr uint32_t ItemSerialBit = 0x40000000u;
constexpr uint16_t NoGhostMessageGraphic = 51;
constexpr char DeadMessage[] = "I am dead and cannot do that.";
constexpr char QuitQuestion[] = "Quit         Tolvar Online?";

// One framed box on the left edge of the player's own doll: the row its frame starts at and the
// equipment layer it shows. Redraw and LayerAt both walk the same table, so drawing and clicking
// stay in step.
struct SideSlot {
    int32_t top;
    int32_t layer;
};
constexpr std::array<SideSlot, 4> SideSlots{{{75, 18}, {96, 10}, {117, 8}, {138, 14}}};

// Layer-4 pictures that give way to their paired forms when layer 3 is worn with them.
constexpr std::array<std::pair<int32_t, int32_t>, 10> PairedArt{{{50423, 59992},
                                                                 {50487, 59991},
                                                                 {50488, 59990},
                                                                 {50489, 59989},
                                                                 {50552, 59988},
                                                                 {60423, 59998},
                                                                 {60487, 59997},
                                                                 {60488, 59996},
                                                                 {60489, 59995},
                                                                 {60552, 59994}}};

// A picture with an entry but no width or height counts as missing, and a negative id is turned
// away before the lookups see it.
bool ArtExists(int32_t art) {
    int32_t width = 0, height = 0;
    return art >= 0 && GumpArtExists(art) && GetGumpArtSize(art, &width, &height) && width > 0 && height > 0;
}

// The size stays 0 by 0 if the lookup writes nothing, so code that needs a real extent has to
// clamp it, as the constructor does.
Size ArtSize(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return {width, height};
}

int32_t AnimOf(uint16_t graphic) {
    return StaticTileOf(graphic).animationId;
}

bool AbilityBookAllowed() {
    return (AccountFeatures::CharacterListFlags() & AbilityBookListFlag) != 0 ||
           ThePreferenceState().InEditServerMode();
}

// The worn picture and hue: the art by anim id, through gump.def when the art is missing.
struct WornPicture {
    int32_t art = -1;
    uint16_t hue = 0;
};

// Finds a picture that can really be drawn. The requested art wins if it exists; otherwise
// gump.def supplies a replacement, and a picture with art -1 comes back when that fails too.
// Callers test for art below zero and skip the item.
WornPicture ResolveWornPicture(int32_t art, uint16_t hue, int32_t genderBase) {
    if (ArtExists(art)) {
        return {art, hue};
    }
    const DefTable* table = DefTables::Get(DefTableSlot::Gump);
    // The range is checked before the cast, because narrowing to 16 bits would turn 65537 into 1
    // and find another picture's entry.
    if (table == nullptr || art < 0 || art > 0xFFFF || !table->Contains(static_cast<uint16_t>(art))) {
        // The worn item is left off the doll: the installation lacks its picture.
        if (art >= 0) {
            NoteMissingResource(ResourceKind::GumpArt, art);
        }
        return {};
    }
    // The item's own hue outranks the one in the table, which is used only for an item without a
    // hue.
    if (hue == 0) {
        if (const DefEntry* entry = table->Find(static_cast<uint16_t>(art))) {
            hue = static_cast<uint16_t>(entry->value);
        }
    }
    int32_t replaced = table->Lookup(static_cast<uint16_t>(art), 0);
    // A replacement from the male range is moved to its female twin when that exists: for a female
    // body 50430 becomes 60430, and stays 50430 if there is no such picture.
    if (replaced < FemaleArtBase && genderBase == FemaleBase && ArtExists(replaced + FemaleArtStep)) {
        replaced += FemaleArtStep;
    }
    return ArtExists(replaced) ? WornPicture{replaced, hue} : WornPicture{};
}

// Turns a worn item into its doll picture. Animation 430 gives 50430, or 60430 on a female body
// that has that picture. On layer 4, with animation 476 worn on layer 3, animation 423 gives 50423
// and then 59992, or 60423 and then 59998 on a female body.
WornPicture PictureOf(uint16_t graphic, uint16_t hue, int32_t layer, int32_t genderBase, int32_t layer3Anim) {
    const int32_t anim = AnimOf(graphic);
    int32_t art = ItemArtBase + anim;
    if (genderBase == FemaleBase && ArtExists(FemaleArtBase + anim)) {
        art = FemaleArtBase + anim;
    }
    if (layer == 4 && layer3Anim == PairedGloveAnim) {
        for (const auto& [from, to] : PairedArt) {
            if (art == from) {
                art = to;
                break;
            }
        }
    }
    return ResolveWornPicture(art, hue, genderBase);
}

// Hues count from 1 and table entries from 0, and only the low 14 bits matter: hue 1 and hue
// 0x8001 both give entry 0. Hue 0 means no hue and would wrap to 0x3FFF.
int32_t HueEntry(uint16_t hue) {
    return (hue - 1) & 0x3FFF;
}

// The opaque part of a run-length picture; empty when it has none.
Rect OpaqueBounds(const RleImage& image) {
    // The bounds start inside out so that the first opaque run sets all four sides. If no run is
    // found, left stays at or beyond right and the empty rectangle is returned.
    Rect bounds{image.Width(), image.Height(), 0, 0};
    for (int32_t row = 0; row < image.Height(); ++row) {
        RleImage::RowRuns runs = image.Row(row);
        RleImage::Run run;
        int32_t x = 0;
        while (runs.Next(run)) {
            // Each run first skips transparent pixels and then covers opaque ones: a skip of 3 and
            // a count of 5 from column 0 covers columns 3 to 7, so right becomes 8.
            x += run.skip;
            if (run.count > 0) {
                bounds.left = std::min(bounds.left, x);
                bounds.right = std::max(bounds.right, x + run.count);
                bounds.top = std::min(bounds.top, row);
                bounds.bottom = std::max(bounds.bottom, row + 1);
            }
            x += run.count;
        }
    }
    return bounds.left < bounds.right ? bounds : Rect{};
}

// Draws background, frame and item in that order, each over the last. An item without art still
// gets its empty frame.
void DrawSideSlotItem(Painter& painter, const DynamicObject& item, int32_t top) {
    const Size frame = ArtSize(SlotFrameArt);
    {
        // The clip is set on a copy of the painter, so it trims the background to the frame's size
        // without limiting the frame and the item drawn afterwards.
        Painter background = painter;
        background.SetClip({SlotLeft, top, SlotLeft + frame.width, top + frame.height});
        DrawGumpArt(background, Blit_CopyKeyed, SlotBackgroundArt, SlotLeft, top);
    }
    DrawGumpArt(painter, Blit_CopyKeyed, SlotFrameArt, SlotLeft, top);
    const RleImage* art = item.GetArt();
    if (art == nullptr) {
        return;
    }
    const Rect opaque = OpaqueBounds(*art);
    // Centres the visible part of the art, not its whole canvas. With a frame 20 wide and opaque
    // columns 10 to 21, x is 2 + (20 - 12) / 2 - 10 = -4, which puts the first visible column at
    // 6, four pixels inside the frame.
    const int32_t x = SlotLeft + (frame.width - opaque.Width()) / 2 - opaque.left;
    const int32_t y = top + (frame.height - opaque.Height()) / 2 - opaque.top;
    if (item.hue == 0) {
        painter.DrawRle(Blit_CopyKeyed, art, x, y);
        return;
    }
    // Hues above 60000 all share entry 1; the others use the entry one below their number.
    painter.SetHue(item.hue > 60000 ? 1 : item.hue - 1);
    painter.DrawRle(Blit_HueAll, art, x, y);
}

void OpenJournal(Gump*) {
    OpenGumpById(nullptr, JournalGumpId);
}

// Only asks for the skills and marks the window as waiting to open; nothing is opened here.
void RequestSkills(Gump*) {
    PacketWriter packet(10);
    BuildStatusRequestPacket(packet, SkillsRequest, ThePlayerSession().PlayerSerial);
    SendPacket(packet);
    SetSkillsWindowPendingOpen(1);
}

void RequestGuild(Gump*) {
    RequestGuildWindow();
}

void OpenOptions(Gump*) {
    OpenGumpById(nullptr, OptionsGumpId);
}

void AskForHelp(Gump*) {
    SendHelpRequest();
}

// The desktop is saved before the question is put, so the layout is stored whatever the answer.
// Logging out happens only in the callback.
void ConfirmQuit(Gump*) {
    SaveDesktop();
    OpenYesNoQuestion(QuitQuestion, [](Gump*) { CallHook(&MainMenuRequests::logOutToMainMenu); });
}

void MinimisePaperdoll(Gump* window) {
    window->Minimize();
}

} // namespace

namespace PaperdollArt {

// The backpack sits five pixels further left when it has no hue, at 3 instead of 8. Redraw and
// LayerAt both ask here, since a column changed in one alone would make clicks miss the picture.
int32_t ItemLeft(int32_t layer, uint16_t hue) {
    return layer == PaperdollGump::BackpackLayer && hue == 0 ? UnhuedBackpackLeft : BodyLeft;
}

} // namespace PaperdollArt

// The order matters: the owner serial must be set before ShownMobile can find the mobile, own_
// must be known before the saved place is taken and the buttons are added, and the pictures are
// made before the window may be minimised.
PaperdollGump::PaperdollGump(int32_t x, int32_t y, Gump*, WorldObject* mobile, std::string_view title,
                             bool war)
    : Gump(x, y, mobile, 2, 0, 0) {
    AddKind(GumpKind::PaperdollGump);
    AddKind(GumpKind::KeptByServerClose);
    AddKind(GumpKind::ClosedForHouseDesign);
    SetTypeName("paperdoll gump");
    const uint32_t serial = ObjectSerial(mobile);
    SetOwnerSerial(serial);
    // A zero serial never counts as the player's own, even while the session's player serial is
    // zero as well.
    own_ = serial != 0 && serial == ThePlayerSession().PlayerSerial;
    // The player's own paperdoll opens where the restored desktop layout saved it; the saved place is
    // the player's alone, so another character's paperdoll that arrives first leaves it waiting.
    std::optional<PendingWindowRecord> saved;
    if (own_) {
        saved = TakePendingWindowRecord(DesktopRecordTag::OwnPaperdoll);
    }
    if (saved) {
        x = saved->x;
        y = saved->y;
    }
    // Cuts the title at its first NUL, or at TitleBytes - 1 characters if that comes sooner.
    // Without a NUL, find gives the largest possible value and the length limit decides.
    title_ = std::string(title.substr(0, std::min(title.find('\0'), TitleBytes - 1)));
    if (auto* shown = ShownMobile()) {
        shown->AttachWindow(Weak<Gump>(this));
    }
    const Size surface = ArtSize(OwnArt);
    const Size minimised = ArtSize(MinimisedArt);
    // The row must hold the wider of the full and minimised pictures, and at least one pixel when
    // the art is missing.
    SetRowStride(std::max({surface.width, minimised.width, 1}));
    SetBounds(x, y, std::max(surface.width, 1), std::max(surface.height, 1));
    SetMinimisedSize(minimised.width, minimised.height);
    // Layer 0 is the full doll, painted later by Redraw. Layer 1 is the minimised picture, which
    // does not change and is painted just once here.
    CreateLayerPicture(0);
    if (Image16* picture = CreateLayerPicture(1)) {
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, MinimisedArt, 0, 0);
    }
    AddCommandButtons(war);
    if (saved && saved->minimised) {
        Minimize();
        // The saved place is applied again after minimising, so that it is the last word on where
        // the window stands.
        MoveTo(saved->x, saved->y, false);
    }
}

// Takes the attached texts down even when the window is deleted without being closed. Within a
// destructor the virtual call runs this class's own version.
PaperdollGump::~PaperdollGump() {
    OnClosing();
}

void PaperdollGump::OnClosing() {
    CloseTextsAttachedTo(this);
}

// Null once the serial no longer leads to a mobile. Looking it up each time avoids holding a
// pointer that could outlive the object.
Mobile* PaperdollGump::ShownMobile() const {
    return AsMobile(FindObjectBySerial(OwnerSerial()));
}

// Answers null for a layer out of range, so results of LayerAt can be passed straight in without a
// check of their own.
DynamicObject* PaperdollGump::ItemOn(int32_t layer) const {
    const Mobile* mobile = ShownMobile();
    return mobile != nullptr && layer >= 0 && layer < Layer::Count
               ? mobile->layers[static_cast<size_t>(layer)]
               : nullptr;
}

void PaperdollGump::AddCommandButtons(bool war) {
    // The art ids stand in the order normal, pressed, hover. The guild row's pressed id is higher
    // than its hover id, unlike the other rows.
    struct CommandButton {
        int32_t y;
        int32_t art, pressed, hover;
        bool ownOnly;
        ButtonCallback action;
    };
    const std::array<CommandButton, 8> buttons{{
        {233, 2027, 2028, 2029, false, OpenStatus},
        {205, war ? 2024 : 2021, war ? 2025 : 2022, war ? 2026 : 2023, true, ToggleWar},
        {124, 2012, 2013, 2014, true, OpenJournal},
        {151, 2015, 2016, 2017, true, RequestSkills},
        {179, 22450, 22452, 22451, true, RequestGuild},
        {71, 2006, 2007, 2008, true, OpenOptions},
        {44, 2031, 2032, 2033, true, AskForHelp},
        {98, 2009, 2010, 2011, true, ConfirmQuit},
    }};
    for (const CommandButton& command : buttons) {
        // Another character's doll keeps only the status button.
        if (command.ownOnly && !own_) {
            continue;
        }
        auto* button =
            new Button(185, command.y, ButtonType::Push, 0, command.action, command.art, command.pressed, 0);
        button->SetHoverArt(command.hover);
        button->Link(this);
        // The war button is remembered because its art changes later through ShowWarMode; on other
        // characters' dolls warButton_ stays null.
        if (command.action == ToggleWar) {
            warButton_ = button;
        }
    }
    if (own_) {
        auto* minimise = new Button(223, 258, 245, 280, ButtonType::Push, 0, MinimisePaperdoll, 0);
        minimise->Link(this);
    }
}

// The hover picture lies two above the normal one: 2021 with 2023 for peace, 2024 with 2026 for
// war. A doll without the button is left as it is.
void PaperdollGump::ShowWarMode(bool war) {
    if (warButton_ == nullptr) {
        return;
    }
    const int32_t art = war ? 2024 : 2021;
    warButton_->SetArtId(art);
    warButton_->SetHoverArt(art + 2);
    Invalidate();
}

void PaperdollGump::OpenStatus(Gump* window) {
    auto* paperdoll = gump_cast<PaperdollGump>(window);
    Mobile* mobile = paperdoll != nullptr ? paperdoll->ShownMobile() : nullptr;
    if (mobile == nullptr) {
        return;
    }
    OpenGumpById(mobile, StatusGumpId, nullptr, false, true);
    PacketWriter packet(10);
    BuildStatusRequestPacket(packet, StatusRequest, mobile->Serial());
    SendPacket(packet);
}

// Sends the request but leaves the button's picture alone; that changes when
// RefreshPlayerWarDisplays is called.
void PaperdollGump::ToggleWar(Gump* window) {
    auto* paperdoll = gump_cast<PaperdollGump>(window);
    if (paperdoll != nullptr && paperdoll->own_) {
        RequestWarMode(-1);
    }
}

// Paints from back to front: the window art and title, the boxes and side slots, the body, and
// then the worn items in the order BuildEquipmentLayerOrder gives. Later pictures cover earlier
// ones, so moving a step changes what is visible.
void PaperdollGump::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // Zero is the empty pixel, which HitTest lets clicks pass through, so nothing of the previous
    // painting may remain.
    std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    Painter painter(picture->View());
    Mobile* mobile = ShownMobile();

    uint16_t body = mobile != nullptr ? mobile->Body() : 0;
    uint16_t bodyHue = mobile != nullptr ? mobile->hue : 0;
    if (const DefTable* table = DefTables::Get(DefTableSlot::Body);
        table != nullptr && table->Contains(body)) {
        // The table's hue is used only when the mobile has none, and it has to be read before body
        // is overwritten, because the entry is filed under the original body.
        if (bodyHue == 0) {
            if (const DefEntry* entry = table->Find(body)) {
                bodyHue = static_cast<uint16_t>(entry->value);
            }
        }
        body = table->Lookup(body, 0);
    }

    DrawGumpArt(painter, Blit_CopyKeyed, own_ ? OwnArt : OtherArt, 0, 0);
    {
        Painter title = painter;
        // Keeps a long wrapped title out of the bottom 22 rows. The clip is on a copy, so the rest
        // of the doll is not limited by it.
        title.SetClip({0, 0, Width(), Height() - 22});
        AsciiFont::DrawTextWrapped(title, 39, own_ ? 264 : 263, TitleFont, TitleHue, title_.c_str(),
                                   TitleWrap, TitleLineHeight, false);
    }
    // With no mobile the frame and title are all there is to show. The flag is cleared so that
    // Draw does not repeat this work every time.
    if (mobile == nullptr) {
        dirty_ = false;
        return;
    }
    DrawGumpArt(painter, Blit_CopyKeyed, ProfileBoxArt, ProfileBoxX, BoxTop);
    if (own_) {
        DrawGumpArt(painter, Blit_CopyKeyed, ProfileBoxArt, PartyBoxX, BoxTop);
        for (const SideSlot& slot : SideSlots) {
            if (const DynamicObject* item = mobile->layers[static_cast<size_t>(slot.layer)]) {
                DrawSideSlotItem(painter, *item, slot.top);
            }
        }
    }
    DrawGumpArt(painter, Blit_CopyKeyed, SeekerArt, SeekerX, SeekerY);

    int32_t genderBase = MaleBase;
    bool greyOnly = true;
    if (body == 400 || body == 402 || body == 744) {
        genderBase = MaleBase;
    } else if (body == 401 || body == 403 || body == 745) {
        genderBase = FemaleBase;
    } else {
        // For other bodies bit 1 of the status flags decides: flags of 2 give 400 + 1 = 401, the
        // female base, and flags of 0 give 400.
        genderBase = MaleBase + ((mobile->statusFlags >> 1) & 1);
        greyOnly = false;
    }
    if (body == SpecialBody) {
        greyOnly = true;
        // This body is painted twice: first the ordinary body, in a fixed grey if it has a hue,
        // then the special picture on top in the mobile's own hue.
        if (bodyHue != 0) {
            bodyHue = GreyBodyHue;
        }
    }
    const auto drawBodyArt = [&](int32_t art, uint16_t hue, bool grey) {
        if (hue == 0) {
            DrawGumpArt(painter, Blit_CopyKeyed, art, BodyLeft, BodyTop);
            return;
        }
        painter.SetHue(HueEntry(hue));
        DrawGumpArt(painter, grey ? SpanRoutine{Blit_HueGreyKeyed} : SpanRoutine{Blit_HueKeyed}, art,
                    BodyLeft, BodyTop);
    };
    // The base 400 gives art 12 and 401 gives art 13.
    drawBodyArt(genderBase - 388, bodyHue, greyOnly);
    if (body == SpecialBody) {
        drawBodyArt(SpecialBodyArt, mobile->hue, true);
    }

    // A copy of the layer pointers, so the dragged item can be tried on below without changing
    // what the mobile really wears.
    std::array<DynamicObject*, Layer::Count> working = mobile->layers;
    const LiftedItemRecord& dragged = TheWorldModel().LiftedItemState;
    // A preview needs an item being dragged and an empty layer under it. The range test comes
    // first because the layer is then used as an index.
    const bool previewing = highlightedLayer_ >= 1 && highlightedLayer_ <= 24 &&
                            working[static_cast<size_t>(highlightedLayer_)] == nullptr && dragged.serial != 0;
    if (previewing) {
        // With the dragged item in place, the drawing order and the hiding of covered layers come
        // out as if it were already worn.
        working[static_cast<size_t>(highlightedLayer_)] = FindObjectBySerial(dragged.serial);
    }
    // Taken from the working copy, so previewing an item on layer 3 can also switch the layer 4
    // picture to its paired form.
    const DynamicObject* gloves = working[PairedGloveLayer];
    const int32_t layer3Anim = gloves != nullptr ? GetTileAnimId(gloves) : -1;
    const EquipmentLayerOrder order = BuildEquipmentLayerOrder(working);
    for (const int32_t layer : order) {
        if (layer == Layer::Mount || layer < 0 || layer >= Layer::Count) {
            continue;
        }
        // Read from the mobile and not from the working copy: a previewed layer is empty here and
        // so reaches the translucent branch below.
        const DynamicObject* item = mobile->layers[static_cast<size_t>(layer)];
        const bool hidden = IsEquipmentLayerHidden(layer, working);
        if (item != nullptr && !hidden) {
            const WornPicture worn = PictureOf(item->graphic, item->hue, layer, genderBase, layer3Anim);
            if (worn.art < 0) {
                continue;
            }
            // Uses the hue after resolving, so a backpack that gets its hue from gump.def moves to
            // the ordinary column.
            const int32_t left = PaperdollArt::ItemLeft(layer, worn.hue);
            if (worn.hue == 0) {
                DrawGumpArt(painter, Blit_CopyKeyed, worn.art, left, BodyTop);
            } else {
                painter.SetHue(HueEntry(worn.hue));
                const bool grey = (StaticTileOf(item->graphic).flags & GreyHuedFlag) != 0;
                DrawGumpArt(painter, grey ? SpanRoutine{Blit_HueGreyKeyed} : SpanRoutine{Blit_HueKeyed},
                            worn.art, left, BodyTop);
            }
        } else if (previewing && layer == highlightedLayer_ && !hidden) {
            const WornPicture worn = PictureOf(dragged.graphic, dragged.hue, layer, genderBase, layer3Anim);
            if (worn.art < 0) {
                continue;
            }
            // The item's grey flag decides first, then whether there is a hue; an item with
            // neither is blended in its own colours.
            SpanRoutine routine = Blit_KeyedTranslucent75;
            if ((StaticTileOf(dragged.graphic).flags & GreyHuedFlag) != 0) {
                routine = Blit_HueGreyKeyedTranslucent75;
            } else if (worn.hue != 0) {
                routine = Blit_HueKeyedTranslucent75;
            }
            painter.SetHue(HueEntry(worn.hue));
            DrawGumpArt(painter, routine, worn.art, BodyLeft, BodyTop);
        }
    }
    if (own_ && AbilityBookAllowed()) {
        DrawGumpArt(painter, Blit_CopyKeyed, AbilityBookArt, AbilityBookX, AbilityBookY);
    }
    CallHook(&ObjectViewRequests::invalidateWorldObject, mobile);
    dirty_ = false;
}

// Searches from front to back: the side slots first, then the worn layers in reverse drawing
// order, so the topmost picture under the point wins. Previewed items are not found, since only
// layers the mobile really wears are read.
int32_t PaperdollGump::LayerAt(int32_t x, int32_t y, bool includeBackpack) const {
    if (IsMinimised()) {
        return NoLayer;
    }
    const Mobile* mobile = ShownMobile();
    if (mobile == nullptr) {
        return NoLayer;
    }
    if (own_) {
        const Size frame = ArtSize(SlotFrameArt);
        for (const SideSlot& slot : SideSlots) {
            if (x >= 4 && x <= frame.width && y >= slot.top + 2 && y <= frame.height + slot.top - 2 &&
                mobile->layers[static_cast<size_t>(slot.layer)] != nullptr) {
                return slot.layer;
            }
        }
    }
    const EquipmentLayerOrder order = BuildEquipmentLayerOrder(mobile->layers);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const int32_t layer = *it;
        // Layers 11 and 16 can be drawn but not hit, so a point on them falls through to what lies
        // beneath.
        if (layer == Layer::Mount || layer == 11 || layer == 16 || layer < 0 || layer >= Layer::Count ||
            (layer == BackpackLayer && !includeBackpack)) {
            continue;
        }
        const DynamicObject* item = mobile->layers[static_cast<size_t>(layer)];
        if (item == nullptr) {
            continue;
        }
        const int32_t anim = GetTileAnimId(item);
        if (anim <= 0 || anim >= FirstSkippedAnim) {
            continue;
        }
        const WornPicture worn = ResolveWornPicture(ItemArtBase + anim, item->hue, MaleBase);
        // The same column the picture is drawn at, hued or not.
        const int32_t left = PaperdollArt::ItemLeft(layer, worn.hue);
        // A transparent pixel does not count as a hit and the search goes on to the next layer.
        // The left and top tests keep the picture coordinates from going negative.
        if (worn.art >= 0 && x >= left && y >= BodyTop &&
            GetGumpArtPixel(worn.art, x - left, y - BodyTop) != 0) {
            return layer;
        }
    }
    return NoLayer;
}

// Lifts the item noted at the press. Another character's item needs canLift_, and a ghost lifts
// nothing. On an early return held_ stays set, which lets OnMouseDrag go on to move the window;
// after a pick-up it is cleared, so the window stays put.
void PaperdollGump::PickUpLayer() {
    DynamicObject* item = ItemOn(pressedLayer_);
    const Mobile* player = ThePlayer();
    if (item == nullptr || (!own_ && canLift_ == 0) || player == nullptr || player->IsGhost()) {
        return;
    }
    PickUpObject(item, 0);
    // A stack without Shift opens the amount window instead; only a real lift has a drag window.
    if (TheWorldModel().ItemLiftPending && TheWorldModel().LiftedItemState.serial == item->Serial()) {
        SetDragHighlightedPaperdoll(this);
    }
    dirty_ = true;
    held_ = false;
    dragDone_ = false;
    clickState_ = 0;
}

// An item under the point takes the click before the boxes do. While targeting, it is offered to
// the target first, and only if that is refused does the click count as an ordinary look.
void PaperdollGump::SingleClick(int32_t x, int32_t y) {
    if (DynamicObject* item = ItemOn(LayerAt(x, y, true))) {
        if (ThePlayerSession().TargetingActive &&
            CallHook(&Targeting::giveObjectToTargetCallback, item->Serial())) {
            return;
        }
        const bool shift = platform::TheDisplay().IsKeyDown(platform::vk::Shift);
        // With the option on, Shift must be down for the context menu; with it off, Shift must be
        // up. The look request below is sent in either case.
        if (shift == TheOptionValues().shiftForContext) {
            RequestContextMenu(item->Serial());
        }
        PacketWriter look(5);
        BuildLookAtPacket(look, item->Serial());
        SendPacket(look);
        return;
    }
    const Size box = ArtSize(ProfileBoxArt);
    const bool boxRow = y >= BoxTop && y <= box.height + BoxTop;
    const char* label = nullptr;
    // The boxes lie close together, so the profile box gives up its last five columns and is
    // tested first. With art 19 wide it takes 23 to 37 and the party box 38 to 51. DoubleClick
    // repeats these limits and must change with them.
    if (boxRow && x >= ProfileBoxX && x <= box.width + ProfileBoxX - 5) {
        label = "Character Profile";
    } else if (own_ && boxRow && x > PartyBoxX && x <= box.width + PartyBoxX - 5) {
        label = "Party Manifest";
    }
    if (label != nullptr) {
        const PlayerMobile* player = ThePlayer();
        WorldObject* anchor = player != nullptr ? player->layers[BackpackLayer] : nullptr;
        BarkGump::Create(anchor, label, LabelHue, LabelFont, this, false);
    }
}

void PaperdollGump::DoubleClick(int32_t x, int32_t y) {
    if (ThePlayerSession().TargetingActive) {
        return;
    }
    // Has to come before the area tests, whose positions belong to the full picture and mean
    // nothing on the minimised one.
    if (IsMinimised()) {
        Restore();
        return;
    }
    Mobile* mobile = ShownMobile();
    PlayerMobile* player = ThePlayer();
    // Both edges count, so the area runs from 80 to 112 across and 4 to 36 down.
    if (x >= SeekerX && x <= SeekerX + SeekerSize && y >= SeekerY && y <= SeekerY + SeekerSize) {
        PacketWriter packet;
        PacketBegin(packet, 0xB1);
        PacketWriteUInt32(packet, ThePlayerSession().PlayerSerial);
        PacketWriteUInt32(packet, 461);
        PacketWriteUInt32(packet, 1);
        PacketWriteUInt32(packet, 1);
        // The doll's mobile goes last in the packet, while the player's own serial goes first; a
        // mobile that is gone is sent as zero.
        PacketWriteUInt32(packet, mobile != nullptr ? mobile->Serial() : 0);
        SendPacket(packet);
        return;
    }
    const Size book = ArtSize(AbilityBookArt);
    if (own_ && AbilityBookAllowed() && x >= AbilityBookX && x < AbilityBookX + book.width &&
        y >= AbilityBookY && y < AbilityBookY + book.height) {
        OpenGumpById(nullptr, CombatAbilityBookGumpId);
        return;
    }
    if (DynamicObject* item = ItemOn(LayerAt(x, y, true))) {
        // A ghost is told why nothing happens and no request is sent, except for the one graphic
        // that is let through.
        if (player != nullptr && player->IsGhost() && item->graphic != NoGhostMessageGraphic) {
            BarkGump::Create(player, DeadMessage, LabelHue, LabelFont, nullptr, false);
            return;
        }
        PacketWriter packet(5);
        // Sets the bit on top of the serial: 0x1234 is sent as 0x40001234, and a serial that
        // already has it is unchanged.
        BuildUseObjectPacket(packet, item->Serial() | ItemSerialBit);
        SendPacket(packet);
        return;
    }
    const Size box = ArtSize(ProfileBoxArt);
    const bool boxRow = y >= BoxTop && y <= box.height + BoxTop;
    if (boxRow && x >= ProfileBoxX && x <= box.width + ProfileBoxX - 5) {
        if (mobile != nullptr) {
            RequestProfile(mobile->Serial());
        }
    } else if (own_ && boxRow && x > PartyBoxX && x <= box.width + PartyBoxX - 5) {
        OpenPartyGump();
    }
}

void PaperdollGump::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    if (dirty_) {
        Redraw();
    }
    SetCurrentLayer(IsMinimised() ? 1 : 0);
    const Image16* picture = CurrentPicture();
    if (picture != nullptr) {
        const Rect screen = ScreenRect();
        painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, ShownWidth(), ShownHeight()}),
                           screen.left, screen.top);
    }
    if (!IsMinimised()) {
        // Children are drawn from last to first, so the first child ends up on top. The minimised
        // window shows none of them.
        for (Gump* child = LastChild(); child != nullptr; child = child->PreviousSibling()) {
            child->Draw(painter);
        }
    }
}

// Only painted pixels belong to the window. The point is checked against both the shown size and
// the picture's own size before the pixel is read.
bool PaperdollGump::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = LayerPicture(IsMinimised() ? 1 : 0);
    return picture != nullptr && x >= 0 && y >= 0 && x < ShownWidth() && y < ShownHeight() &&
           x < picture->width && y < picture->height && picture->PixelAt(x, y) != 0;
}

// Starts or continues the click count: clickState_ is 0 at rest, 1 after a first press and 2 after
// a second press while the first still waits. The time is kept from the first press only.
void PaperdollGump::OnLButtonDown(int32_t x, int32_t y) {
    held_ = true;
    pressX_ = x;
    pressY_ = y;
    BringToFront(false);
    if (clickState_ == 1) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        pressTime_ = CurrentTick();
    }
    // The backpack is left out here, so dragging on it moves the window instead of lifting it.
    pressedLayer_ = LayerAt(x, y, false);
}

void PaperdollGump::OnMouseDrag(int32_t x, int32_t y) {
    // The pointer must travel more than 4 pixels on one axis: 4 is still a click, 5 is a drag.
    if (held_ && clickState_ == 1 && (std::abs(x - pressX_) > 4 || std::abs(y - pressY_) > 4)) {
        dragDone_ = true;
        clickState_ = 0;
        PickUpLayer();
    }
    if (held_ && pressedLayer_ == NoLayer) {
        // Positions are relative to the window, so moving it by the distance from the press brings
        // the pressed point back under the pointer, and pressX_ and pressY_ need no update.
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

// Settles a lone press. If the button is still down it becomes a lift, otherwise a single click at
// the place of the press. The state is cleared first so that it cannot be settled twice.
void PaperdollGump::ResolvePendingClick() {
    if (clickState_ != 1) {
        return;
    }
    clickState_ = 0;
    if (held_) {
        dragDone_ = true;
        PickUpLayer();
    } else {
        SingleClick(pressX_, pressY_);
    }
}

// A first press waits out the double-click time so that a second one can still claim it: with 500
// ms, a press at tick 1000 is settled once the clock passes 1500.
void PaperdollGump::OnIdle() {
    if (clickState_ == 1 &&
        ElapsedTicks(CurrentTick(), pressTime_) > platform::TheDisplay().DoubleClickTimeMs()) {
        ResolvePendingClick();
    }
}

// Leaving does not wait for the timeout: a press still pending is settled at once, and with the
// button down that lifts the item.
void PaperdollGump::OnMouseLeave() {
    if (hoveredSerial_ != 0) {
        hoveredSerial_ = 0;
        CallHook(&GameWindowKinds::hideItemProps);
    }
    ResolvePendingClick();
    Gump::OnMouseLeave();
}

// A first release only clears held_ and leaves clickState_ at 1 for OnIdle to settle. The release
// after a second press runs the double click.
void PaperdollGump::OnLButtonUp(int32_t x, int32_t y) {
    held_ = false;
    dragDone_ = false;
    if (clickState_ == 2) {
        clickState_ = 0;
        DoubleClick(x, y);
    }
    pressedLayer_ = NoLayer;
    ReleaseMouseCapture(this);
}

// The capture is released before Close, so the mouse is not left tied to a window that is going
// away.
void PaperdollGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

// Remembers the item under the pointer, so the properties are hidden once on leaving an item and
// not on every move over empty parts.
void PaperdollGump::OnMouseHover(int32_t x, int32_t y) {
    if (ThePlayerSession().TargetingActive) {
        SetCursorKind(CursorKindTargeting);
    } else {
        RestoreDefaultCursor(0);
    }
    Gump::OnMouseHover(x, y);
    DynamicObject* item = ItemOn(LayerAt(x, y, true));
    const uint32_t serial = item != nullptr ? item->Serial() : 0;
    if (serial != 0) {
        ItemProps::OnHover(serial, 0, 1);
    } else if (hoveredSerial_ != 0) {
        CallHook(&GameWindowKinds::hideItemProps);
    }
    hoveredSerial_ = serial;
}

void SetPaperdollFlags(Gump* paperdoll, uint32_t flags) {
    if (auto* doll = gump_cast<PaperdollGump>(paperdoll)) {
        // Only the low eight bits are kept, so 0x102 arrives as 0x02.
        doll->SetFlags(static_cast<uint8_t>(flags));
    }
}

// Walks the whole window list and updates each doll that belongs to the player.
void RefreshPlayerWarDisplays(bool war) {
    const uint32_t player = ThePlayerSession().PlayerSerial;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        auto* doll = gump_cast<PaperdollGump>(gump);
        if (doll != nullptr && doll->OwnerSerial() == player) {
            doll->ShowWarMode(war);
        }
    }
}

void InvalidatePaperdollWindowsOf(const Mobile* mobile) {
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        auto* doll = gump_cast<PaperdollGump>(gump);
        if (doll != nullptr && mobile != nullptr && doll->OwnerSerial() == mobile->Serial()) {
            doll->Invalidate();
        }
    }
}

// Includes the backpack, unlike the layer noted at a press. Any other kind of window gives
// NoLayer.
int32_t PaperdollLayerAt(Gump* paperdoll, int32_t x, int32_t y) {
    const PaperdollGump* doll = gump_cast<PaperdollGump>(paperdoll);
    return doll != nullptr ? doll->LayerAt(x, y, true) : PaperdollGump::NoLayer;
}

// Redraw reads this layer to preview the dragged item, so the picture has to be invalidated with
// it. A layer outside 1 to 24 shows no preview.
void SetPaperdollHighlightedLayer(Gump* paperdoll, int32_t layer) {
    if (PaperdollGump* doll = gump_cast<PaperdollGump>(paperdoll)) {
        doll->SetHighlightedLayer(layer);
        doll->Invalidate();
    }
}
