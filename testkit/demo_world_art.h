#pragma once

#include <cstdint>
#include <filesystem>

namespace testkit {

class IndexWriter;

// The bodies and equipment animations of the demo installation, in the people, animal and monster
// layouts of the animation file.
namespace DemoAnimations {
inline constexpr int32_t MaleBody = 400;
inline constexpr int32_t FemaleBody = 401;
inline constexpr int32_t Shirt = 435;
inline constexpr int32_t Trousers = 436;
inline constexpr int32_t Boots = 437;
// Every hair style is drawn as one cap of hair, every beard as one beard.
inline constexpr int32_t Hair = 500;
inline constexpr int32_t Beard = 501;
inline constexpr int32_t MonsterBody = 9;
// The mount item whose body (204) the demo's horse is drawn with.
inline constexpr uint16_t MountItem = 16034;
inline constexpr int32_t MountBody = 204;
// The animals that walk the demo world, drawn in the mount's picture.
inline constexpr int32_t HorseBody = 200;
inline constexpr int32_t DogBody = 217;
} // namespace DemoAnimations

// The pictures of the demo world, simple and legible at a glance: land diamonds for void, grass,
// dirt and water; walls, floors, planks, stairs, a door, a post, a tree, a torch, a roof and a chair.
void AddDemoWorldArt(IndexWriter& art);
// The textures stretched land is drawn with (grass, dirt).
void WriteDemoTextures(const std::filesystem::path& folder);
// A man and a woman, a shirt, trousers, boots, hair and a beard, a monster and a horse, walking, running and
// standing in every stored direction.
void WriteDemoAnimations(const std::filesystem::path& folder);

} // namespace testkit
