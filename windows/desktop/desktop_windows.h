#pragma once

// The game windows' answers to the desktop layout: what it saves of them and how it reopens them.
void InstallDesktopWindowHooks();
