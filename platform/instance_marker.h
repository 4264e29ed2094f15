#pragma once

#include <string>
#include <string_view>

namespace platform {

// A named marker that says "this program runs": a lock file held in the user's runtime folder for
// as long as the marker object lives; the lock goes with the process however it ends.
class InstanceMarker {
  public:
    enum class Result { Created, AlreadyHeld, Failed };

    InstanceMarker() = default;
    InstanceMarker(const InstanceMarker&) = delete;
    InstanceMarker& operator=(const InstanceMarker&) = delete;
    InstanceMarker(InstanceMarker&& other) noexcept;
    InstanceMarker& operator=(InstanceMarker&& other) noexcept;
    ~InstanceMarker();

    // Takes the marker; AlreadyHeld when another process holds it.
    Result Acquire(std::string_view name);
    void Release();
    bool IsHeld() const { return descriptor_ >= 0; }

    // Whether some process (this one included) holds the marker.
    static bool IsTaken(std::string_view name);

  private:
    int descriptor_ = -1;
};

// The folder that holds the markers: $XDG_RUNTIME_DIR, else a private folder under /tmp. Tests
// point it at a folder of their own.
std::string MarkerFolder();
void SetMarkerFolderForTest(std::string folder);

} // namespace platform
