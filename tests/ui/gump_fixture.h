#pragma once

#include "core/hook_tables.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uitest {

// A window with a solid picture (or none) that records what reaches it.
class TestGump : public Gump {
  public:
    TestGump(std::string gumpName, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour = 1)
        : Gump(x, y, nullptr, 1, width, height), name(std::move(gumpName)) {
        if (colour != 0) {
            if (Image16* picture = CreateLayerPicture(0)) {
                std::fill(picture->pixels.begin(), picture->pixels.end(), colour);
            }
        }
    }
    void MarkAs(GumpKind kind) { AddKind(kind); }
    void MakeOpaque() { SetUsesTransparency(false); }
    void KeepOnCloseAll() { SetClosedByCloseAll(false); }
    void OnLButtonDown(int32_t x, int32_t y) override { calls.push_back(name + " down " + Point(x, y)); }
    void OnLButtonUp(int32_t x, int32_t y) override {
        calls.push_back(name + " up " + Point(x, y));
        if (closeOnRelease) {
            Close();
        }
    }
    void OnKey(int code) override { calls.push_back(name + " key " + std::to_string(code)); }
    void OnKeyboardFocusLost() override { calls.push_back(name + " lost focus"); }

    static std::string Point(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

    std::string name;
    bool closeOnRelease = false;
    static inline std::vector<std::string> calls;
};

// The name of a test window, or "none".
inline std::string NameOf(Gump* gump) {
    return gump != nullptr ? static_cast<TestGump*>(gump)->name : "none";
}

// The names of the top-level test windows from the front to the back.
inline std::vector<std::string> WindowNamesFrontToBack() {
    std::vector<std::string> names;
    for (Gump* gump : GumpsFrontToBack()) {
        names.push_back(static_cast<TestGump*>(gump)->name);
    }
    return names;
}

// Every test starts from a fresh process state, an empty window list among it, and leaves none
// behind: the windows a test leaves open are freed.
class GumpTest : public testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        TestGump::calls.clear();
    }
    void TearDown() override { ResetProcessState(); }
    // A top-level window linked at the front.
    static TestGump* Open(std::string name, int32_t x, int32_t y, int32_t width, int32_t height,
                          uint16_t colour = 1) {
        auto* gump = new TestGump(std::move(name), x, y, width, height, colour);
        gump->Link(nullptr);
        return gump;
    }
};

} // namespace uitest
