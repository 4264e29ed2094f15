#pragma once

// The game windows join the desktop layout: what it saves of them and how it reopens them.
void JoinDesktopWithGameWindows();
