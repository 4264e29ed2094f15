#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The files under the root that `wanted` takes, by their paths relative to it with forward slashes,
// sorted; the build folder and hidden folders are passed over.
std::vector<std::string> SourceTreeFiles(const std::filesystem::path& root,
                                         const std::function<bool(const std::string& relative)>& wanted);
