/*
 * Runs a hue dialog in which cell k and shade s stand for hue k * 5 + s + 2. Clicks on the grid go
 * to ChooseAt, while the thumb and the two arrow buttons go to SetShade; both change the chosen
 * hue and repaint the whole picture through DrawSwatches. Closing or destroying the dialog leads
 * to Answer, which reports the hue once, to the server, the options window or both, depending on
 * the flags. The cancel flag is shared by all pickers, so it is set just before a close and
 * cleared by the answer.
 */
#include "ui/hue_picker_gump.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "gfx/span_painters.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/art_entries.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/tile_data.h"
#include "ui/button.h"
#include "ui/game_window_kinds.h"
#include "ui/gump_list.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int32_t SwatchColourIndex = 16;
constexpr uint16_t MarkerColour = 0x7FFF;
constexpr int32_t ThumbArt = 2117;
constexpr int32_t HeldThumbArt = 2118;
constexpr int32_t OkUpArt = 2311, OkDownArt = 2312, OkHoverArt = 2313;
// StepShade tells the two arrow buttons apart by these ids, which it reads from the parent's
// buttonValue.
constexpr int32_t ShadeDownId = 0, ShadeUpId = 1;
constexpr int32_t FirstStaticArt = 0x4000;

// The % operator keeps the sign of the dividend, so the divisor is added once more: for -2 and 5
// it gives -2, then 3.
int32_t PositiveModulo(int32_t value, int32_t divisor) {
    return ((value % divisor) + divisor) % divisor;
}

// HueControl adds the same kind, so the kind alone does not prove the class; the name must match
// too before the cast.
HuePickerGump* PickerOf(Gump* gump) {
    return gump != nullptr && gump->Is(GumpKind::HueControl) &&
                   gump->GetName() == std::string_view("hue gump")
               ? static_cast<HuePickerGump*>(gump)
               : nullptr;
}

void StepShade(Gump* parent) {
    if (HuePickerGump* picker = PickerOf(parent)) {
        picker->SetShade(picker->Shade() + (parent->buttonValue == ShadeUpId ? 1 : -1));
    }
}

void CloseParent(Gump* parent) {
    if (parent != nullptr) {
        parent->Close();
    }
}

} // namespace

HuePickerGump* HuePickerGump::FindForSerial(uint32_t serial) {
    for (Gump* gump = GumpList().front; gump != nullptr && IsValidObject(gump); gump = gump->NextSibling()) {
        // The serverRequest_ test keeps out options pickers, whose serial_ stays 0 and could
        // otherwise match a search for 0.
        if (HuePickerGump* picker = PickerOf(gump);
            picker != nullptr && picker->serverRequest_ && picker->serial_ == serial) {
            return picker;
        }
    }
    return nullptr;
}

namespace {

struct HuePickerOutcome {
    bool cancelled = false;
};

} // namespace

bool& HuePickerGump::Cancelled() {
    return ContextObject<HuePickerOutcome>().cancelled;
}

HuePickerGump::HuePickerGump(int32_t x, int32_t y, int32_t artId, bool titleFlag, const char* title,
                             int32_t startHue)
    : Gump(x, y, nullptr, 1, 0, 0), titlePreview_(titleFlag) {
    if (title != nullptr) {
        // The title must be stored before Build, which already draws the preview.
        title_ = title;
    }
    Build(startHue);
    SetArtId(artId);
}

HuePickerGump::HuePickerGump(uint32_t serial, uint16_t value, uint16_t previewGraphic)
    : Gump(0, 0, nullptr, 1, 0, 0), serial_(serial), value_(value), previewGraphic_(previewGraphic),
      serverRequest_(true), staticArtPreview_(true) {
    // Hue 3 is shade 1 of the first cell. Build also sets the size from the background art, which
    // the centring below needs.
    Build(3);
    SetBounds((TheDisplayGeometry().GameAreaSize.width - Width()) / 2,
              (TheDisplayGeometry().GameAreaSize.height - Height()) / 2, Width(), Height());
}

HuePickerGump::~HuePickerGump() {
    // Covers a picker destroyed without OnClosing having run; after a normal close answered_ makes
    // this do nothing.
    Answer();
}

