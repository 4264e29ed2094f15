#pragma once

#include "ui/gump.h"

#include <array>
#include <cstdint>

// One of the four strips framing the world view inside a larger game area: 0 top, 1 bottom, 2 left,
// 3 right. Dragging a strip moves the view within the game area.
class GameAreaEdgeGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::GameAreaEdgeGump;
    static constexpr int32_t HorizontalArt = 2700;
    static constexpr int32_t VerticalArt = 2701;

    GameAreaEdgeGump();

    // Sets the strip's geometry for its index and paints it anew.
    void Layout(int32_t index);

    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonDown(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    bool UsesGameAreaOffset() const override { return true; }

    bool held = false;
    int32_t grabX = 0;
    int32_t grabY = 0;

  private:
    void Paint(int32_t index);
};

// The strips by index; null where none was made.
std::array<GameAreaEdgeGump*, 4> GameAreaEdges();
void CreateGameAreaEdges();
