/*
 * Paints the demo world's land, statics, ground textures and animated bodies from arithmetic, then
 * hands them to the index writers. Land diamonds and textures come from a colour chosen per pixel;
 * statics are drawn into a Picture of 5-5-5 colours and run-length encoded. Bodies are drawn into
 * a Figure of palette indexes, encoded frame by frame and stored with the palette under a record
 * id made from body, action and direction. Painting order matters, since later strokes cover
 * earlier ones, and the output is the same on each run because its noise is a hash of position and
 * seed.
 */
#include "testkit/demo_world_art.h"

#include "testkit/animation_writer.h"
#include "testkit/demo_facet.h"
#include "testkit/index_writer.h"
#include "testkit/land_art_writer.h"
#include "testkit/rle_art_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace testkit {

namespace {

using namespace DemoGraphics;

// Land and static art share one index: land goes in at its own number, a static at this base plus
// its graphic.
constexpr int32_t StaticArtBase = 0x4000;

// Channels must be 0 to 31. Nothing is masked, so a larger value spills into the next channel:
// Rgb(0, 32, 0) equals Rgb(1, 0, 0). Rgb(0, 0, 0) is 0, which a Picture treats as transparent.
constexpr uint16_t Rgb(int r, int g, int b) {
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// A stable speckle per pixel, so pictures look textured but never change between runs.
int Speckle(int x, int y, int seed = 0) {
    // The sums are unsigned so that overflow wraps, which is well defined, instead of being
    // undefined as it is for int.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // The result is 0 to 99, so a test such as "below 20" picks about a fifth of the pixels.
    return static_cast<int>(h % 100);
}

// Adds delta to each channel and clamps it to 0 to 31, so no channel carries into its neighbour.
// Shade(Rgb(6, 19, 5), -3) gives Rgb(3, 16, 2), and with -6 it gives Rgb(0, 13, 0).
uint16_t Shade(uint16_t colour, int delta) {
    const auto clampChannel = [delta](int channel) { return std::max(0, std::min(31, channel + delta)); };
    return Rgb(clampChannel((colour >> 10) & 31), clampChannel((colour >> 5) & 31),
               clampChannel(colour & 31));
}

// A picture of 5-5-5 pixels, 0 transparent.
struct Picture {
    // Pixels are stored row by row, so (x, y) is at y * width + x; the vector's size must stay
    // width times height.
    int width, height;
    std::vector<uint16_t> pixels;
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), 0) {}
    void Set(int x, int y, uint16_t colour) {
        // Points outside the picture are dropped, which also keeps a negative x from landing in
        // the row above.
        if (x >= 0 && x < width && y >= 0 && y < height) {
            pixels[static_cast<size_t>(y * width + x)] = colour;
        }
    }
    std::vector<uint8_t> Encode() const { return EncodeRleArt(width, height, pixels); }
};

// An isometric block: a 44-pixel diamond on top of sides `side` pixels tall, lit from the left.
// top(x, y) and face(x, y, left) colour the top and the two side faces.
template <typename Top, typename Face> Picture Block(int side, Top top, Face face) {
    // Corners outside the diamond and its sides are not painted and stay transparent.
    Picture picture(44, 44 + side);
    for (int x = 0; x < 44; ++x) {
        // Half the diamond's height in this column, measured from 21.5 because the middle of 44
        // pixels falls between two of them. Column 0 gets 0.5 and so rows 21 to 22; column 21 gets
        // 21.5 and so rows 0 to 43.
        const double half = 22 - std::abs(x - 21.5);
        const int first = static_cast<int>(std::ceil(21.5 - half));
        const int last = static_cast<int>(std::floor(21.5 + half));
        for (int y = first; y <= last + side; ++y) {
            // The face's y counts from 1 just below the diamond's edge in that column, so a
            // pattern based on it follows the slant of the edge.
            picture.Set(x, y, y <= last ? top(x, y) : face(x, y - last, x < 22));
        }
    }
    return picture;
}

std::vector<uint8_t> LandDiamond(uint16_t base, int seed, int contrast) {
    return EncodeLandArt([=](int x, int y) {
        const int speckle = Speckle(x, y, seed);
        // About 20 in 100 pixels turn darker and 9 in 100 (91 to 99) lighter; the rest keep the
        // base colour.
        return speckle < 20 ? Shade(base, -contrast) : speckle > 90 ? Shade(base, contrast) : base;
    });
}

