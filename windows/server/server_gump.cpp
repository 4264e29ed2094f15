#include "ui/generic_gump.h"
#include "windows/server/server_requested_windows.h"

void OpenServerGump(int32_t x, int32_t y, const std::string& layout, std::span<const std::u16string> lines,
                    uint32_t serial, uint32_t typeId) {
    // The window links itself at the front of the window list.
    new GenericGump(x, y, layout.c_str(), lines, serial, typeId);
}
