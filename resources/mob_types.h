/*
 * Declares the table of body types and the static queries on it. Load or Apply fills the table,
 * and until then the bodies count as unlisted. Callers need no object, as the state is shared
 * behind the static methods.
 */
#pragma once

#include <cstdint>
#include <string_view>

// Body types of creatures, read from "mobtypes.txt".
enum class MobType : int32_t { Monster = 0, SeaMonster = 1, Animal = 2, Human = 3, Equipment = 4 };

struct MobTypeEntry {
    // Nonzero once a line of the table has set this entry; the other fields mean nothing without
    // it.
    uint8_t listed;
    MobType type;
    uint32_t flags;
};

class MobTypes {
  public:
    static constexpr int BodyCount = 2048;

    static void Load();
    // Parses the text of the file into the table (cleared first).
    static void Apply(std::string_view text);
    static void Clear();

    // Bodies outside 0 to 2047 are read as body 0.
    static MobType GetType(int32_t body);
    static bool IsHuman(int32_t body);
    static bool IsAnimal(int32_t body);
    static bool IsHumanOrEquipment(int32_t body);
    static bool IsCreatureBody(int32_t body);
    // The digits in these names are the hexadecimal mask: HasFlag20 tests 0x20, which is 32. An
    // unlisted body gives false.
    static bool HasFlag1(int32_t body) { return HasFlag(body, 0x1); }
    static bool HasFlag2(int32_t body) { return HasFlag(body, 0x2); }
    static bool HasFlag4(int32_t body) { return HasFlag(body, 0x4); }
    static bool HasFlag8(int32_t body) { return HasFlag(body, 0x8); }
    static bool HasFlag20(int32_t body) { return HasFlag(body, 0x20); }
    static bool HasFlag40(int32_t body) { return HasFlag(body, 0x40); }
    static bool HasFlag80(int32_t body) { return HasFlag(body, 0x80); }
    static bool HasFlag100(int32_t body) { return HasFlag(body, 0x100); }
    static bool HasFlag200(int32_t body) { return HasFlag(body, 0x200); }
    static bool HasFlag400(int32_t body) { return HasFlag(body, 0x400); }
    static bool HasFlag4000(int32_t body) { return HasFlag(body, 0x4000); }

    // The reference points into the shared table, so a later Load, Apply or Clear changes what it
    // shows.
    static const MobTypeEntry& Entry(int32_t body);

  private:
    static bool HasFlag(int32_t body, uint32_t flag);
};
