#include "testkit/demo_installation.h"
#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// What a file takes on disk, its holes left out.
uintmax_t BytesOnDisk(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<uintmax_t>(info.st_blocks) * 512 : 0;
}

// The suite writes a demo installation for test after test, several at once: the facet's map, holes
// but for the demo's own corner, stays holes in every copy, or a small disk fills in mid-run. The
// first installation of a test program is written, the next copied from what the first kept.
TEST(DemoInstallationOnDisk, EveryCopyKeepsTheFacetMapsHolesAndItsBytes) {
    const testkit::TempInstall first, second;
    ASSERT_TRUE(testkit::WriteDemoInstallation(first.Path().string()));
    ASSERT_TRUE(testkit::WriteDemoInstallation(second.Path().string()));
    for (const fs::path& folder : {first.Path(), second.Path()}) {
        const fs::path map = folder / "map0.mul";
        ASSERT_TRUE(fs::is_regular_file(map));
        EXPECT_LT(BytesOnDisk(map) * 4, fs::file_size(map)) << map;
    }
    size_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(first.Path())) {
        if (entry.is_regular_file()) {
            const fs::path copy = second.Path() / fs::relative(entry.path(), first.Path());
            EXPECT_EQ(testkit::ReadBytes(entry.path()), testkit::ReadBytes(copy)) << copy;
            ++files;
        }
    }
    EXPECT_GT(files, 50u);
}

} // namespace
