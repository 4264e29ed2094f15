#pragma once

// World view services the start-up and the main window call.
void LoadPalette();
void ReleasePalette();
void InitWorldViewState();
void InitWeather();
void ReleaseWeather();
void LoadLightData();
void ReleaseLightData();
