#pragma once

// The hover item-properties window, as the window list drives it.
namespace ItemProps {
void Hide();
void Tick();
} // namespace ItemProps
