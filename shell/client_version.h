#pragma once

// The client version text the login screen shows and the version packets carry.
const char* GetClientVersionText();