void HuePickerGump::Build(int32_t startHue) {
    AddKind(GumpKind::HueControl);
    SetTypeName("hue gump");
    int32_t width = 0, height = 0;
    GetGumpArtSize(BackgroundArt, &width, &height);
    SetBounds(Left(), Top(), width, height);
    SetRowStride(width);
    chosenHue_ = static_cast<uint16_t>(std::max(startHue, 0));
    // Hues below 2 would make a negative shade; they count round the five shades instead.
    shade_ = PositiveModulo(startHue - 2, 5);
    CreateLayerPicture(0);

    thumb_ = new Thumb(38, 142, false, 186, this, ThumbArt);
    thumb_->SetHoverArt(HeldThumbArt);
    thumb_->SetPosition(shade_, MaxShade);
    auto* down = new Button(26, 142, 39, 158, ButtonType::Push, 0, StepShade, 0);
    down->SetId(ShadeDownId, true);
    down->Link(this);
    auto* up = new Button(184, 142, 197, 158, ButtonType::Push, 0, StepShade, 0);
    up->SetId(ShadeUpId, true);
    up->Link(this);
    auto* ok = new Button(208, 138, ButtonType::Push, 0, CloseParent, OkUpArt, OkDownArt, 0);
    ok->SetHoverArt(OkHoverArt);
    ok->Link(this);
    DrawSwatches();
}

void HuePickerGump::SetShade(int32_t shade) {
    shade = std::clamp(shade, 0, MaxShade);
    // Moving the hue by the change in shade keeps its cell: hue 13 at shade 1 becomes 16 at shade
    // 4, and both lie in cell 2. The old shade_ is needed here, so it is replaced only afterwards.
    chosenHue_ = static_cast<uint16_t>(std::max(chosenHue_ + (shade - shade_), 0));
    shade_ = shade;
    // A thumb being dragged stays where the mouse holds it; OnScrollEnd snaps it to the shade's
    // place.
    if (thumb_ != nullptr && !thumb_->IsDragging()) {
        thumb_->SetPosition(shade_, MaxShade);
    }
    DrawSwatches();
}

// Repaints everything from the current fields. The setters for the preview only change fields, so
// a caller must run this for the change to show.
void HuePickerGump::DrawSwatches() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    Painter background(picture->View());
    DrawGumpArt(background, Blit_Copy, BackgroundArt, 0, 0);
    const bool use565 = picture->layout == PixelLayout::Rgb565;
    const auto put = [&](int32_t px, int32_t py, uint16_t colour) {
        if (px >= 0 && py >= 0 && px < picture->width && py < picture->height) {
            picture->pixels[static_cast<size_t>(py) * picture->width + static_cast<size_t>(px)] =
                use565 ? Convert555To565(colour) : colour;
        }
    };
    for (int32_t k = 0; k < Columns * Rows; ++k) {
        // Shade 0 covers hues 2 to 997, and shade 4 ends at 199 * 5 + 4 + 2 = 1001.
        const int32_t hue = k * 5 + shade_ + 2;
        // Hue numbers count from 1 and table entries from 0.
        const uint16_t colour = HueEntryColours(hue - 1)[SwatchColourIndex];
        const int32_t cx = SwatchArea.left + (k % Columns) * CellSize;
        const int32_t cy = SwatchArea.top + (k / Columns) * CellSize;
        for (int32_t j = 0; j < CellSize; ++j) {
            for (int32_t i = 0; i < CellSize; ++i) {
                put(cx + i, cy + j, colour);
            }
        }
    }
    // Hues 0 and 1 have no cell, so they get no marker. Otherwise this reverses the cell formula:
    // hue 108 gives 106, which is column 1 of row 1. The marker is a small plus around pixel (4,
    // 4) of the cell.
    if (chosenHue_ >= 2) {
        const int32_t cx = SwatchArea.left + ((chosenHue_ - 2) % 100) / 5 * CellSize;
        const int32_t cy = SwatchArea.top + (chosenHue_ - 2) / 100 * CellSize;
        for (int32_t i = 3; i <= 5; ++i) {
            put(cx + i, cy + 4, MarkerColour);
            put(cx + 4, cy + i, MarkerColour);
        }
    }
    DrawPreview(*picture);
}

