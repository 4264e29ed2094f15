/*
 * Turns a damage packet into a number that rises over the damaged object and then goes away by
 * itself. The constructor renders the digits once, links the gump and enters it at the front of a
 * list kept per context. Each later UpdatePosition works out the place from the stored anchor, the
 * stacking offset and the ticks since the last call, and Draw switches to translucent and finally
 * closes. The list holds plain pointers, so a number must take itself out of it before it dies.
 */
#include "windows/view_overlays/damage_numbers_gump.h"

#include "core/hook_tables.h"
#include "core/ticks.h"
#include "display/display_geometry.h"
#include "display/view_geometry.h"
#include "net/packet_fields.h"
#include "resources/ascii_font.h"
#include "view/world_view_frame.h"
#include "windows/server/extended_command_windows.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/player_session.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t WrapWidth = 200;
constexpr int32_t StackingGap = 20;
// An offset above this is dropped to 0, not cut down to it.
constexpr int32_t MostStacking = 100;
// With the rise speed of 1.2, a full life of 1500 ms lifts the number by 1500 / 24 * 1.2 = 75
// pixels.
constexpr float MillisecondsPerRiseStep = 24.0f;

struct LiveDamageNumbers {
    std::vector<DamageNumbersGump*> list;
};

std::vector<DamageNumbersGump*>& LiveList() {
    return ContextObject<LiveDamageNumbers>().list;
}

// Wrap-safe: whether now lies after the moment.
bool IsPast(uint32_t now, uint32_t moment) {
    // The unsigned difference survives a wrap of the tick counter: now 5 and moment 0xFFFFFFFB
    // give 10, so the moment is past. An equal tick is not past yet.
    return static_cast<int32_t>(now - moment) > 0;
}

} // namespace

// The class declares created_ ahead of endTime_, fadeTime_ and lastUpdate_, and members are set in
// that order; these three are computed from it, so the declarations must keep their order.
DamageNumbersGump::DamageNumbersGump(uint32_t serial, int32_t amount, uint16_t hue)
    : Gump(0, 0, nullptr, 1, 0, 0), serial_(serial), created_(CurrentTick()), endTime_(created_ + LifeTime),
      fadeTime_(created_ + OpaqueTime), lastUpdate_(created_), text_(std::to_string(amount)), hue_(hue) {
    AddKind(GumpKind::DamageNumbersGump);
    SetTypeName("DamageNumbers Gump");
    int32_t width = 0, height = 0, baseline = 0;
    AsciiFont::MeasureTextWrapped(Font, text_.c_str(), WrapWidth, &width, &height, &baseline, 0);
    SetRowStride(std::max(width, 1));
    SetBounds(0, 0, std::max(width, 1), std::max(height, 1));
    if (Image16* picture = CreateLayerPicture(0)) {
        Painter painter(picture->View());
        AsciiFont::DrawTextWrapped(painter, 0, 0, Font, hue_, text_.c_str(), WrapWidth, 0, false);
    }
    Link(nullptr);
    TakeAnchor();
    UpdatePosition();

    auto& list = LiveList();
    list.insert(list.begin(), this);
    // The search starts behind this number itself; as the list is newest first, the first match is
    // the latest earlier number of the same object.
    const auto earlier = std::find_if(list.begin() + 1, list.end(), [this](const DamageNumbersGump* other) {
        return other->serial_ == serial_;
    });
    // Keeps the new number at least 20 pixels below the earlier one. With the new top at 100 and
    // the earlier at 90 the offset becomes 90 - 100 + 20 = 10, which moves the new top to 110.
    if (earlier != list.end() && Top() < (*earlier)->Top() + StackingGap) {
        stackingOffset_ = (*earlier)->Top() - Top() + StackingGap;
        if (stackingOffset_ > MostStacking) {
            stackingOffset_ = 0;
        }
        TakeAnchor();
        UpdatePosition();
    }
}

DamageNumbersGump::~DamageNumbersGump() {
    OnClosing();
}

void DamageNumbersGump::OnClosing() {
    // Reached from the destructor as well; erasing a number that has already left the list does
    // nothing.
    std::erase(LiveList(), this);
}

void DamageNumbersGump::TakeAnchor() {
    // When the object is gone the last anchor stays, so the number goes on rising from where the
    // object was.
    const DynamicObject* object = FindObjectBySerial(serial_);
    if (object == nullptr) {
        return;
    }
    int32_t x = 10, y = 400;
    if (object->IsMobile()) {
        x = object->bounds.left + (object->bounds.right - object->bounds.left) / 2;
        y = object->bounds.top;
    }
    anchor_ = {x - Width() / 2 - 10, y};
}

void DamageNumbersGump::PlaceOverMobile() {
    TakeAnchor();
    UpdatePosition();
}

void DamageNumbersGump::UpdatePosition() {
    int32_t x = anchor_.x - ViewTopLeft().x + TheDisplayGeometry().GameAreaOffset.x;
    int32_t y = anchor_.y - ViewTopLeft().y + stackingOffset_ + TheDisplayGeometry().GameAreaOffset.y;
    const uint32_t now = CurrentTick();
    // Adding up elapsed time makes the speed independent of how often this is called. The fraction
    // is kept in the float and cut only for the position: 48 ms add 2.4, shown as 2.
    rise_ += static_cast<float>(ElapsedTicks(now, lastUpdate_)) / MillisecondsPerRiseStep * riseSpeed_;
    lastUpdate_ = now;
    y -= static_cast<int32_t>(rise_);
    const int32_t viewWidth = GetViewWidth(), viewHeight = GetViewHeight();
    if (x + Width() > viewWidth - 1) {
        x = viewWidth - 1 - Width();
    }
    x = std::max(x, 0);
    // Up to here y was the lower edge of the text; from here it is the top.
    y -= Height();
    if (y + Height() > viewHeight - 1) {
        y = viewHeight - 1 - Height();
    }
    y = std::max(y, 0);
    SetBounds(x, y, Width(), Height());
}

void DamageNumbersGump::Draw(Painter& painter) {
    const uint32_t now = CurrentTick();
    if (IsPast(now, endTime_)) {
        Close();
        return;
    }
    if (IsPast(now, fadeTime_)) {
        translucent_ = true;
    }
    const Image16* picture = CurrentPicture();
    if (picture == nullptr) {
        return;
    }
    const Rect screen = ScreenRect();
    painter.DrawBitmap(translucent_ ? SpanRoutine{Blit_TranslucentAverage} : SpanRoutine{Blit_CopyKeyed},
                       picture->View().Area({0, 0, Width(), Height()}), screen.left, screen.top);
}

std::span<DamageNumbersGump* const> LiveDamageNumbers() {
    // The span looks straight into the live list, so creating or closing a number invalidates it.
    return LiveList();
}

PacketStatus HandleDamagePacket(PacketReader& packet) {
    // This byte is read only to step over it. The reader is checked once, after all three reads
    // and before a value is used.
    packet.ReadByte();
    const uint32_t serial = packet.ReadUInt32();
    const uint8_t amount = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (amount != 0) {
        // The pointer is not kept here, as the constructor links the gump and enters it in the
        // list. An amount of 0 shows nothing, yet the packet counts as handled.
        new DamageNumbersGump(serial, amount,
                              serial == ThePlayerSession().PlayerSerial ? DamageNumbersGump::PlayerHue
                                                                        : DamageNumbersGump::OtherHue);
    }
    return PacketStatus::Handled;
}
