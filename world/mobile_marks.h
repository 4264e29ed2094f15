#pragma once

class Mobile;

// An entry of the list of marked mobiles; the marked mobile points back to it. Nothing in the
// program marks a mobile; the list is only emptied.
struct MobileMark {
    Mobile* mobile = nullptr;
};

// The entry that holds the mobile, or null.
MobileMark* FindMobileMark(const Mobile* mobile);
// The entry leaves the list and goes; its mobile forgets it and is redrawn.
void UnmarkMobile(MobileMark* mark);
// The mobile's entry, if it has one, leaves the list.
void DropMobileMark(Mobile* mobile);