void HuePickerGump::DrawPreview(Image16& picture) {
    Painter painter(picture.View());
    painter.SetClip(PreviewArea);
    painter.SetHue(chosenHue_ - 1);
    // The title wins when both previews are on. It is centred by its wrapped height: a height of
    // 20 starts at y 65.
    if (titlePreview_) {
        const char* title = title_ ? title_->c_str() : "";
        int32_t width = 0, height = 0, baseline = 0;
        AsciiFont::MeasureTextWrapped(3, title, 54, &width, &height, &baseline, 0);
        AsciiFont::DrawTextWrapped(painter, 200, 50 + (50 - height) / 2, 3, chosenHue_, title, 54, 0, false);
        return;
    }
    if (!staticArtPreview_) {
        return;
    }
    int32_t artId = previewGraphic_ + FirstStaticArt;
    const RleImage* art = GetArtEntry(artId);
    if (art == nullptr) {
        // Missing art falls back to the first static. artId changes with it, so the tile flags
        // read below belong to the art really drawn.
        artId = FirstStaticArt;
        art = GetArtEntry(artId);
    }
    if (art == nullptr) {
        return;
    }
    const bool partial =
        (StaticTileData[static_cast<size_t>(artId - FirstStaticArt)].flags & TileFlags::PartialHue) != 0;
    painter.DrawRle(partial ? SpanRoutine{Blit_HueGreyKeyed} : SpanRoutine{Blit_HueKeyed}, art,
                    (Width() - 193 - art->Width()) / 2 + 183, Height() / 2 - art->Height() / 2);
}

// Callers must check that the point lies in SwatchArea. At shade 0, point (50, 45) is column 2 of
// row 1, so k is 22 and the hue 112.
void HuePickerGump::ChooseAt(int32_t x, int32_t y) {
    const int32_t k = (x - SwatchArea.left) / CellSize + (y - SwatchArea.top) / CellSize * Columns;
    chosenHue_ = static_cast<uint16_t>(k * 5 + shade_ + 2);
    DrawSwatches();
}

bool HuePickerGump::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = LayerPicture(0);
    return !IsHitTestDisabled() && picture != nullptr && x < Width() && picture->PixelAt(x, y) != 0;
}

void HuePickerGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    pressed_ = true;
    pressX_ = x;
    pressY_ = y;
    // Where the press began decides the whole drag: from the grid it keeps choosing cells, from
    // elsewhere it moves the window.
    pressedInSwatches_ = SwatchArea.Contains(x, y);
    if (pressedInSwatches_) {
        ChooseAt(x, y);
    } else {
        SetCursorKind(CursorKindNormal);
    }
}

void HuePickerGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!pressed_) {
        return;
    }
    if (pressedInSwatches_) {
        if (SwatchArea.Contains(x, y)) {
            ChooseAt(x, y);
        }
        return;
    }
    MoveBy(x - pressX_, y - pressY_, true);
}

void HuePickerGump::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    ReleaseMouseCapture(this);
}

void HuePickerGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    // A server request cannot be dismissed by a right click; the capture is still released.
    if (serverRequest_) {
        return;
    }
    // Must come before Close, whose answer reads the flag.
    Cancelled() = true;
    Close();
}

void HuePickerGump::OnScroll(int32_t position, int32_t range, Gump*) {
    if (range > 0) {
        // Adding half the range rounds to the nearest shade: position 60 of 186 gives (240 + 93) /
        // 186 = 1.
        SetShade((position * MaxShade + range / 2) / range);
    }
}

void HuePickerGump::OnScrollEnd(int32_t position, int32_t range, Gump* sender) {
    OnScroll(position, range, sender);
    if (thumb_ != nullptr) {
        thumb_->SetPosition(shade_, MaxShade);
    }
}

void HuePickerGump::Answer() {
    if (answered_) {
        return;
    }
    // Set before anything is sent, so that a second call, such as the destructor's, cannot answer
    // twice.
    answered_ = true;
    if (serverRequest_) {
        PacketWriter packet;
        BuildHueReplyPacket(packet, serial_, value_, chosenHue_);
        SendPacket(packet);
    }
    if (answersOptions_) {
        CallHook(&GameWindowKinds::optionsHuePicked, Cancelled() ? -1 : chosenHue_);
    }
    // Cleared because the flag is shared; otherwise the next options picker would report -1 for a
    // real choice.
    Cancelled() = false;
}
