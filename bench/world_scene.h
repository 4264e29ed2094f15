#pragma once

#include "testkit/temp_install.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class Mobile;

// What the world view's scene benchmarks share: the demo installation opened as the program opens
// it, the dense town they draw, and their report of a frame's time against plain frame copies.
namespace worldscene {

using Clock = std::chrono::steady_clock;

constexpr int32_t ViewWidth = 800;
constexpr int32_t ViewHeight = 600;
constexpr int16_t CentreX = 1000;
constexpr int16_t CentreY = 1000;

double Seconds(Clock::time_point from, Clock::time_point to);

// The program's command line pointed at an installation folder for as long as this lives.
class InstallArguments {
  public:
    explicit InstallArguments(const std::string& folder);
    ~InstallArguments();
    InstallArguments(const InstallArguments&) = delete;
    InstallArguments& operator=(const InstallArguments&) = delete;

  private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};

// The demo installation's data files (its land, textures, statics, bodies and lights) in a folder
// of their own, opened as the program opens them.
class SceneFiles {
  public:
    SceneFiles();
    ~SceneFiles();
    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;

  private:
    testkit::TempInstall folder_;
    InstallArguments arguments_;
};

// Gives the demo's boots, trousers and shirt the animations the dressed people wear.
void SetGarmentTileData();

Mobile* PlaceMobile(uint32_t serial, int32_t x, int32_t y, bool dressed, bool mounted);

// Every cell land, about two statics a cell (floors, walls, roofs above them, trees) and 30
// people; dressed ones have every other one mounted.
void PlaceDenseTown(bool dressedPeople);

// Puts the view's centre on the town and the walk's anchor where that centre is drawn mid-view.
void CentreOnTown();

// The time of one plain frame copy, measured beside the scene.
double FrameCopySeconds();

void ReportFrames(benchmark::State& state, double sceneSeconds, int64_t frames);

} // namespace worldscene