std::vector<uint8_t> WaterDiamond() {
    return EncodeLandArt([](int x, int y) {
        // The light pixels form slanted ripples, each row shifted three columns from the one
        // above; elsewhere the blue varies from 22 to 24.
        return (x + 3 * y) % 11 == 0 ? Rgb(14, 20, 31) : Rgb(3, 8, 22 + (Speckle(x, y, 5) % 3));
    });
}

Picture WallPicture() {
    const uint16_t stone = Rgb(17, 17, 16);
    return Block(
        40, [=](int x, int y) { return Speckle(x, y, 1) < 15 ? Shade(stone, 3) : Shade(stone, 5); },
        [=](int x, int y, bool left) {
            // A course is 10 rows high and each course shifts its upright joints by 11, half a
            // brick: course 0 has them at columns 0 and 22, course 1 at 11 and 33.
            const bool mortar = y % 10 == 0 || (x + (y / 10) * 11) % 22 == 0;
            return mortar ? Rgb(8, 8, 8) : Shade(stone, left ? 0 : -5);
        });
}

Picture FloorPicture() {
    return Block(
        2,
        [](int x, int y) {
            // Two sets of lines with opposite slants make the tile grid. Adding 88 keeps the
            // second sum from going negative and, being a multiple of 11, does not move the lines.
            return ((x + 2 * y) % 11 == 0 || (x - 2 * y + 88) % 11 == 0) ? Rgb(10, 9, 7) : Rgb(22, 20, 16);
        },
        [](int, int, bool left) { return left ? Rgb(14, 12, 9) : Rgb(11, 9, 7); });
}

Picture PlanksPicture() {
    return Block(
        3, [](int x, int y) { return (x + 2 * y) % 8 == 0 ? Rgb(9, 5, 2) : Rgb(20, 13, 6); },
        [](int, int, bool left) { return left ? Rgb(14, 8, 3) : Rgb(10, 6, 2); });
}

// The treads of stairs that climb north or south run straight across the top; those of stairs that
// climb east or west slant.
Picture StairsPicture(bool northOrSouth) {
    return Block(
        20,
        [northOrSouth](int x, int y) {
            // The 600 keeps the sum positive. In C++ the remainder of a negative number is zero or
            // negative, so it would pass the "< 3" test and paint extra tread.
            const bool tread = northOrSouth ? y % 6 < 2 : (x - 2 * y + 600) % 9 < 3;
            return tread ? Rgb(12, 10, 8) : Rgb(21, 19, 15);
        },
        [](int, int y, bool left) {
            return y % 5 == 0 ? Rgb(8, 7, 6) : left ? Rgb(17, 15, 12) : Rgb(13, 11, 9);
        });
}

Picture DoorPicture() {
    Picture door = Block(
        44, [](int, int) { return Rgb(12, 7, 3); },
        [](int x, int, bool left) {
            return x % 7 == 0 ? Rgb(8, 4, 1) : left ? Rgb(18, 10, 4) : Rgb(13, 7, 3);
        });
    // Drawn after the block so that it covers the wood. In column 10 the top ends at row 32 and
    // the side runs from 33 to 76, which puts this spot on the left face.
    door.Set(10, 48, Rgb(31, 27, 4));
    door.Set(11, 48, Rgb(31, 27, 4));
    return door;
}

Picture PostPicture() {
    Picture post(10, 60);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 10; ++x) {
            post.Set(x, y, x < 5 ? Rgb(16, 10, 5) : Rgb(11, 7, 3));
        }
    }
    return post;
}

Picture RoofPicture() {
    return Block(
        6, [](int x, int y) { return (y + x / 2) % 6 == 0 ? Rgb(12, 3, 2) : Rgb(23, 7, 4); },
        [](int, int, bool left) { return left ? Rgb(16, 5, 3) : Rgb(12, 3, 2); });
}

