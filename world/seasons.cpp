/*
 * Swaps land and static graphics for their seasonal look. Each season with changes has a full
 * table indexed by graphic, built from a short list of substitutions on first use and kept for the
 * rest of the run. The two public functions pick a table by the world model's CurrentSeason and do
 * a single lookup, so a result is not looked up again.
 */
#include "world/seasons.h"

#include "world/world_model.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace {

// Sizes the tables and bounds the lookup. BuildTable indexes without a check, so graphics listed
// as sources must stay below this number.
constexpr int32_t GraphicCount = 16384;
using SeasonTable = std::array<uint16_t, GraphicCount>;

struct Substitution {
    std::initializer_list<uint16_t> from;
    uint16_t to;
};

// Starting from identity lets a graphic without a substitution come back unchanged, with no
// separate test for missing entries.
SeasonTable IdentityTable() {
    SeasonTable table{};
    for (int32_t graphic = 0; graphic < GraphicCount; ++graphic) {
        table[static_cast<size_t>(graphic)] = static_cast<uint16_t>(graphic);
    }
    return table;
}

SeasonTable BuildTable(std::initializer_list<Substitution> substitutions) {
    SeasonTable table = IdentityTable();
    for (const Substitution& substitution : substitutions) {
        // Several sources may share one target, and a source listed twice takes the later one. In
        // the winter list, {206} to 1472 sets entry 206 alone, and 207 still gives 207.
        for (const uint16_t from : substitution.from) {
            table[from] = substitution.to;
        }
    }
    return table;
}

// Winter land: grass and forest floors turn to snow.
const SeasonTable& WinterLand() {
    // Built once, on the first call. The first four rows keep the variety of the ground:
    // neighbours 196, 197, 198 and 199 become 282, 283, 284 and 285 rather than one repeated tile.
    // The rows from 804 to 809 shift by 109, to 913 to 918.
    static const SeasonTable table = BuildTable({{{196, 248, 1521, 1529}, 282},
                                                 {{197, 249, 1522, 1530, 1533, 1536}, 283},
                                                 {{198, 250, 1523, 1531, 1534, 1537, 1539}, 284},
                                                 {{199, 251, 1524, 1532, 1535, 1538, 1540}, 285},
                                                 {{206}, 1472},
                                                 {{804}, 913},
                                                 {{805}, 914},
                                                 {{806}, 915},
                                                 {{807}, 916},
                                                 {{808}, 917},
                                                 {{809}, 918}});
    return table;
}

const SeasonTable& SpringStatics() {
    // Different sources can end in one picture, as 3254, 3341 and 3348 do in 3371, so the original
    // graphic cannot be recovered from the result.
    static const SeasonTable table = BuildTable({{{3239}, 3204},
                                                 {{3244}, 3142},
                                                 {{3245}, 3144},
                                                 {{3246, 3253}, 3146},
                                                 {{3247}, 3150},
                                                 {{3248}, 3149},
                                                 {{3254, 3341, 3348}, 3371},
                                                 {{3340}, 3369},
                                                 {{3342}, 3262},
                                                 {{3343}, 3263},
                                                 {{3344}, 3264},
                                                 {{3345}, 3207},
                                                 {{3346}, 3128},
                                                 {{3347}, 3375}});
    return table;
}

const SeasonTable& AutumnStatics() {
    // The same source may have another target in another season: 3239 becomes 3144 here, 3204 in
    // spring and 7068 in desolation.
    static const SeasonTable table = BuildTable({{{3204, 3248}, 6946}, {{3211, 3212, 3213, 3214}, 3270},
                                                 {{3230, 3305}, 3391}, {{3239}, 3144},
                                                 {{3244}, 6943},       {{3245}, 6944},
                                                 {{3246}, 6945},       {{3247}, 3341},
                                                 {{3253}, 3344},       {{3254}, 3371},
                                                 {{3271}, 3150},       {{3278}, 3279},
                                                 {{3281}, 3282},       {{3284}, 3285},
                                                 {{3291}, 3292},       {{3294}, 3295},
                                                 {{3297}, 3298},       {{3300}, 3301},
                                                 {{3303}, 3304},       {{3306}, 3392},
                                                 {{3477}, 3479},       {{3481}, 3483}});
    return table;
}

const SeasonTable& DesolationStatics() {
    static const SeasonTable table =
        BuildTable({{{3127, 3128, 3143, 3146, 3147, 3149, 3212, 3213, 3219, 3220, 3224, 3231,
                      3232, 3233, 3234, 3235, 3236, 3248, 3249, 3250, 3251, 3252, 3255, 3269,
                      3340, 3341, 3342, 3344, 3346, 3347, 3352, 3353, 3373, 3375},
                     7086},
                    {{3141, 3144, 3150, 3205, 3239, 3246, 3247, 3253, 3349, 3369}, 7068},
                    {{3142, 3145, 3254}, 7069},
                    {{3148}, 6934},
                    {{3204, 3211}, 7044},
                    {{3214, 3225, 3244, 3257, 3258, 3259, 3260, 3261, 3262, 3350}, 7053},
                    {{3230}, 4482},
                    {{3245}, 6881},
                    {{3256}, 7402},
                    {{3271}, 6925},
                    {{3305}, 3799},
                    {{3306}, 3391},
                    {{3343}, 6940},
                    {{3345, 3348, 3351}, 4651},
                    {{3371}, 6933},
                    {{7038}, 7732}});
    return table;
}

uint16_t Remap(const SeasonTable& table, uint16_t graphic) {
    // Graphic 16383 is the last one looked up; from 16384 on the graphic is returned as it came,
    // which keeps the index inside the table.
    return graphic < GraphicCount ? table[graphic] : graphic;
}

} // namespace

uint16_t SeasonRemapLand(uint16_t graphic) {
    // Land changes in season 3 alone; statics have no table for that season and stay as they are.
    return TheWorldModel().CurrentSeason == 3 ? Remap(WinterLand(), graphic) : graphic;
}

// Pass the original graphic, not an earlier result. In autumn 3247 gives 3341; feeding 3341 back
// in spring would give 3371, while 3247 itself gives 3150.
uint16_t SeasonRemapStatic(uint16_t graphic) {
    switch (TheWorldModel().CurrentSeason) {
    case 0:
        return Remap(SpringStatics(), graphic);
    case 2:
        return Remap(AutumnStatics(), graphic);
    case 4:
        return Remap(DesolationStatics(), graphic);
    default:
        return graphic;
    }
}
