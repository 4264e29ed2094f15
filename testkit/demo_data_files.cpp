/*
 * Builds the demo's data files in a folder. WriteDemoDataFiles hands WriteDataFilesInto to
 * CopyWrittenOnce, and that function calls one helper after another, giving each the folder to
 * write to. Helpers for indexed files gather their records in a writer object and then write an
 * index and its data together, so whatever belongs to a pair has to be added before the Write
 * call. DemoTileData stands apart because callers can also use the tile records without writing
 * any file.
 */
#include "testkit/demo_data_files.h"

#include "resources/def_tables.h"
#include "resources/tile_data.h"
#include "testkit/animdata_writer.h"
#include "testkit/body_conv_writer.h"
#include "testkit/byte_appends.h"
#include "testkit/cursor_art_writer.h"
#include "testkit/def_file_writer.h"
#include "testkit/demo_container_art.h"
#include "testkit/demo_effect_art.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_house_plan.h"
#include "testkit/demo_lights.h"
#include "testkit/demo_paperdoll.h"
#include "testkit/demo_radar.h"
#include "testkit/demo_skill_names.h"
#include "testkit/demo_sounds.h"
#include "testkit/demo_world_art.h"
#include "testkit/file_bytes.h"
#include "testkit/index_writer.h"
#include "testkit/mob_types_writer.h"
#include "testkit/multi_writer.h"
#include "testkit/skill_groups_writer.h"
#include "testkit/skills_writer.h"
#include "testkit/tiledata_writer.h"
#include "testkit/verdata_writer.h"
#include "testkit/written_once.h"

#include <filesystem>