Picture TreePicture() {
    Picture tree(44, 96);
    for (int y = 56; y < 96; ++y) {
        for (int x = 18; x < 26; ++x) {
            tree.Set(x, y, x < 21 ? Rgb(15, 9, 4) : Rgb(10, 6, 2));
        }
    }
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 44; ++x) {
            const double dx = x - 21.5;
            const double dy = y - 32;
            if (dx * dx + dy * dy < 21.5 * 21.5) {
                const int speckle = Speckle(x, y, 2);
                // A quarter of the leaves are dark wherever they sit; the others are brighter
                // towards the upper left, in keeping with light from the left.
                tree.Set(x, y, speckle < 25 ? Rgb(2, 12, 2) : dx + dy < -10 ? Rgb(8, 24, 6) : Rgb(4, 18, 4));
            }
        }
    }
    return tree;
}

Picture TorchPicture() {
    Picture torch(8, 24);
    for (int y = 10; y < 24; ++y) {
        torch.Set(3, y, Rgb(14, 8, 3));
        torch.Set(4, y, Rgb(10, 6, 2));
    }
    for (int y = 0; y < 10; ++y) {
        // Half the flame's width. Rows 0 and 1 give 0 and stay empty, rows 2 and 3 give 1, row 4
        // widens to 4, and the width shrinks to 1 again by row 9.
        const int half = y < 4 ? y / 2 : (10 - y) / 2 + 1;
        for (int x = 4 - half; x < 4 + half; ++x) {
            // The yellow core is narrower than the flame, leaving an orange rim; where half is 1
            // there is no core.
            torch.Set(x, y, std::abs(x - 4) < half - 1 ? Rgb(31, 28, 10) : Rgb(31, 14, 2));
        }
    }
    return torch;
}

// A mesh of light blue over the cell, thin enough that the floor below shows through.
Picture FloorMarkerPicture() {
    // Every other pixel is 0, which is transparent, and that makes the mesh.
    return Block(
        1, [](int x, int y) { return (x + y) % 2 == 0 ? Rgb(8, 20, 31) : uint16_t{0}; },
        [](int, int, bool) { return Rgb(6, 14, 24); });
}

Picture ChairPicture() {
    Picture chair(30, 40);
    const uint16_t wood = Rgb(19, 11, 5);
    const uint16_t dark = Rgb(11, 6, 2);
    for (int y = 0; y < 22; ++y) {
        for (int x = 4; x < 8; ++x) {
            // Each column sits one pixel lower than the one to its left, which slants the chair's
            // back.
            chair.Set(x, y + (x - 4), wood);
        }
    }
    for (int y = 20; y < 26; ++y) {
        for (int x = 4; x < 26; ++x) {
            // The whole-number division drops the seat one pixel for every four columns.
            chair.Set(x, y + (x - 4) / 4, y < 22 ? Shade(wood, 4) : wood);
        }
    }
    for (const int leg : {5, 12, 18, 24}) {
        // A leg starts just below the seat at its own column and stops at the picture's edge: leg
        // 5 covers rows 26 to 37, leg 24 rows 31 to 39.
        for (int y = 26 + (leg - 4) / 4; y < 38 + (leg - 4) / 4 && y < 40; ++y) {
            chair.Set(leg, y, dark);
        }
    }
    return chair;
}

// The demo's palette: every index a colour the figures below name.
enum Ink : uint8_t {
    // Must stay first: its value 0 fills a new Figure and marks the pixels nothing was drawn on.
    // An ink added to this list also needs a colour in DemoPalette, or it keeps the colour 0.
    Clear,
    Skin,
    SkinShadow,
    Hair,
    Eye,
    ShirtBlue,
    ShirtShadow,
    TrouserBrown,
    TrouserShadow,
    BootBlack,
    MonsterGreen,
    MonsterShadow,
    MonsterEye,
    HorseBrown,
    HorseShadow,
    Mane,
    White,
};

std::array<uint16_t, 256> DemoPalette() {
    std::array<uint16_t, 256> palette{};
    palette[Skin] = Rgb(29, 22, 17);
    palette[SkinShadow] = Rgb(23, 16, 12);
    palette[Hair] = Rgb(12, 7, 3);
    palette[Eye] = Rgb(2, 2, 4);
    // Greys, so that a partial hue colours the clothes.
    palette[ShirtBlue] = Rgb(20, 20, 20);
    palette[ShirtShadow] = Rgb(14, 14, 14);
    palette[TrouserBrown] = Rgb(16, 11, 6);
    palette[TrouserShadow] = Rgb(11, 7, 4);
    palette[BootBlack] = Rgb(4, 4, 4);
    palette[MonsterGreen] = Rgb(6, 22, 6);
    palette[MonsterShadow] = Rgb(3, 14, 3);
    palette[MonsterEye] = Rgb(31, 2, 2);
    palette[HorseBrown] = Rgb(19, 11, 5);
    palette[HorseShadow] = Rgb(13, 7, 3);
    palette[Mane] = Rgb(4, 3, 2);
    palette[White] = Rgb(31, 31, 31);
    return palette;
}

