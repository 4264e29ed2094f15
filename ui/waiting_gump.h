#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"

#include <cstdint>
#include <string>

// The framework's message box: a framed picture with a wrapped message and one button. A blocking
// box is large, catches every click and stays put; a small one is hit on its opaque pixels and can
// be dragged. It takes the keyboard focus while it is open and gives it back when it goes.
class WaitingGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::WaitingGump;
    static constexpr int32_t FrameArt = 2600;
    static constexpr int32_t InnerFrameArt = 3500;
    static constexpr int32_t TextHue = 902;
    static constexpr size_t MaxNarrowLength = 1023;
    static constexpr size_t MaxWideLength = 511;

    WaitingGump(int32_t x, int32_t y, const char* message, Gump* owner, bool busy, bool blocking,
                int32_t kindValue, bool framed);
    WaitingGump(int32_t x, int32_t y, const char16_t* message, Gump* owner, bool busy, bool blocking,
                int32_t kindValue, bool framed);
    ~WaitingGump() override;

    // What the box's button (and Enter) runs instead of the usual cancel.
    void SetButtonCallback(void (*callback)(Gump* box));
    // The usual answer of the button: the owner shows again, and the box either logs out to the
    // main menu (the box that waits for a logout) or goes away.
    static void OnCancelLogout(Gump* box);

    Gump* OwnerGump() const { return owner_.Get(); }
    void ForgetOwner() { owner_.Reset(); }
    bool IsBlocking() const { return blocking_; }
    int32_t KindValue() const { return kindValue_; }
    // The message as shown, narrowed to 8 bits for a wide one (characters past Latin-1 become '?').
    std::string MessageText() const;

    bool HitTest(int32_t x, int32_t y) const override;
    bool UsesGameAreaOffset() const override { return true; }
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnKey(int key) override;

  protected:
    void OnClosing() override;

    Weak<Gump> owner_;

  private:
    void Build(Gump* owner, bool busy, bool framed);
    void LayoutText();
    void Release();

    std::string narrow_;
    std::u16string wide_;
    Weak<Gump> previousFocus_;
    void (*buttonCallback_)(Gump* box) = nullptr;
    int32_t kindValue_ = 0;
    int32_t pressX_ = 0, pressY_ = 0;
    bool wideText_ = false;
    bool blocking_ = false;
    bool busy_ = false;
    bool dragging_ = false;
    bool released_ = false;
};
