#pragma once

#include "core/live_objects.h"

#include <unordered_map>

class BarkGump;
class ContextHelpGump;
class FightingStyleGump;
class Gump;
class ObjectHelpWindow;
class PartyGump;
class PointerGump;
class SkillsGump;
class WebPageOffer;
class WorldObject;

// The windows the program remembers as "the open one" (or the newest of their kind), each a weak
// link that reads empty once its window is gone, so no pointer to a closed window is ever followed.
// Each window class sets its own link when it opens and clears it when it closes.
struct RememberedWindows {
    void Reset();

    Weak<PartyGump> party;
    Weak<FightingStyleGump> fightingStyle;
    Weak<PointerGump> pointer;
    Weak<SkillsGump> skills;
    Weak<ContextHelpGump> contextHelp;
    Weak<ObjectHelpWindow> objectHelp;
    // The newest overhead text without an owner (the system lines), and the newest of each owner.
    Weak<BarkGump> newestSystemLine;
    std::unordered_map<const WorldObject*, Weak<BarkGump>> newestByOwner;
    // The bank box while it is open, the newest skills snapshot, the item being dragged and the web
    // page offer that waits for its answer.
    Weak<Gump> bankBox;
    Weak<Gump> skillsSnapshot;
    Weak<Gump> dragWindow;
    Weak<WebPageOffer> webPageOffer;
};

RememberedWindows& TheRememberedWindows();
