#pragma once

#include "core/live_objects.h"
#include "ui/desktop_layout_file.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class Gump;

// The names of the layout files: the per-character one, the slot ones used when it is missing and the
// new player's default.
constexpr std::string_view DesktopFileName = "desktop.qxs";
constexpr std::string_view NewPlayerDesktopFileName = "desktop.nwb";

// A window that waits for the server before it takes its saved place: the paperdoll and the skills
// window by tag, containers and spellbooks by serial.
struct PendingWindowRecord {
    DesktopRecordTag tag = DesktopRecordTag::End;
    uint32_t serial = 0;
    bool minimised = false;
    int32_t page = 0;
    int32_t width = 0, height = 0;
    int32_t x = 0, y = 0;
};

// Geometry of a window that keeps its place between saves; an x of -1 means nothing was saved.
struct SavedWindowGeometry {
    int32_t x = -1, y = 0;
    int32_t width = 0, height = 0;
    bool minimised = false;
    int32_t firstDivider = 0, secondDivider = 0;

    // A window opens where it was saved, once something was saved.
    bool Remembered() const { return x != -1 && width > 0 && height > 0; }
};

struct ObjectHelpPosition {
    int32_t x = 0;
    int32_t y = 0;
};

struct DesktopLayoutState {
    static constexpr size_t PendingCapacity = 50;
    // Serials beyond this many are not queued; a layout never holds that many carried containers.
    static constexpr size_t ReopenQueueCapacity = 256;
    static constexpr uint32_t ReopenIntervalSeconds = 3;

    void Reset();

    std::vector<PendingWindowRecord> pending;
    bool pendingActive = false;

    std::deque<uint32_t> reopenQueue;
    uint32_t lastReopenSecond = 0;
    bool reopenDone = true;
    bool backpackReopened = false;

    SavedWindowGeometry staffChat, messengerWebView, messengerInbox, chat;
    // A messenger window saved open waits for the messaging connection, which opens after the layout
    // is read; the messenger opens it once connected, in this stay in the world.
    bool messengerWebViewWaits = false, messengerInboxWaits = false;
    int32_t itemPropsX = 2000, itemPropsY = 2000;
    ObjectHelpPosition objectHelp;

    // Set before a file is read; a game window record clears it.
    bool geometryNotRestored = false;
    bool newPlayer = false;
    bool secondNewPlayer = false;
    Weak<Gump> radarWindow;
    Weak<Gump> statusWindow;
};
DesktopLayoutState& TheDesktopLayout();

// When the world is entered: the character's other files (its macros come with its preferences,
// just before), then its layout (the per-character file, else the slot's, else the new player's) read
// and its windows restored.
void LoadDesktop();
// Restores the windows of the layout file's bytes.
void ReadDesktopFile(std::span<const uint8_t> bytes);
// Writes the character's layout and its other files; only while in the world.
void SaveDesktop();
// What SaveDesktop does in the world: the other files, then the layout to the per-character file (its
// folders made first) or, without names, to the slot's file. False when nothing was written.
bool WriteDesktopLayoutFile();
// The records SaveDesktop writes for the windows open now, in the file's order.
std::vector<DesktopRecord> CollectDesktopRecords();

// Every game tick while saved containers are being reopened: at most one use request every three
// seconds.
bool IsReopeningSavedContainers();
void ReopenNextSavedContainer();
// Forgets the container windows waiting to be reopened.
void ClearSavedContainers();
// The open-container handler's call right after it opened a window for the serial: a queued one
// takes its saved place.
void PlaceReopenedContainer(uint32_t serial, Gump* window);
bool IsNewPlayerDesktop();
// The first pending record of the tag, taken from the table; the paperdoll and the skills window ask
// when they open.
std::optional<PendingWindowRecord> TakePendingWindowRecord(DesktopRecordTag tag);
