/*
 * Shows the death message as a bark without an owner and then moves it to the middle of the view;
 * when no bark can be made, nothing happens.
 */
#include "windows/view_overlays/death_notice.h"

#include "display/view_geometry.h"
#include "windows/view_overlays/bark_gump.h"

namespace {

constexpr uint16_t NoticeHue = 0;
constexpr uint16_t NoticeFont = 3;

} // namespace

void ShowDeathNotice() {
    if (BarkGump* notice =
            BarkGump::Create(nullptr, "You are dead.", NoticeHue, NoticeFont, nullptr, false)) {
        notice->MoveTo(GetViewWidth() / 2 - notice->Width() / 2, GetViewHeight() / 2 - notice->Height() / 2,
                       false);
    }
}
