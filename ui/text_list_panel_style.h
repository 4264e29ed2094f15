#pragma once

// How text lists measure and draw just now.
struct TextListPanelStyle {
    // While the object-help window draws, lists use its font and leave space width and soft edge.
    bool drawingObjectHelp = false;
};

TextListPanelStyle& TheTextListPanelStyle();
