#pragma once

class Gump;

// A vendor window is raised together with its companion window. The game windows fill this at
// start-up; an empty hook answers null.
struct VendorWindowHooks {
    // The window raised along with a vendor window, or null.
    Gump* (*shopCompanion)(const Gump* shop) = nullptr; // empty: null
};
VendorWindowHooks& TheVendorWindowHooks();
