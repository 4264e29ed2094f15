/*
 * Gives tests a world whose multi data is written to a temporary installation, so each expected
 * offset and count can be worked out from the records below. SetUp writes the index and data files
 * and then opens them as the table's two multi rows. Tests place a multi through the ordinary
 * object update and read its component list back.
 */
#pragma once

#include "tests/world/world_fixture.h"

#include "resources/data_file_table.h"
#include "testkit/data_file_set.h"
#include "testkit/multi_writer.h"
#include "testkit/temp_install.h"
#include "world/multi_component_list.h"
#include "world/multis.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"

#include <string>
#include <vector>

inline constexpr uint32_t ItemBit = 0x40000000u;
inline constexpr int32_t Centre = 100;
inline constexpr uint16_t CentrePiece = 100;
inline constexpr uint16_t Wall = 6;
inline constexpr uint16_t Floor = 7;
inline constexpr uint16_t Stair = 8;
inline constexpr int32_t House = 1;
inline constexpr int32_t Tower = 2;
inline constexpr int32_t Tent = 3;
inline constexpr int32_t MissingMulti = 9;

// Multis written into a temporary installation and mapped into the data-file table's multi rows.
class Multis : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        TerrainCentre() = {Centre, Centre, 0};
        testkit::MultiWriter multis;
        // Each piece lists graphic, x, y, z and kind, with offsets taken from the object's own
        // position.
        multis.Add(
            House,
            {{CentrePiece, 0, 0, 0, 0}, {Wall, -1, -1, 0, 1}, {Floor, 2, 0, 0, 0}, {Stair, 0, 2, 5, 1}});
        multis.Add(Tower, {{CentrePiece, 0, 0, 0, 0}, {Wall, 12, -3, 0, 1}});
        multis.Add(Tent, {{Floor, 0, 0, 0, 0}, {Wall, 1, 0, 0, 1}, {Wall, 1, 0, 0, 1}, {Stair, -1, 0, 0, 1}});
        // Ids 4, 5 and 6 are deliberately damaged: a partial record, an entry far past the data,
        // and one component too many.
        multis.AddRaw(4, std::vector<uint8_t>(13, 0));
        multis.AddRawEntry(5, 1 << 20, 24);
        multis.Add(6, std::vector<testkit::MultiPiece>(MaxMultiComponents + 1));
        multis.Write(install.Path());
        ASSERT_TRUE(testkit::OpenDataFile(MultiIndexFileId, install.File("multi.idx")));
        ASSERT_TRUE(testkit::OpenDataFile(MultiDataFileId, install.File("multi.mul")));
    }
    void TearDown() override { CloseAllDataFiles(); }

    // Goes through UpdateWorldObject, so a known serial is updated in place. The lookup afterwards
    // returns null when the update did not keep the object.
    static DynamicObject* PlaceMulti(uint32_t serial, int32_t multiId, int32_t x, int32_t y, int32_t z = 0) {
        ObjectDescription description;
        description.serial = serial;
        description.graphic = static_cast<uint16_t>(0x4000 + multiId);
        description.x = x;
        description.y = y;
        description.z = static_cast<int8_t>(z);
        UpdateWorldObject(description);
        return FindObjectBySerial(serial);
    }

    // Needs an object whose multiComponents is set. The pointers do not own the statics, so fetch
    // them again after the list changes.
    static std::vector<const StaticObject*> Components(const DynamicObject* object) {
        std::vector<const StaticObject*> components;
        for (const MultiComponentList::Node& node : object->multiComponents->Nodes()) {
            components.push_back(node.component.Get());
        }
        return components;
    }

    testkit::TempInstall install;
};