namespace {

using namespace testkit::DemoGraphics;

// The buildings of the demo, by multi id.
constexpr int32_t SmallHouseMulti = 0;
constexpr int32_t TowerMulti = 1;
constexpr int32_t MarketStallMulti = 2;
// The player's house goes into the same MultiWriter as the three buildings, under an id declared
// elsewhere; this stops the build if the two sets of ids drift apart.
static_assert(testkit::DemoHouseMulti == MarketStallMulti + 1);

// The cursor pictures, one arrow for each.
constexpr int32_t FirstCursorArt = 0x6053;
constexpr int32_t LastCursorArt = 0x6079;

void WriteArt(const std::filesystem::path& folder) {
    testkit::IndexWriter art;
    testkit::AddDemoWorldArt(art);
    testkit::AddDemoEffectArt(art);
    testkit::AddDemoItemArt(art);
    // Both ends are included, so 0x79 - 0x53 + 1 = 39 ids get the same picture.
    for (int32_t cursorArt = FirstCursorArt; cursorArt <= LastCursorArt; ++cursorArt) {
        art.Add(cursorArt, testkit::EncodeCursorArt(24, 28, 2, 2, 0x7FFF));
    }
    art.Write(folder / "artidx.mul", folder / "art.mul");
}

// A house of 5 x 5 cells with a door in its south wall, a tower of two storeys and an open stall.
void WriteBuildings(const std::filesystem::path& folder) {
    // The list opens with a centre piece whose last field is 0, and the loop adds the centre cell
    // again with 1, which makes 1 + 25 = 26 pieces.
    std::vector<testkit::MultiPiece> house = {{Floor, 0, 0, 0, 0}};
    for (int16_t y = -2; y <= 2; ++y) {
        for (int16_t x = -2; x <= 2; ++x) {
            const bool edge = x == -2 || x == 2 || y == -2 || y == 2;
            // Inner cells are settled first, so the door can only take the place of a wall: of the
            // 16 edge cells 15 are walls and the one at 0, 2 is the door.
            const uint16_t graphic = !edge ? Floor : (x == 0 && y == 2) ? Door : Wall;
            house.push_back({graphic, x, y, 0, 1});
        }
    }
    std::vector<testkit::MultiPiece> tower = {{Wall, 0, 0, 0, 0}};
    for (int16_t storey = 0; storey < 2; ++storey) {
        for (int16_t y = -1; y <= 1; ++y) {
            for (int16_t x = -1; x <= 1; ++x) {
                const bool edge = x != 0 || y != 0;
                // The storeys stand at 0 and 20; 20 is also the height DemoTileData gives doors
                // and posts. The cast is needed because the product is an int, which braces will
                // not narrow.
                tower.push_back({edge ? Wall : Floor, x, y, static_cast<int16_t>(20 * storey), 1});
            }
        }
    }
    const std::vector<testkit::MultiPiece> stall = {{Floor, 0, 0, 0, 0}, {Post, -1, -1, 0, 1},
                                                    {Post, 1, -1, 0, 1}, {Post, -1, 1, 0, 1},
                                                    {Post, 1, 1, 0, 1},  {Floor, 0, 1, 0, 0}};
    testkit::MultiWriter multis;
    multis.Add(SmallHouseMulti, house);
    multis.Add(TowerMulti, tower);
    multis.Add(MarketStallMulti, stall);
    // The demo player's own house: its centre, then the floor the design starts from.
    std::vector<testkit::MultiPiece> plot = {{Floor, 0, 0, 0, 0}};
    for (const testkit::DemoHousePiece& piece : testkit::DemoHouseFoundation()) {
        plot.push_back({piece.graphic, piece.x, piece.y, piece.z, 1});
    }
    multis.Add(testkit::DemoHouseMulti, plot);
    // Unlike the plot, a stair block gets no leading centre piece. Each block is a multi of its
    // own, with consecutive ids from DemoStairMulti.
    for (int32_t block = 0; block < testkit::DemoStairBlocks; ++block) {
        std::vector<testkit::MultiPiece> stairs;
        for (const testkit::DemoHousePiece& piece : testkit::DemoStairBlock(block)) {
            stairs.push_back({piece.graphic, piece.x, piece.y, piece.z, 1});
        }
        multis.Add(testkit::DemoStairMulti + block, stairs);
    }
    multis.Write(folder);
}

void WriteOtherIndexedFiles(const std::filesystem::path& folder) {
    testkit::WriteDemoAnimations(folder);

    testkit::IndexWriter sound;
    testkit::AddDemoSounds(sound);
    sound.Write(folder / "soundidx.mul", folder / "sound.mul");

    testkit::WriteDemoTextures(folder);

    // A placeholder piece, so that the data files alone make an installation that opens; the
    // interface art written after them replaces it.
    testkit::IndexWriter gumps;
    std::vector<uint8_t> pixel;
    // The table of row offsets has one entry, counted in four-byte words: row 0 begins right after
    // this word. Then comes a single run, a colour and its length of 1. The index entry packs the
    // size as (width << 16) | height, here 1 by 1.
    testkit::AppendI32(pixel, 1);
    testkit::AppendU16(pixel, 0x7FFF);
    testkit::AppendU16(pixel, 1);
    gumps.Add(0, pixel, (1 << 16) | 1);
    gumps.Write(folder / "gumpidx.mul", folder / "gumpart.mul");

    WriteBuildings(folder);

    std::vector<testkit::SkillRow> skills;
    // A row's place in the list is its skill number, so a skill that cannot be used still gets a
    // row; leaving it out would shift those after it.
    for (int32_t skill = 0; skill < testkit::DemoSkillCount; ++skill) {
        skills.push_back({testkit::IsDemoSkillUsable(skill), std::string(testkit::DemoSkillName(skill))});
    }
    testkit::SkillsFiles(skills).Write(folder / "skills.idx", folder / "skills.mul");

    // The skills window opens on two groups of the demo player's skills.
    testkit::SkillGroupsFile groups;
    // Group numbers count from 1 here, so 1 means Fighting and 2 means Lore.
    groups.names = {"Fighting", "Lore"};
    groups.groupOfSkill[16] = 1;
    groups.groupOfSkill[25] = 1;
    groups.groupOfSkill[4] = 2;
    testkit::WriteBytes(folder / "skillgrp.mul", testkit::SkillGroupsBytes(groups));
}

void WriteTileTables(const std::filesystem::path& folder) {
    DemoTileData().Write(folder / "tiledata.mul");

    testkit::AnimDataWriter animations;
    testkit::AnimDataWriter::Record& flame = animations.Entry(Torch);
    // The record is filled in place through the reference. The count has to equal the number of
    // offsets set below, 0 to 3.
    flame.frameCount = 4;
    flame.interval = 2;
    for (int8_t frame = 0; frame < 4; ++frame) {
        flame.frameOffsets[frame] = frame;
    }
    animations.Write(folder / "animdata.mul");
    // The round brackets pick the vector's counting constructor, giving 1000 equal pairs.
    testkit::WriteBytes(folder / "animinfo.mul",
                        testkit::AnimInfoBytes(std::vector<std::pair<int8_t, int8_t>>(1000, {4, 2})));
}

void WriteTextTables(const std::filesystem::path& folder) {
    // Each table gets a file with a comment line and no definitions, so it exists but replaces
    // nothing. Looping to SlotCount covers a slot added later as well.
    for (int slot = 0; slot < DefTables::SlotCount; ++slot) {
        testkit::WriteText(
            folder / DefTables::FileName(static_cast<DefTableSlot>(slot)),
            testkit::DefFileText({"# replacement ids for content missing from the data files"}));
    }
    // Body 1000 is defined through 400, which the type list below gives as HUMAN.
    testkit::WriteText(folder / "body.def", testkit::DefFileText({testkit::DefDefinition(1000, {400}, 0)}));
    testkit::WriteText(folder / "bodyconv.def", testkit::BodyConvText({}));
    testkit::WriteText(folder / "mobtypes.txt",
                       testkit::MobTypesText({{400, "HUMAN", 0},
                                              {401, "HUMAN", 0},
                                              {200, "ANIMAL", 0},
                                              {1, "MONSTER", 0},
                                              {testkit::DemoAnimations::MonsterBody, "MONSTER", 0},
                                              {testkit::DemoAnimations::MountBody, "ANIMAL", 0},
                                              {testkit::DemoAnimations::DogBody, "ANIMAL", 0},
                                              {testkit::DemoAnimations::Shirt, "EQUIPMENT", 0},
                                              {testkit::DemoAnimations::Trousers, "EQUIPMENT", 0},
                                              {testkit::DemoAnimations::Boots, "EQUIPMENT", 0}}));
    testkit::VerdataWriter().Write(folder / "verdata.mul");
}

// Works from the folder it is passed and must not assume the install folder, since it is called
// through CopyWrittenOnce.
void WriteDataFilesInto(const std::filesystem::path& folder) {
    testkit::WriteDemoFacet(folder);
    testkit::WriteDemoLights(folder);
    testkit::WriteDemoRadarColours(folder);
    WriteArt(folder);
    WriteOtherIndexedFiles(folder);
    WriteTileTables(folder);
    WriteTextTables(folder);
    testkit::WriteDemoHouseRules(folder);
}

} // namespace

testkit::TileDataWriter DemoTileData() {
    testkit::TileDataWriter tiles;
    testkit::AddDemoTiles(tiles);
    testkit::AddDemoContainerTiles(tiles);
    testkit::AddDemoWearTiles(tiles);
    // Door and post come after the shared tiles and are set by plain assignment, so flags or
    // heights given to them earlier are replaced, not added to.
    StaticTileRecord& door = tiles.Static(Door);
    door.flags = TileFlags::Impassable | TileFlags::ArticleA;
    door.height = 20;
    testkit::TileDataWriter::SetName(door.name, "door");
    StaticTileRecord& post = tiles.Static(Post);
    post.flags = TileFlags::Impassable | TileFlags::ArticleA;
    post.height = 20;
    testkit::TileDataWriter::SetName(post.name, "post");
    return tiles;
}

void WriteDemoDataFiles(const std::string& installFolder) {
    testkit::CopyWrittenOnce("demo-data-files", installFolder, WriteDataFilesInto);
}
