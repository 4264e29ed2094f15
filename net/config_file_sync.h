#pragma once

#include "core/live_objects.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class Gump;

// The configuration files a server keeps for the player. While the character list says so, every
// per-character file lives in "Desktop/common", each file is sent to the server when its contents
// changed (checked every five minutes and at logout), and the files the server sends are written
// and reloaded. Main thread only.
//
// Kinds: 0 "ignore.lst" and 1 "qxbscene.lst" in the user's data folder (platform/files.h), where
// the speech filters keep them; 3 "qx.cfg", 5 "chardata.mul",
// 7 "skillgrp.mul", 9 "desktop.qxs" and 11 "macros.txt" in the per-character folder. The even kinds
// 2 to 10 name the same files as the odd kind after them and are never exchanged.
class ConfigFileSync {
  public:
    static constexpr int KindCount = 12;
    // What one kind's compressed form may take when it is sent.
    static constexpr size_t MaxCompressedBytes = 4096;
    // A server copy of a kind that comes sooner than this after the last one taken waits in memory
    // (only the newest) and is taken once the gap has passed, or at logout.
    static constexpr uint32_t MinimumCopyGapMs = 5000;

    static bool UsesServerFiles();
    // Shows the switch as a diagnostic line when "RuntimeDebugMsg" is on.
    static void SetUsesServerFiles(bool uses);
    static bool IsUploadPending();
    static void SetUploadPending(bool pending);

    // The kind's file name as the settings files are looked for (settings/settings_paths.h), or the
    // whole path of a filter list in the user's data folder; nothing for a kind outside the table or
    // when that folder cannot be had.
    static std::optional<std::string> KindPath(int kind);
    // The largest file of the kind that is exchanged, either way.
    static size_t KindLimit(int kind);

    // force 0: the main loop, every pass in the world; a pass runs every five minutes and reloads
    // the files that changed on disk, and a waiting server copy is taken once its gap has passed.
    // force 1: the logout, at once, without reloading; waiting server copies are taken first.
    static void Poll(int force);
    // Sends the kind's file as 0xD0: nothing when it is larger than its limit or does not compress
    // into MaxCompressedBytes; a missing or empty file goes without data.
    static void SendKind(int kind);
    // Stores the kind's file as the server sent it, at once or once the gap has passed (the copy
    // waits in memory meanwhile); false when it was refused: a kind outside the
    // table or one that is never exchanged, a stream that is damaged or unpacks past the kind's
    // limit (the old file stays), or a file that cannot be written. Keys a server may not set are
    // left out of "qx.cfg".
    static bool Receive(int kind, std::span<const uint8_t> compressed);
    // What Receive writes for the kind: the unpacked file, for "qx.cfg" without the keys a server
    // may not set; nothing when Receive refuses it.
    static std::optional<std::string> ServerFileContents(int kind, std::span<const uint8_t> compressed);

    // The logout handshake. The quit and log-out commands save the desktop, then call StartLogout:
    // when it returns true they show their waiting box and wait for the server's 0xD1; when false
    // they go on at once. StartLogout sends every changed file and the logout request.
    static bool StartLogout(bool quitting, Weak<Gump> quittingWindow);
    struct WaitingLogout {
        bool quitting = false;
        Gump* quittingWindow = nullptr; // null when there was none or it closed meanwhile
    };
    // The server's 0xD1: what was waiting for it. The logout-pending flag stays for the command
    // that now finishes, which clears it with EndLogout.
    static WaitingLogout ConfirmLogout();
    static bool IsLogoutPending();
    // Clears the logout-pending flag and stops using the server's files.
    static void EndLogout();

    // Fresh state, as at program start.
    static void Reset();
};
