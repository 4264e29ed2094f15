#pragma once

#include "ui/desktop_layout_file.h"

#include <array>
#include <cstddef>

// How many records of a desktop layout become windows or requests to the server. The file may be
// large, and while a server keeps the configuration it is written by other copies too: each record
// that opens a window costs memory and a pass of drawing, and a paperdoll or status record asks the
// server. Records that only keep a place (object help, item properties, staff chat) cost nothing
// and are all taken.
class DesktopRecordAdmission {
  public:
    static constexpr size_t MostWindowsInAll = 256;

    // The most windows of a kind one layout opens; 0 for a record that opens none.
    static size_t MostOfKind(DesktopRecordTag tag);

    // Whether the record is restored; false once its kind, or the layout as a whole, has its fill.
    bool Admit(DesktopRecordTag tag);
    size_t Refused() const { return refused_; }

  private:
    std::array<size_t, static_cast<size_t>(DesktopRecordTag::SpellIcon) + 1> admitted_{};
    size_t windows_ = 0;
    size_t refused_ = 0;
};
