/*
 * Helpers for testing controls without a full window setup: a parent that turns the notifications
 * it receives into readable strings, and a small pixel buffer to draw on and read back. A test
 * compares the strings, in order of arrival, with the ones it expects.
 */
#pragma once

#include "gfx/painter.h"
#include "ui/gump.h"

#include <string>
#include <vector>

namespace uitest {

// A window that records what its children report to it.
class RecordingParent : public Gump {
  public:
    RecordingParent(int32_t x, int32_t y, int32_t width, int32_t height)
        : Gump(x, y, nullptr, 1, width, height) {}
    // The handlers ignore which child reported and do not call the base class, so they record the
    // event and nothing else happens.
    void OnChildChanged(Gump*) override { calls.push_back("changed"); }
    void OnChildClicked(Gump*) override { calls.push_back("clicked"); }
    void OnChildDoubleClicked(Gump*) override { calls.push_back("double clicked"); }
    void OnTab() override { calls.push_back("tab"); }
    void OnEnter() override { calls.push_back("enter"); }
    void OnEscape() override { calls.push_back("escape"); }
    void OnDropDown(Gump*) override { calls.push_back("drop down"); }
    // Position 3 in a range of 10 is recorded as "scroll 3/10".
    void OnScroll(int32_t position, int32_t range, Gump*) override {
        calls.push_back("scroll " + std::to_string(position) + "/" + std::to_string(range));
    }
    void OnScrollEnd(int32_t position, int32_t range, Gump*) override {
        calls.push_back("scroll end " + std::to_string(position) + "/" + std::to_string(range));
    }
    void OnRButtonDown(int32_t x, int32_t y) override {
        calls.push_back("right down " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnRButtonUp(int32_t x, int32_t y) override {
        calls.push_back("right up " + std::to_string(x) + "," + std::to_string(y));
    }
    // The request is recorded but not carried out here, so the parent keeps its size.
    void Resize(int32_t width, int32_t height, int32_t flag) override {
        calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height) + " " +
                        std::to_string(flag));
    }
    std::vector<std::string> calls;
};

// A screen of its own to draw gumps onto, cleared to a colour.
struct TestScreen {
    TestScreen(int32_t width, int32_t height, uint16_t fill)
        : width(width), height(height), pixels(static_cast<size_t>(width * height), fill) {}
    // The view points into pixels without owning them, so the screen must outlive it. Rows follow
    // each other without padding, as At expects.
    Bitmap16View View() { return {pixels.data(), width, height, width, PixelLayout::Rgb555}; }
    // Coordinates must lie inside the screen: on one 10 pixels wide, (10, 0) would read index 10,
    // the first pixel of row 1.
    uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    int32_t width, height;
    std::vector<uint16_t> pixels;
};

} // namespace uitest