// The counterpart of Picture for animations: it holds palette indexes instead of colours, stored
// row by row, and a later stroke replaces an earlier one.
struct Figure {
    int width, height;
    std::vector<uint8_t> indexes;
    Figure(int w, int h) : width(w), height(h), indexes(static_cast<size_t>(w * h), Clear) {}
    void Set(int x, int y, uint8_t ink) {
        if (x >= 0 && x < width && y >= 0 && y < height) {
            indexes[static_cast<size_t>(y * width + x)] = ink;
        }
    }
    // The right and bottom bounds are left out: Fill(14, 4, 60, 12, ...) paints columns 14 to 59
    // and rows 4 to 11.
    void Fill(int x0, int y0, int x1, int y1, uint8_t ink) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Set(x, y, ink);
            }
        }
    }
    void Ellipse(double cx, double cy, double rx, double ry, uint8_t ink) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Tests the pixel's centre, hence the 0.5, so a shape around a whole number comes
                // out symmetrical: centre 16 with radius 6 covers columns 10 to 21. The radii must
                // not be 0.
                const double dx = (x + 0.5 - cx) / rx;
                const double dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1) {
                    Set(x, y, ink);
                }
            }
        }
    }
    // Callers pass half the figure's width, so the body is centred on its position whatever its
    // size.
    AnimationFrameSpec Encode(int16_t centreX) const {
        return EncodeAnimationFrame(width, height, indexes, centreX, 0);
    }
};

// Which part of a person a layer paints.
enum class PersonLayer { Body, Shirt, Trousers, Boots, Hair, Beard };

// How far the legs swing in a frame of a moving action, and whether the person lies down.
struct Pose {
    int swing = 0;
    bool lying = false;
    bool mounted = false;
};

