/*
 * Fills the string table with the wording of property lines and menu entries, replacing what stood
 * under those numbers; "Follow", sent as 6111, is stored under 3000000 + 6111 = 3006111.
 */
#include "testkit/demo_property_texts.h"

namespace testkit {

namespace {

constexpr int32_t MenuTextBase = 3000000;

} // namespace

void AddDemoPropertyStrings(std::map<int32_t, std::string>& strings) {
    strings[DemoPlainLineText] = "~1_NOTHING~";
    strings[DemoNoteLineText] = "~1_NOTHING~";
    strings[DemoNamedValueText] = "~1_val~: ~2_val~";
    strings[DemoStackTitleText] = "~1_NUMBER~ ~2_ITEMNAME~";
    strings[MenuTextBase + DemoFollowText] = "Follow";
    strings[MenuTextBase + DemoStayText] = "Stay";
    strings[MenuTextBase + DemoBuyText] = "Buy";
    strings[MenuTextBase + DemoSellText] = "Sell";
}

} // namespace testkit
