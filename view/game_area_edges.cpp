/*
 * Frames the world view with four picture strips and lets the player drag the view about inside a
 * larger game area. CreateGameAreaEdges makes the strips and keeps weak handles to them per
 * context; LayoutGameAreaEdges measures and paints those still alive again after a size change. A
 * left press on a strip records the grab point, a drag turns the pointer's way into a clamped
 * shift of the shared GameAreaOffset, and the release gives the mouse capture back.
 */
#include "view/game_area_edges.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "display/display_geometry.h"
#include "display/view_geometry.h"
#include "display/view_redraws.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "ui/mouse_capture.h"
#include "view/game_screen_services.h"

namespace {

struct EdgeStrips {
    std::array<Weak<Gump>, 4> strips;
};

std::array<Weak<Gump>, 4>& Strips() {
    return ContextObject<EdgeStrips>().strips;
}

struct ArtSize {
    int32_t width = 0;
    int32_t height = 0;
};

ArtSize SizeOf(int32_t art) {
    ArtSize size;
    GetGumpArtSize(art, &size.width, &size.height);
    return size;
}

} // namespace

GameAreaEdgeGump::GameAreaEdgeGump() : Gump(0, 0, nullptr, 1, 0, 0) {
    AddKind(kKind);
    AddKind(GumpKind::KeptByTransientClose);
    SetTypeName("GameAreaEdgeGump");
    SetUsesTransparency(false);
    SetClosedByCloseAll(false);
}

// The top and bottom strips run over the corners, the side strips fill only the view's height.
// With side art 4 wide, top art 4 high and a view of 800 by 600, strip 0 gets (-4, -4) and 808 by
// 4, strip 2 gets (-4, 0) and 4 by 600.
void GameAreaEdgeGump::Layout(int32_t index) {
    if (index < 0 || index > 3) {
        return;
    }
    const ArtSize horizontal = SizeOf(HorizontalArt);
    const ArtSize vertical = SizeOf(VerticalArt);
    const int32_t viewWidth = GetViewWidth();
    const int32_t viewHeight = GetViewHeight();
    switch (index) {
    case 0:
        SetBounds(-vertical.width, -horizontal.height, viewWidth + 2 * vertical.width, horizontal.height);
        break;
    case 1:
        SetBounds(-vertical.width, viewHeight, viewWidth + 2 * vertical.width, horizontal.height);
        break;
    case 2:
        SetBounds(-vertical.width, 0, vertical.width, viewHeight);
        break;
    default:
        SetBounds(viewWidth, 0, vertical.width, viewHeight);
        break;
    }
    // The stride and the layer picture depend on the new bounds, so both follow SetBounds and come
    // before Paint.
    SetRowStride(Width());
    CreateLayerPicture(0);
    Paint(index);
}

void GameAreaEdgeGump::Paint(int32_t index) {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    const bool across = index < 2;
    const int32_t art = across ? HorizontalArt : VerticalArt;
    const ArtSize size = SizeOf(art);
    const int32_t step = across ? size.width : size.height;
    const int32_t length = across ? Width() : Height();
    // Without the art there is nothing to tile, and a step of 0 would never reach the end.
    if (step < 1 || length < 1) {
        return;
    }
    // The painter cuts the last piece to the strip.
    Painter painter(picture->View());
    // A top strip 808 wide with art 300 wide gets pieces at 0, 300 and 600.
    for (int32_t at = 0; at < length; at += step) {
        DrawGumpArt(painter, Blit_Copy, art, across ? at : 0, across ? 0 : at);
    }
}

void GameAreaEdgeGump::OnLButtonDown(int32_t x, int32_t y) {
    grabX = x - TheDisplayGeometry().GameAreaOffset.x;
    grabY = y - TheDisplayGeometry().GameAreaOffset.y;
    held = true;
}

void GameAreaEdgeGump::OnRButtonDown(int32_t x, int32_t y) {
    grabX = x - TheDisplayGeometry().GameAreaOffset.x;
    grabY = y - TheDisplayGeometry().GameAreaOffset.y;
    // A right press takes over the grab point but ends dragging, so OnMouseDrag ignores it.
    held = false;
}

void GameAreaEdgeGump::OnLButtonUp(int32_t, int32_t) {
    held = false;
    SetMouseCapture(nullptr);
}

void GameAreaEdgeGump::OnRButtonUp(int32_t, int32_t) {
    SetMouseCapture(nullptr);
}

void GameAreaEdgeGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!held) {
        return;
    }
    // The upper limit is applied last and so wins over the lower one. For a view of 800 in an area
    // of 1000 at offset 150, a shift of 80 would end at 1030 and is cut to 50.
    const auto clampedShift = [](int32_t shift, int32_t offset, int32_t viewSize, int32_t areaSize) {
        if (offset + shift < 0) {
            shift = -offset;
        }
        if (viewSize + offset + shift > areaSize) {
            shift = areaSize - offset - viewSize;
        }
        return shift;
    };
    DisplayGeometry& geometry = TheDisplayGeometry();
    Point& offset = geometry.GameAreaOffset;
    const int32_t dx =
        clampedShift(x - offset.x - grabX, offset.x, GetViewWidth(), geometry.GameAreaSize.width);
    const int32_t dy =
        clampedShift(y - offset.y - grabY, offset.y, GetViewHeight(), geometry.GameAreaSize.height);
    if (dx == 0 && dy == 0) {
        return;
    }
    // Grab point and offset change by opposite amounts, so their sum stays the pointer position of
    // the press.
    grabX -= dx;
    grabY -= dy;
    offset.x += dx;
    offset.y += dy;
    CallHook(&ViewRedraws::requestFullRedraw);
}

std::array<GameAreaEdgeGump*, 4> GameAreaEdges() {
    std::array<GameAreaEdgeGump*, 4> edges{};
    for (size_t i = 0; i < edges.size(); ++i) {
        edges[i] = gump_cast<GameAreaEdgeGump>(Strips()[i].Get());
    }
    return edges;
}

void CreateGameAreaEdges() {
    for (int32_t index = 0; index < 4; ++index) {
        auto* strip = new GameAreaEdgeGump();
        strip->Layout(index);
        strip->Link(nullptr);
        Strips()[static_cast<size_t>(index)] = strip;
    }
}

void LayoutGameAreaEdges() {
    const std::array<GameAreaEdgeGump*, 4> edges = GameAreaEdges();
    for (size_t index = 0; index < edges.size(); ++index) {
        if (edges[index] != nullptr) {
            edges[index]->Layout(static_cast<int32_t>(index));
        }
    }
}
