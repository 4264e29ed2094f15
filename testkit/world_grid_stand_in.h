#pragma once

#include <cstddef>

namespace testkit {

// A cell grid standing in for the world view's, so that the world model's tests and benchmarks
// place, find and purge objects by cell: 64 x 64 cells holding map cell (x, y) in cell
// (x mod 64, y mod 64), each a list from back to front (land below what stands on it, then by
// height), with a window that follows the terrain centre and purges the columns and rows it
// leaves. Installing fills the object and world view hooks of the grid; removing empties them.
void InstallWorldGridStandIn();
void RemoveWorldGridStandIn();
// Objects linked into any cell.
size_t WorldGridObjectCount();

} // namespace testkit
