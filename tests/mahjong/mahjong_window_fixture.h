/*
 * Sets up a mahjong table window for tests, with plain-coloured art, a clock the test moves by
 * hand and a main connection whose bytes can be read back. SetUp registers the pictures, writes
 * them out and then installs the clock and the player's serial. A test calls OpenTable for a
 * window at rest with an empty send buffer, acts on it, and checks pixels, windows or the sent
 * requests. TearDown closes the window before the art and the process state go.
 */
#pragma once

#include "core/hook_tables.h"
#include "core/ticks.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_piece_gumps.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/gump_manager.h"
#include "world/player_session.h"

#include <cstdint>
#include <vector>

namespace mahjongtest {

using uitest::Solid;

inline constexpr uint32_t TableSerial = 0x40000077u;
inline constexpr uint32_t PlayerSerial = 5;
inline constexpr uint16_t ClothColour = 0x0200;
inline constexpr uint16_t PlateColour = 0x4000;
inline constexpr uint16_t FaceDownColour = 0x0010;
inline constexpr uint16_t DealerColour = 0x0300;
inline constexpr uint16_t WallBreakColour = 0x7C00;

// Returns a reference, so a test moves time by writing to it. The static is shared by all source
// files that include this header, and SetUp puts it back to 1.
inline uint32_t& FakeNow() {
    static uint32_t now = 1;
    return now;
}

inline MahjongPoint At(int32_t x, int32_t y, int32_t z = 0) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
}

// The table's art in plain colours: a tile's face kind k is painted 0x20 + k, and every tile and
// dealer picture has its top left pixel marked white, so a test sees how it was turned.
class MahjongWindowFixture : public uitest::ArtFixture {
  protected:
    void SetUp() override {
        ArtFixture::SetUp();
        AddArt(MahjongBoardGump::ClothArt, 670, 670, Solid(670, 670, ClothColour));
        AddArt(MahjongBoardGump::ScorePlateArt, 40, 20, Solid(40, 20, PlateColour));
        // Kind 0 is the back of a tile and has its own colour. The others count up from 0x20, so
        // kind 5 is picture 11345 in colour 0x25 and a pixel tells which face was drawn.
        for (int32_t kind = 0; kind < 40; ++kind) {
            const uint16_t colour = kind == 0 ? FaceDownColour : static_cast<uint16_t>(0x20 + kind);
            AddArt(11340 + kind, 20, 30, Marked(20, 30, colour));
        }
        for (int32_t seat = 0; seat < 4; ++seat) {
            AddArt(11300 + seat, 40, 20, Marked(40, 20, static_cast<uint16_t>(DealerColour + seat)));
        }
        AddArt(11320, 25, 25, Solid(25, 25, WallBreakColour));
        // Face 1 is picture 11280 in colour 0x101, and face 6 is 11285 in 0x106.
        for (int32_t face = 1; face <= 6; ++face) {
            AddArt(11279 + face, 16, 16, Solid(16, 16, static_cast<uint16_t>(0x100 + face)));
        }
        AddArt(11265, 100, 520, Solid(100, 520, 0x1111));
        for (const int32_t art :
             {11390, 11391, 11392, 9720, 9723, 11400, 11410, 2074, 2075, 2071, 2072, 2092, 9780}) {
            AddArt(art, 20, 20, Solid(20, 20, 0x2222));
        }
        // Has to follow the last AddArt, since it writes out what was added.
        WriteArt();
        // FakeNow is read again at each call, so a later change to it takes effect at once.
        TickSource = [] { return FakeNow(); };
        FakeNow() = 1;
        CreateMainConnection();
        ThePlayerSession().PlayerSerial = PlayerSerial;
    }
    void TearDown() override {
        CloseMahjongWindow();
        ArtFixture::TearDown();
        // Replaces the fake clock with a constant 0, so later tests do not depend on where this
        // one left the time.
        TickSource = [] { return uint32_t{0}; };
        ResetProcessState();
    }
    static std::vector<uint16_t> Marked(int width, int height, uint16_t colour) {
        std::vector<uint16_t> pixels = Solid(width, height, colour);
        // Index 0 is the top left pixel before any turning, so where the white pixel ends up shows
        // the rotation.
        pixels[0] = 0x7FFF;
        return pixels;
    }
    static std::vector<uint8_t> Sent() {
        const GameConnection* connection = TheMainConnection();
        return {connection->SendBuffer(), connection->SendBuffer() + connection->SendCount()};
    }
    // Empties the record by replacing the connection, so a connection pointer must not be kept
    // across this call.
    static void ClearSent() {
        DestroyAllConnections();
        CreateMainConnection();
    }
    // The sub-commands of the requests sent so far.
    static std::vector<uint16_t> SentRequests() {
        const std::vector<uint8_t> bytes = Sent();
        std::vector<uint16_t> requests;
        // Goes from packet to packet by the length in bytes 1 and 2. A give-score request is 9 + 5
        // = 14 bytes long, so the next one is read at 14. Fewer than 9 bytes left over end the
        // walk.
        for (size_t at = 0; at + 9 <= bytes.size();) {
            requests.push_back(static_cast<uint16_t>(bytes[at + 7] << 8 | bytes[at + 8]));
            at += static_cast<size_t>(bytes[at + 1] << 8 | bytes[at + 2]);
        }
        return requests;
    }
    // An open table with the player in a seat of the state (none: not seated) and every tile in the
    // top left corner, one on the other.
    static MahjongBoardGump& OpenTable(int32_t state) {
        OpenMahjongWindow(TableSerial);
        MahjongBoardGump& window = *TheMahjongWindow();
        MahjongGame& game = *window.Game();
        for (const auto& tile : game.Tiles()) {
            game.SetTileState(tile->number, 0, At(0, 0, tile->number), 1, 0);
        }
        if (state != 0) {
            MahjongSeat seat;
            seat.serial = PlayerSerial;
            seat.state = static_cast<uint8_t>(state);
            seat.seatNumber = 1;
            seat.name = "Me";
            game.SetSeat(seat);
        }
        game.RefreshWindow();
        // Placing the tiles can start them sliding. The clock jumps far ahead first, so the one
        // AdvanceSlide call for each tile finds its slide over and the windows stand still.
        FakeNow() += 5000;
        for (const auto& tile : game.Tiles()) {
            TileWindow(game, tile->number).AdvanceSlide();
        }
        // The test should see only what it causes itself, not anything queued while the table was
        // opened.
        ClearSent();
        return window;
    }
    // Only for a tile that exists and already has its window; both pointers are dereferenced
    // unchecked.
    static MahjongTileGump& TileWindow(MahjongGame& game, int32_t number) {
        return *dynamic_cast<MahjongTileGump*>(game.FindTile(number)->window);
    }
};

} // namespace mahjongtest
