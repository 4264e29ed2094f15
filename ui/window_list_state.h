#pragma once

#include "core/live_objects.h"
#include "gfx/geometry.h"
#include "ui/gump_list.h"
#include "ui/save_under_list.h"

#include <cstdint>
#include <vector>

class Gump;

// The window list's state: the windows, the modal box, the windows under the pointer, with the
// keyboard focus and with the mouse capture, the windows that exist at most once and the
// compositor's buffers. A context object: InitGumps starts the program with a fresh one, and a
// fresh process state gives the same.
struct WindowListState {
    // Frees every window, then starts afresh: an empty list, nothing remembered about windows (the
    // tooltip's owner, the name plates, the remembered positions, the icon slots) and a save buffer
    // of the first screen's size.
    void Reset();
    // Frees every window still here: the top-level ones with their children, the tooltip, and the
    // closed ones whose memory has not gone yet. Called where no window code is on the stack.
    void FreeWindows();

    GumpListState gumps;

    // The modal window (only it and its children can be hit) and the window under the pointer.
    Weak<Gump> ModalGump;
    Weak<Gump> HoveredGump;
    // The window that takes the keys, and the one that holds the mouse capture.
    Weak<Gump> KeyboardFocus;
    Weak<Gump> MouseCapture;
    // While set, losing the keyboard focus tells the former focus gump nothing.
    bool SuppressFocusCallbacks = false;
    // Set until the drawing context exists; nothing is presented meanwhile.
    bool DrawingContextMissing = true;

    // Where the next cascaded container window opens.
    Point NextContainerPosition{16, 16};

    // Windows of a kind that exist at most once; their own classes set and clear them.
    Weak<Gump> TheMenuBarGump;
    Weak<Gump> TheTooltipGump;
    Weak<Gump> TheOptionsGump;
    Weak<Gump> TheRadarGump;
    Weak<Gump> ThePartyChatGump;

    // The pixels the compositor covered in this frame (ui/save_under_list.h); the copy of the world
    // under the windows is the display's save buffer.
    std::vector<SaveUnderEntry> SaveUnderList;
};

WindowListState& TheWindowList();
