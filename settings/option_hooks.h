#pragma once

#include <cstdint>

// What changing an option asks of the floors that own its effect (see the change actions of the
// option rows, settings/option_change_actions.cpp). Each floor fills its own hooks at start-up; an empty hook
// does nothing (or answers the value named beside it), which is what the option store's own tests see.
struct OptionHooks {
    // display
    bool (*isFullScreenActive)() = nullptr; // empty: false
    void (*setFullScreen)(bool on) = nullptr;
    // audio
    void (*setSoundEnabled)(bool enabled) = nullptr;
    void (*setMusicEnabled)(bool enabled) = nullptr;
    void (*setSoundVolume)(int volume) = nullptr;
    // view
    void (*setTransparencyCircleRadius)(int radius) = nullptr;
    void (*setViewSize)(int width, int height) = nullptr;
    void (*layoutGameAreaEdges)() = nullptr;
    // ui
    void (*createGumpDrawingContext)() = nullptr;
    // world: moves the view anchor to the current view size.
    void (*updatePlayerWalkDrawZ)() = nullptr;
    void (*setColorOutOfRange)(bool on) = nullptr;
    // chat: starts the translation client.
    void (*enableTranslation)() = nullptr;
    // windows
    void (*setTooltipFont)(int32_t font) = nullptr;
    void (*setObjectHelpTextColour)(int32_t colour) = nullptr;
    void (*setObjectHelpFont)(int32_t font) = nullptr;
    // house: evicts the oldest stored designs while the cache holds more than HouseCacheSize.
    void (*applyHouseCacheSizeLimit)() = nullptr;
};
OptionHooks& TheOptionHooks();
