#pragma once

// House-designer services the shell calls.
class HouseDesignCache {
  public:
    // Evicts the oldest stored designs while the cache holds more than HouseCacheSize.
    static void ApplySizeLimit();
};

// When the designer window is open: drops the selected component and returns to the neutral tool.
void ResetOpenHouseDesignerTool();
