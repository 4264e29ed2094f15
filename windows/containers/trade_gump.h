#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"

#include <cstdint>
#include <string>

class ContainerGump;
class Mobile;
class ToggleControl;

// A secure trade with another player: both sides' trade containers as container views, an accept
// box for each side and both names. The boxes show only what the server reports; a click on the
// own box is a request sent to the server.
class TradeGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::TradeGump;
    static constexpr int32_t BackgroundArt = 2150;
    static constexpr int32_t UncheckedArt = 2151;
    static constexpr int32_t CheckedArt = 2153;
    static constexpr int32_t DisabledUncheckedArt = 2152;
    static constexpr int32_t DisabledCheckedArt = 2154;
    static constexpr int32_t ContainerAreaArt = 82;
    static constexpr int32_t NameFont = 1;
    static constexpr int32_t NameHue = 902;
    static constexpr size_t MaxNameLength = 30;

    TradeGump(Mobile* partner, uint32_t ownContainer, uint32_t partnerContainer, std::string partnerName);

    ContainerGump* OwnView() const { return ownView_.Get(); }
    ContainerGump* PartnerView() const { return partnerView_.Get(); }
    ToggleControl* OwnBox() const { return ownBox_.Get(); }
    ToggleControl* PartnerBox() const { return partnerBox_.Get(); }
    const std::string& PartnerName() const { return partnerName_; }
    uint32_t OwnContainerSerial() const { return ownContainer_; }
    // The accept states as the server reports them.
    void SetAccepted(bool own, bool partner);

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnChildChanged(Gump* child) override;

  protected:
    void OnClosing() override;

  private:
    void DrawBackground();
    // Whether the own side can still talk to the server about this trade.
    bool OwnSideLive() const;

    Weak<Mobile> partner_;
    uint32_t ownContainer_ = 0;
    std::string partnerName_;
    Weak<ContainerGump> ownView_;
    Weak<ContainerGump> partnerView_;
    Weak<ToggleControl> ownBox_;
    Weak<ToggleControl> partnerBox_;
    bool pressed_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
};

// The trade window a container view belongs to, or null: the server names a trade by either
// side's container.
TradeGump* TradeGumpOfContainerWindow(Gump* containerWindow);

// The world model's question for the container a trade window trades from.
void InstallTradeWindowHooks();
