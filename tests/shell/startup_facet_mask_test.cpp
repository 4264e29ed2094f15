/*
 * Starts the game globals on an installation with two map files and checks the facet mask.
 */
#include "testkit/install_fixture.h"

#include "resources/data_file.h"
#include "resources/facets.h"
#include "shell/game_globals.h"
#include "testkit/file_bytes.h"

namespace {

using WorldTables = InstallFixture;

TEST_F(WorldTables, TheFacetMaskIsTheOneStartUpFound) {
    testkit::WriteBytes(Install() / "map0.mul", {0});
    testkit::WriteBytes(Install() / "map2.mul", {0});
    DataFile::Init();
    InitGameGlobals();
    // 7 is 1 + 2 + 4: bits 0 and 1 through map0, bit 2 through map2.
    EXPECT_EQ(GetFacetMask(), 7u) << "facet 1 shares the map of facet 0";
    ShutdownGameGlobals();
}

} // namespace
