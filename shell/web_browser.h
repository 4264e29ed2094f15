#pragma once

// Opens a web page in the desktop's browser. Only http and https addresses are handed over; false
// when the page could not be opened (the user is told when no browser was found).
bool OpenUrlInBrowser(const char* url);
