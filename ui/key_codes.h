#pragma once

// The codes every Gump::OnKey receives: a typed character as its code, a few control characters,
// and the navigation keys as 0xE000 plus their virtual-key number.
inline constexpr int KeyBackspace = 8;
inline constexpr int KeyTab = 9;
inline constexpr int KeyEnter = 13;
inline constexpr int KeyEscape = 27;
inline constexpr int KeyPageUp = 0xE021;
inline constexpr int KeyPageDown = 0xE022;
inline constexpr int KeyEnd = 0xE023;
inline constexpr int KeyHome = 0xE024;
inline constexpr int KeyLeft = 0xE025;
inline constexpr int KeyUp = 0xE026;
inline constexpr int KeyRight = 0xE027;
inline constexpr int KeyDown = 0xE028;
inline constexpr int KeyInsert = 0xE02D;
inline constexpr int KeyDelete = 0xE02E;
