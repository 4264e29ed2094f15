#pragma once

#include "core/wide_string.h"
#include "ui/gump.h"

#include <cstdint>

// The base of the framed, opaque controls that windows are built from. Mouse presses, releases,
// drags, idle calls and tooltip requests a panel does not need go up to its parent, so that a window
// made of panels behaves as one window; child panels report to the panel holding them through the
// operations below.
class Panel : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::Panel;

    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    WideString GetTooltipText(int32_t x, int32_t y) override;

    // A child reports something (the text of a chosen line); the default tells this panel's parent,
    // with this panel as the sender.
    virtual void OnNotify(const WideString& what, Gump* sender);
    virtual void OnScrollChanged(int32_t, int32_t, int32_t) {}
    // Enter in a child input line; true accepts the line.
    virtual bool OnLineEntered(const WideString&, Gump*) { return true; }
    virtual void OnScrollBarMoved(int32_t, int32_t, Gump*) {}
    // An arrow of a child scroll bar: 0 up, 1 down.
    virtual void OnScrollBarStep(int32_t, Gump*) {}
    virtual void OnDialogCancel(Gump*) {}
    virtual void OnDialogAccept(Gump*, const WideString&, const WideString&) {}
    virtual void OnKillFocus() {}
    void OnKeyboardFocusLost() override { OnKillFocus(); }

  protected:
    // One layer of 1 x 1 pixels, not linked yet.
    Panel();
};
