#pragma once

#include "core/hook_tables.h"
#include "house/house_design.h"
#include "house/house_design_cache.h"
#include "testkit/install_fixture.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Houses standing near the middle of the world, and the cache of their designs.
class HouseDesigns : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        OpenTable();
        TerrainCentre() = {100, 100, 0};
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }

    // A house standing at (100 + serial % 10, 100, 5) unless told another x.
    static void Place(uint32_t serial, int32_t x = -1) {
        PlaceAt(serial, x < 0 ? 100 + static_cast<int32_t>(serial % 10) : x, 100, 5);
    }
    static void PlaceAt(uint32_t serial, int32_t x, int32_t y, int32_t z) {
        ObjectDescription house;
        house.serial = serial;
        house.graphic = 0x0F00;
        house.x = x;
        house.y = y;
        house.z = static_cast<int8_t>(z);
        UpdateWorldObject(house);
    }
    static std::unique_ptr<HouseDesign> Design(uint32_t serial, uint32_t revision, int32_t useCount = 1,
                                               std::vector<HouseDesignComponent> pieces = {{1, 0, 0, 0, 0}}) {
        const DynamicObject* house = FindObjectBySerial(serial);
        auto design =
            std::make_unique<HouseDesign>(serial, revision, pieces.size(), house->x, house->y, house->z);
        design->useCount = useCount;
        for (const auto& piece : pieces) {
            design->Append(piece);
        }
        return design;
    }
    static std::vector<uint32_t> Order() {
        std::vector<uint32_t> serials;
        for (const HouseDesign* design : HouseDesignCache::Designs()) {
            serials.push_back(design->serial);
        }
        return serials;
    }
    // The design the cache gives the house, its pieces read: a use, as when the house is drawn.
    static const HouseDesign* Used(uint32_t serial) {
        if (!HouseDesignCache::Find(serial)) {
            return nullptr;
        }
        return HouseDesignCache::Designs().front();
    }
    // How many pieces each design holds once used, front first: each house is put where its design
    // was recorded first.
    static std::vector<size_t> PieceCounts() {
        const std::vector<const HouseDesign*> designs = HouseDesignCache::Designs();
        std::vector<uint32_t> serials;
        for (const HouseDesign* design : designs) {
            PlaceAt(design->serial, design->x, design->y, design->z);
            serials.push_back(design->serial);
        }
        std::vector<size_t> counts;
        for (const uint32_t serial : serials) {
            const HouseDesign* design = Used(serial);
            counts.push_back(design == nullptr ? 0 : design->components.size());
        }
        return counts;
    }
};