// Draws one layer of a person by itself. The layers share the same left, right and hip positions,
// so clothes and hair fit when laid over the body; a change to one of these has to go through all
// of them.
Figure Person(PersonLayer layer, int direction, const Pose& pose, bool female) {
    // Lying down has one picture, 64 by 16 with the head at the left; direction, swing and female
    // have no effect on it.
    if (pose.lying) {
        Figure lying(64, 16);
        if (layer == PersonLayer::Body) {
            lying.Ellipse(8, 8, 7, 7, Skin);
            lying.Fill(14, 4, 60, 12, SkinShadow);
        } else if (layer == PersonLayer::Shirt) {
            lying.Fill(14, 4, 36, 12, ShirtBlue);
        } else if (layer == PersonLayer::Trousers) {
            lying.Fill(36, 4, 56, 12, TrouserBrown);
        } else if (layer == PersonLayer::Hair) {
            lying.Fill(1, 3, 5, 13, Hair);
        } else if (layer == PersonLayer::Beard) {
            lying.Fill(11, 6, 14, 10, Hair);
        } else {
            lying.Fill(56, 4, 62, 12, BootBlack);
        }
        return lying;
    }
    Figure person(32, 64);
    // Seen from the side (stored directions 1 to 3) the figure is narrower.
    const int narrow = direction == 2 ? 3 : direction == 1 || direction == 3 ? 1 : 0;
    // The torso covers columns 9 to 22 for directions 0 and 4, 10 to 21 for 1 and 3, and 12 to 19
    // for 2.
    const int left = 9 + narrow;
    const int right = 23 - narrow;
    // A rider's torso reaches down to row 49 and the legs are not drawn.
    const int hipY = pose.mounted ? 50 : 36;
    switch (layer) {
    case PersonLayer::Body:
        person.Ellipse(16, 8, 6, 7, Skin);
        person.Fill(left, 15, right, hipY, Skin);
        person.Fill(left - 3, 17, left, 34, SkinShadow);
        person.Fill(right, 17, right + 3, 34, SkinShadow);
        if (!pose.mounted) {
            // The legs move in opposite ways. In direction 4 with a swing of 3 this one covers
            // columns 13 to 17 and the next 14 to 18, and the shaded one is drawn on top.
            person.Fill(left + 1 + pose.swing, hipY, 15 + pose.swing, 62, Skin);
            person.Fill(17 - pose.swing, hipY, right - 1 - pose.swing, 62, SkinShadow);
        }
        person.Fill(10, 0, 22, 4, Hair);
        if (female) {
            person.Fill(9, 2, 11, 20, Hair);
            person.Fill(21, 2, 23, 20, Hair);
        }
        // The eyes show which way the figure faces; from behind only hair shows.
        if (direction == 0) {
            person.Fill(11, 2, 21, 10, Hair);
        } else {
            // Direction 4 puts the eyes at columns 13 and 18, direction 3 at 14 and 19; directions
            // 1 and 2 show a single eye at 15.
            const int eyeShift = direction == 4 ? 0 : direction == 3 ? 1 : 2;
            person.Set(13 + eyeShift, 8, Eye);
            if (direction >= 3) {
                person.Set(18 + eyeShift, 8, Eye);
            }
        }
        break;
    case PersonLayer::Shirt:
        // One pixel wider than the torso on both sides. Its last row, hipY - 3, is also the first
        // row of the trousers, so no skin shows between them.
        person.Fill(left - 1, 15, right + 1, hipY - 2, ShirtBlue);
        person.Fill(left - 3, 17, left, 28, ShirtShadow);
        person.Fill(right, 17, right + 3, 28, ShirtShadow);
        break;
    case PersonLayer::Trousers:
        person.Fill(left, hipY - 3, right, hipY + 2, TrouserBrown);
        if (!pose.mounted) {
            person.Fill(left + 1 + pose.swing, hipY, 15 + pose.swing, 57, TrouserBrown);
            person.Fill(17 - pose.swing, hipY, right - 1 - pose.swing, 57, TrouserShadow);
        }
        break;
    case PersonLayer::Boots:
        // Mounted, the boots layer is an empty frame, but its record is still written.
        if (!pose.mounted) {
            person.Fill(left + pose.swing, 57, 15 + pose.swing, 64, BootBlack);
            person.Fill(17 - pose.swing, 57, right - pose.swing, 64, BootBlack);
        }
        break;
    case PersonLayer::Hair:
        person.Fill(9, 0, 23, 4, Hair);
        person.Fill(direction == 0 ? 10 : 9, 2, direction == 0 ? 22 : 11, direction == 0 ? 12 : 10, Hair);
        break;
    case PersonLayer::Beard:
        // Seen from behind the beard does not show.
        if (direction != 0) {
            person.Fill(12 + narrow, 10, 20 - narrow, 15, Hair);
        }
        break;
    }
    return person;
}

Figure Monster(int direction, int frame) {
    Figure monster(44, 44);
    // Ten frames make one full sine wave, so the walk loops without a jump. Frame 0 gives 0, the
    // resting position.
    const double bob = 2 * std::sin(frame * std::numbers::pi / 5);
    monster.Ellipse(22, 26 - bob, 18 - direction, 17, MonsterGreen);
    monster.Ellipse(22, 32 - bob, 14 - direction, 8, MonsterShadow);
    if (direction > 0) {
        // The eyes need whole pixels, so the bob is cut to -1, 0 or 1 and they move with the body.
        // Direction 0 is the back view and has no eyes.
        monster.Fill(14 + direction, 18 - static_cast<int>(bob), 18 + direction, 22 - static_cast<int>(bob),
                     MonsterEye);
        monster.Fill(26 + direction, 18 - static_cast<int>(bob), 30 + direction, 22 - static_cast<int>(bob),
                     MonsterEye);
    }
    // The feet ignore the bob and stay on the ground while the body moves.
    monster.Fill(12, 40, 17, 44, MonsterShadow);
    monster.Fill(27, 40, 32, 44, MonsterShadow);
    return monster;
}

