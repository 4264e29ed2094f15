#pragma once

// World view services the game tick, war mode and the option setters call.
void DrawGameScreen();
void StepAlongPath();
void UpdateWeather();
void SetViewSize(int width, int height);
// Clears the object highlighted under the pointer and redraws it.
void ClearHighlightedObject();
// The view's scroll offsets and ring start back to zero, for a new session.
void ResetWorldViewScroll();
// The global and personal light levels back to their start values.
void ResetLightLevels();
// The height above which objects hide while the player stands under a roof, again.
// Lays out the four strips around the game area after its size changed.
void LayoutGameAreaEdges();
