#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class Gump;
struct DesktopRecord;
struct SavedWindowGeometry;

// A window family or floor above the window framework that the desktop layout saves and restores
// along with its own windows. Each joins at start-up; every answer has a default that leaves the
// layout as it would be without it.
class DesktopParticipant {
  public:
    virtual ~DesktopParticipant() = default;

    // Who joined, as start-up's test names it.
    virtual std::string_view Name() const = 0;
    // Its own files, read before the layout and written with it.
    virtual void LoadWithLayout() const {}
    virtual void SaveWithLayout() const {}
    // Opens (or asks the server for) the saved window of the record, when it owns that kind and can
    // open it now; `opened` is the window when it is there at once. False leaves it to the others.
    virtual bool ReopenSavedWindow(const DesktopRecord&, Gump*& /*opened*/) const { return false; }
    // False for a window of its own that is not the player's to keep (a snapshot of a server list).
    virtual bool SavesWindow(const Gump&) const { return true; }
    // What it keeps of its window beyond the frame (the chat window's dividers).
    virtual void CompleteGeometry(const Gump&, SavedWindowGeometry&) const {}
    // Where its window is saved when that is not where it stands (the item-properties window
    // floating beside the pointer is saved at its icon).
    virtual void SavedPosition(const Gump&, int32_t& /*x*/, int32_t& /*y*/) const {}
};

// The participant takes part from now on (once, however often it joins), until a fresh process state
// forgets everyone; it lives as long as it takes part.
void JoinDesktop(const DesktopParticipant& participant);
// Everyone who joined, in the order they joined.
const std::vector<const DesktopParticipant*>& DesktopParticipants();