Figure Horse(int direction, int frame, bool moving) {
    // Seen end-on (stored directions 0 and 4) a horse is narrow; from the side, long.
    const int length = direction == 2 ? 56 : direction == 1 || direction == 3 ? 44 : 24;
    Figure horse(64, 56);
    // Left end of the horse, centred in 64 columns: 4 for length 56, 10 for 44 and 20 for 24.
    const int x0 = 32 - length / 2;
    horse.Ellipse(32, 26, length / 2.0, 10, HorseBrown);
    horse.Ellipse(32, 30, length / 2.0 - 3, 5, HorseShadow);
    const int swing = moving ? static_cast<int>(4 * std::sin(frame * std::numbers::pi / 5)) : 0;
    for (const int leg : {x0 + 3, x0 + 9, x0 + length - 10, x0 + length - 4}) {
        // Legs left of the middle swing against those on the right.
        const int offset = (leg < 32 ? swing : -swing);
        horse.Fill(leg + offset, 34, leg + offset + 3, 56, HorseShadow);
    }
    // Neck and head towards the front, which for the stored directions is the right.
    const int head = x0 + length - 2;
    horse.Fill(head - 6, 8, head, 26, HorseBrown);
    horse.Ellipse(head + 1, 9, 6, 4, HorseBrown);
    horse.Fill(head - 6, 6, head - 3, 22, Mane);
    horse.Set(head + 2, 8, Eye);
    return horse;
}

// Tied to the "pi / 5" in the swing and bob formulas: ten steps make a full turn. Change both
// together, or the loop will jump at its end.
constexpr int FramesPerAction = 10;

// Record id of a body's action and stored direction in a layout.
int32_t RecordId(int32_t base, int32_t stride, int32_t firstBody, int32_t body, int32_t action,
                 int32_t direction) {
    // Body 401, action 1, direction 2 in the people layout gives 35000 + 175 + 5 + 2 = 35182. The
    // layouts used below meet end to end: 200 bodies of 110 records reach 22000, and 200 more of
    // 65 reach 35000. A body passed with the wrong layout would land among another's records.
    return base + stride * (body - firstBody) + action * 5 + direction;
}

// Walking, running and mounted actions move the legs; 21 and 22 lie on the ground.
Pose PoseOf(int32_t action, int frame) {
    Pose pose;
    pose.lying = action == 21 || action == 22;
    pose.mounted = action >= 23 && action <= 25;
    const bool moving = action <= 3 || action == 15;
    if (moving) {
        // Rounded to whole pixels, the swing over the ten frames is 0, 2, 3, 3, 2, 0, -2, -3, -3,
        // -2.
        pose.swing = static_cast<int>(std::lround(3 * std::sin(frame * std::numbers::pi / 5)));
    }
    return pose;
}

// Every action of each layout has its records: a person or creature left standing still turns to
// its idle actions, and a missing record leaves it undrawn.
constexpr int32_t PeopleActionCount = 35;
// The counts times five directions equal the strides passed to RecordId: 35 gives 175, 22 gives
// 110, 13 gives 65. A larger count would run into the next body's records.
constexpr int32_t MonsterActionCount = 22;
constexpr int32_t AnimalActionCount = 13;

void AddPerson(IndexWriter& animations, int32_t body, PersonLayer layer, bool female) {
    for (int32_t action = 0; action < PeopleActionCount; ++action) {
        for (int direction = 0; direction < 5; ++direction) {
            std::vector<std::optional<AnimationFrameSpec>> frames;
            for (int frame = 0; frame < FramesPerAction; ++frame) {
                const Pose pose = PoseOf(action, frame);
                const Figure figure = Person(layer, direction, pose, female);
                // Half the width is 16 for an upright figure and 32 for a lying one, so it has to
                // be taken from the figure itself.
                frames.emplace_back(figure.Encode(static_cast<int16_t>(figure.width / 2)));
            }
            animations.Add(RecordId(35000, 175, 400, body, action, direction),
                           WriteAnimationRecord(DemoPalette(), frames));
        }
    }
}

} // namespace

