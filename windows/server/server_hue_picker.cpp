/*
 * Opens the hue picker for a server request as a top-level window.
 */
#include "ui/hue_picker_gump.h"
#include "windows/server/server_requested_windows.h"

void OpenServerHuePicker(uint32_t serial, uint16_t value, uint16_t previewGraphic) {
    auto* picker = new HuePickerGump(serial, value, previewGraphic);
    picker->Link(nullptr);
}
