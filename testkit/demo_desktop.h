#pragma once

#include <cstdint>
#include <filesystem>

namespace testkit {

// Where the demo's conference chat window opens for a player without a saved desktop: the window's
// own default is 640 x 480, the whole of the demo's game area.
inline constexpr int32_t DemoChatX = 20, DemoChatY = 40, DemoChatWidth = 480, DemoChatHeight = 320;

// The new player's desktop of the demo installation: only the chat window's geometry, closed, so
// that the chat opens beside the world rather than over all of it.
void WriteDemoNewPlayerDesktop(const std::filesystem::path& installFolder);

} // namespace testkit