void AddDemoWorldArt(IndexWriter& art) {
    art.Add(VoidLand,
            EncodeLandArt([](int x, int y) { return Speckle(x, y, 9) < 3 ? Rgb(3, 3, 5) : Rgb(1, 1, 2); }));
    art.Add(GrassLand, LandDiamond(Rgb(6, 19, 5), 1, 3));
    art.Add(DirtLand, LandDiamond(Rgb(18, 13, 8), 2, 3));
    art.Add(WaterLand, WaterDiamond());
    // The north and south stairs share one picture, as do the east and west ones. The last entry
    // is a single transparent pixel: its graphic has a record but shows nothing.
    const std::pair<uint16_t, Picture> statics[] = {
        {Tree, TreePicture()},
        {Wall, WallPicture()},
        {Torch, TorchPicture()},
        {Floor, FloorPicture()},
        {Planks, PlanksPicture()},
        {Stairs, StairsPicture(true)},
        {StairsEast, StairsPicture(false)},
        {StairsSouth, StairsPicture(true)},
        {StairsWest, StairsPicture(false)},
        {Door, DoorPicture()},
        {Post, PostPicture()},
        {Roof, RoofPicture()},
        {Chair, ChairPicture()},
        {FloorMarker, FloorMarkerPicture()},
        {HouseStandIn, Picture(1, 1)},
    };
    for (const auto& [graphic, picture] : statics) {
        art.Add(StaticArtBase + graphic, picture.Encode());
    }
}

void WriteDemoTextures(const std::filesystem::path& folder) {
    const auto texture = [](uint16_t base, int seed) {
        std::vector<uint16_t> pixels(64 * 64);
        for (int v = 0; v < 64; ++v) {
            for (int u = 0; u < 64; ++u) {
                const int speckle = Speckle(u, v, seed);
                pixels[static_cast<size_t>(v * 64 + u)] = speckle < 20   ? Shade(base, -3)
                                                          : speckle > 90 ? Shade(base, 3)
                                                                         : base;
            }
        }
        return EncodeTexture(64, pixels);
    };
    IndexWriter textures;
    // Same base colours, seeds and shading step as the grass and dirt diamonds, so both forms of
    // the ground match; change them together.
    textures.Add(GrassTexture, texture(Rgb(6, 19, 5), 1), 0);
    textures.Add(DirtTexture, texture(Rgb(18, 13, 8), 2), 0);
    textures.Write(folder / "texidx.mul", folder / "texmaps.mul");
}

void WriteDemoAnimations(const std::filesystem::path& folder) {
    using namespace DemoAnimations;
    IndexWriter animations;
    AddPerson(animations, MaleBody, PersonLayer::Body, false);
    AddPerson(animations, FemaleBody, PersonLayer::Body, true);
    // Clothes, hair and beard are drawn once for both sexes, since the female flag alters just the
    // body layer.
    AddPerson(animations, Shirt, PersonLayer::Shirt, false);
    AddPerson(animations, Trousers, PersonLayer::Trousers, false);
    AddPerson(animations, Boots, PersonLayer::Boots, false);
    // Qualified because a bare Hair would also match the palette ink of that name.
    AddPerson(animations, DemoAnimations::Hair, PersonLayer::Hair, false);
    AddPerson(animations, DemoAnimations::Beard, PersonLayer::Beard, false);
    // The monster layout: walk 0 moves the legs, stand 1 and the others keep still.
    for (int32_t action = 0; action < MonsterActionCount; ++action) {
        for (int direction = 0; direction < 5; ++direction) {
            std::vector<std::optional<AnimationFrameSpec>> frames;
            for (int frame = 0; frame < FramesPerAction; ++frame) {
                // Actions other than 0 repeat frame 0 ten times, which holds the creature still.
                frames.emplace_back(Monster(direction, action == 0 ? frame : 0).Encode(22));
            }
            animations.Add(RecordId(0, 110, 0, MonsterBody, action, direction),
                           WriteAnimationRecord(DemoPalette(), frames));
        }
    }
    // The animal layout: walk 0 and run 1 move the legs, stand 2 and the others keep still.
    for (const int32_t body : {MountBody, HorseBody, DogBody}) {
        for (int32_t action = 0; action < AnimalActionCount; ++action) {
            for (int direction = 0; direction < 5; ++direction) {
                std::vector<std::optional<AnimationFrameSpec>> frames;
                for (int frame = 0; frame < FramesPerAction; ++frame) {
                    // The three animal bodies get the same horse drawing under their own ids.
                    frames.emplace_back(Horse(direction, frame, action < 2).Encode(32));
                }
                animations.Add(RecordId(22000, 65, 200, body, action, direction),
                               WriteAnimationRecord(DemoPalette(), frames));
            }
        }
    }
    // The index and data files are written once, after the last record has been added.
    animations.Write(folder / "anim.idx", folder / "anim.mul");
}

} // namespace testkit
