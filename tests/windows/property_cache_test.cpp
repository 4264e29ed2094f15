/*
 * Tests the cache of item property lists and the queue that asks the server for them. A revision
 * notice either queues a serial or leaves an outdated placeholder in the cache.
 * UpdatePropertyRequests turns waiting serials into packets, stamps them with the clock and gives
 * up those past the time-out, while FinishPropertyList takes an answered serial out of the queue.
 * Cached entries then supply the title and body texts. Cache, queue, play state and network state
 * are global, so the order of calls inside a test matters.
 */
#include "core/wide_string.h"
#include "net/network_state.h"
#include "resources/cliloc.h"
#include "testkit/cliloc_writer.h"
#include "testkit/fake_clock.h"
#include "tests/windows/book_window_fixture.h"
#include "windows/containers/drag_gump.h"
#include "windows/desktop/game_window_settings.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/property_cache.h"
#include "world/container.h"
#include "world/object_lookup.h"
#include "world/play_state.h"
#include "world/world_model.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Or-ed with a small number to make a serial: ItemBit | 7 is 0x40000007.
constexpr uint32_t ItemBit = 0x40000000u;
constexpr uint16_t PlainGraphic = 0x0EED;
constexpr uint16_t BoxGraphic = 0x0E75;
constexpr int32_t SingleClickMode = 3;

// Cuts each unit to one byte so that the text can be compared with a plain literal; this is
// faithful just for characters that fit in a char.
std::string Narrow(const WideString& text) {
    std::string narrow;
    for (int i = 0; i < text.Length(); ++i) {
        narrow += static_cast<char>(text.c_str()[i]);
    }
    return narrow;
}

// Builds one packet that names consecutive serials, high byte first. The length counts the id, the
// two length bytes and four bytes per serial: 15 serials give 3 + 60 = 63, written as 0x00 0x3F.
std::vector<uint8_t> BatchRequest(uint32_t first, uint32_t count) {
    const uint32_t length = 3 + 4 * count;
    std::vector<uint8_t> bytes{0xD6, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    for (uint32_t serial = first; serial < first + count; ++serial) {
        bytes.insert(bytes.end(), {static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
                                   static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)});
    }
    return bytes;
}

// Builds one nine-byte packet per serial, joined in ascending order. Comparing the result with
// Sent() therefore checks the number of requests and their order at once.
std::vector<uint8_t> SingleRequests(uint32_t first, uint32_t count) {
    std::vector<uint8_t> bytes;
    for (uint32_t serial = first; serial < first + count; ++serial) {
        bytes.insert(bytes.end(), {0xBF, 0x00, 0x09, 0x00, 0x10, static_cast<uint8_t>(serial >> 24),
                                   static_cast<uint8_t>(serial >> 16), static_cast<uint8_t>(serial >> 8),
                                   static_cast<uint8_t>(serial)});
    }
    return bytes;
}

class PropertyCacheTest : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        // Tests start with requests sent one by one and the login already confirmed; a test that
        // needs batching or the time before login changes these itself.
        ThePlayState().PropertyBatchRequests = false;
        TheNetworkState().LoginConfirmed = true;
    }
    // Puts the item straight into the world, the situation in which a single-click notice leaves a
    // placeholder instead of a request.
    static DynamicObject* PlaceItem(uint32_t serial) {
        DynamicObject* item = NewDynamicObject(serial, PlainGraphic, 0);
        item->PlaceAt(50, 50, 0);
        return item;
    }
    // Returns the item, not the box around it. The box takes the item's serial plus 0x1000, so
    // serials used in one test must not lie exactly that far apart.
    static DynamicObject* HeldItem(uint32_t serial) {
        auto* box = new Container(serial + 0x1000, BoxGraphic, 0, true);
        box->PlaceAt(51, 50, 0);
        DynamicObject* item = NewDynamicObject(serial, PlainGraphic, 0);
        Container::InsertChild(item, box, 10, 10, 0);
        return item;
    }
    // Tells three states apart: nullopt means the serial is not queued, 0 means it waits to be
    // sent, and another value is the clock time at which it was sent.
    static std::optional<uint32_t> QueuedSendTime(uint32_t serial) {
        const auto found = ThePropertyRequestQueue().find(serial);
        return found != ThePropertyRequestQueue().end() ? std::optional(found->second) : std::nullopt;
    }

    // Starts above zero so that a send time of 5000 cannot be mistaken for the 0 of a waiting
    // request.
    testkit::FakeClock clock_{5000};
};

// What a revision notice leads to, as the packet handlers apply it.
void Announce(uint32_t serial, uint32_t revision, bool singleClick) {
    // An equal or smaller revision ends here, leaving both cache and queue as they were.
    if (IsPropertyRevisionNewer(serial, revision)) {
        singleClick ? InvalidatePropertyList(serial) : QueuePropertyRequest(serial);
    }
}

// Checks queue, placeholder and entry count for each case, so an outcome that happens together
// with another one also fails.
TEST_F(PropertyCacheTest, RevisionNewsQueueARequestLeaveAPlaceholderOrDoNothing) {
    enum class Object { Absent, InWorld, Held };
    enum class Outcome { Nothing, Queued, Placeholder };
    struct Case {
        const char* edge;
        // The revision of a list cached beforehand; nullopt leaves the serial uncached.
        std::optional<int32_t> cached;
        // Compared as a signed number: 0x80000000 reads as -2147483648, which is smaller than the
        // cached 1, so that notice does nothing.
        uint32_t announced;
        bool singleClick;
        Object object;
        Outcome outcome;
    } cases[] = {
        {"not cached", std::nullopt, 1, false, Object::InWorld, Outcome::Queued},
        {"older cached", 3, 4, false, Object::InWorld, Outcome::Queued},
        {"same revision", 4, 4, false, Object::InWorld, Outcome::Nothing},
        {"smaller revision", 5, 4, false, Object::InWorld, Outcome::Nothing},
        {"signed comparison", 1, 0x80000000u, false, Object::InWorld, Outcome::Nothing},
        {"single click, in the world", std::nullopt, 1, true, Object::InWorld, Outcome::Placeholder},
        {"single click, older cached in the world", 3, 4, true, Object::InWorld, Outcome::Placeholder},
        {"single click, held", std::nullopt, 1, true, Object::Held, Outcome::Queued},
        {"single click, absent", 3, 4, true, Object::Absent, Outcome::Queued},
        {"single click, same revision", 4, 4, true, Object::InWorld, Outcome::Nothing},
    };
    uint32_t serial = ItemBit | 0x100;
    for (const Case& c : cases) {
        // A fresh serial per case, beginning at 0x40000101, keeps the cache and queue entries of
        // one case out of the next.
        ++serial;
        if (c.object == Object::InWorld) {
            PlaceItem(serial);
        } else if (c.object == Object::Held) {
            HeldItem(serial);
        }
        if (c.cached) {
            AddPropertyEntry(serial, static_cast<uint32_t>(*c.cached), 500000, u"");
        }
        Announce(serial, c.announced, c.singleClick);
        EXPECT_EQ(QueuedSendTime(serial).has_value(), c.outcome == Outcome::Queued) << c.edge;
        EXPECT_EQ(IsPropertyListOutdated(serial), c.outcome == Outcome::Placeholder) << c.edge;
        // A queued request leaves the old entry readable until the answer comes, so the count
        // stays 1 if something was cached. A placeholder holds no entries and counts 0 even where
        // revision 3 was cached before.
        EXPECT_EQ(GetPropertyCount(serial), c.cached && c.outcome != Outcome::Placeholder ? 1 : 0) << c.edge;
    }
}

TEST_F(PropertyCacheTest, TwoNoticesBeforeTheAnswerSendOneRequest) {
    const uint32_t serial = ItemBit | 7;
    PlaceItem(serial);
    Announce(serial, 1, false);
    UpdatePropertyRequests();
    // Nothing is cached yet, so revision 2 still counts as newer and the serial is queued a second
    // time while its first request is in flight. The existing queue entry must survive with its
    // stamp; resetting it to 0 would send a duplicate at 5100.
    Announce(serial, 2, false);
    clock_.Advance(100);
    UpdatePropertyRequests();
    EXPECT_EQ(Sent(), SingleRequests(serial, 1));
    EXPECT_EQ(QueuedSendTime(serial), 5000u) << "the second notice keeps the send time";

    // Finishing a list takes the serial out of the queue even though no entry was added for it.
    FinishPropertyList(serial);
    EXPECT_FALSE(QueuedSendTime(serial).has_value());
}

// Runs the same steps for both packet forms, since the limit of fifteen requests in flight applies
// to serials and not to packets.
TEST_F(PropertyCacheTest, SixteenSerialsGoOutFifteenAtATime) {
    const uint32_t first = ItemBit | 0x20;
    for (const bool batch : {true, false}) {
        SCOPED_TRACE(batch ? "batched" : "one by one");
        ClearSent();
        ThePlayState().PropertyBatchRequests = batch;
        // Queued from the largest down: the order of sending follows the serials.
        for (uint32_t serial = first + 15; serial + 1 > first; --serial) {
            // The objects placed in the first round still exist in the second, so they are reused.
            if (FindObjectBySerial(serial) == nullptr) {
                PlaceItem(serial);
            }
            QueuePropertyRequest(serial);
        }
        UpdatePropertyRequests();
        // The serial queued first, first + 15, is the largest and therefore the one left waiting.
        EXPECT_EQ(Sent(), batch ? BatchRequest(first, 15) : SingleRequests(first, 15));

        ClearSent();
        // Far less than the time-out, so the fifteen still occupy all places and the sixteenth
        // stays queued.
        clock_.Advance(100);
        UpdatePropertyRequests();
        EXPECT_TRUE(Sent().empty()) << "fifteen are in flight";

        // An answer frees one place.
        AddPropertyEntry(first + 3, 1, 500000, u"");
        // Fourteen remain in flight after this, which leaves room for exactly the one waiting
        // serial.
        FinishPropertyList(first + 3);
        UpdatePropertyRequests();
        EXPECT_EQ(Sent(), batch ? BatchRequest(first + 15, 1) : SingleRequests(first + 15, 1));

        // Everything still in flight is given up after its time-out and not sent again.
        ClearSent();
        // The sixteenth was sent 100 ticks after the others; moving on by the time-out plus one
        // puts even this youngest request past its limit.
        clock_.Advance(PropertyRequestTimeout + 1);
        UpdatePropertyRequests();
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(ThePropertyRequestQueue().empty());
        // Clears the list added above, because the next round uses the same serials again.
        ClearPropertyList(first + 3);
    }
}

TEST_F(PropertyCacheTest, RequestsWaitForTheGamePhaseAndLeaveWithTheirObjects) {
    const uint32_t kept = ItemBit | 1;
    const uint32_t vanished = ItemBit | 2;
    PlaceItem(kept);
    QueuePropertyRequest(kept);
    // No object was made for this serial. Queueing accepts it anyway; the check for an existing
    // object comes when requests are sent.
    QueuePropertyRequest(vanished);
    TheNetworkState().LoginConfirmed = false;
    // Before the login is confirmed the queue is left alone altogether: nothing is sent, and the
    // serial without an object is not dropped yet either.
    UpdatePropertyRequests();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(ThePropertyRequestQueue().size(), 2u);

    TheNetworkState().LoginConfirmed = true;
    UpdatePropertyRequests();
    EXPECT_EQ(Sent(), SingleRequests(kept, 1));
    EXPECT_FALSE(QueuedSendTime(vanished).has_value());
}

TEST_F(PropertyCacheTest, TheSixteenthRequestWaitsUntilMoreThanTheTimeOutHasPassed) {
    const uint32_t first = ItemBit | 0x40;
    for (uint32_t serial = first; serial < first + 16; ++serial) {
        PlaceItem(serial);
        QueuePropertyRequest(serial);
    }
    UpdatePropertyRequests();
    ASSERT_EQ(Sent(), SingleRequests(first, 15));

    ClearSent();
    clock_.Advance(PropertyRequestTimeout);
    UpdatePropertyRequests();
    EXPECT_TRUE(Sent().empty()) << "at exactly the time-out the fifteen are still in flight";
    // The clock stands at 6500, exactly 1500 after the stamp. Just a larger difference counts as
    // timed out.
    EXPECT_EQ(QueuedSendTime(first), 5000u);

    clock_.Advance(1);
    // One call does both steps: it gives up the fifteen and then uses a freed place for the
    // waiting serial.
    UpdatePropertyRequests();
    EXPECT_EQ(Sent(), SingleRequests(first + 15, 1)) << "one tick later they are given up";
    EXPECT_FALSE(QueuedSendTime(first).has_value());
}

TEST_F(PropertyCacheTest, TheTimeOutHoldsAcrossTheClockWrap) {
    const uint32_t serial = ItemBit | 9;
    PlaceItem(serial);
    const uint32_t sentAt = 0xFFFFFF00u;
    clock_.Set(sentAt);
    QueuePropertyRequest(serial);
    UpdatePropertyRequests();
    EXPECT_EQ(QueuedSendTime(serial), sentAt);

    // The clock goes from 0xFFFFFF00 to 0x4DC. The unsigned difference of the two is still 0x5DC,
    // or 1500, so the request is as old as it would be without the wrap.
    clock_.Advance(PropertyRequestTimeout); // past the wrap
    UpdatePropertyRequests();
    EXPECT_EQ(QueuedSendTime(serial), sentAt) << "still in flight at 1500 ms";
    clock_.Advance(1);
    UpdatePropertyRequests();
    EXPECT_FALSE(QueuedSendTime(serial).has_value()) << "given up at 1501 ms";

    // A request sent at the clock's zero is stamped so that it never reads as waiting.
    ClearSent();
    clock_.Set(0);
    QueuePropertyRequest(serial);
    UpdatePropertyRequests();
    // With a stamp of 0 this second call would take the request for a waiting one and send it
    // again; the stamp of 1 keeps it in flight.
    UpdatePropertyRequests();
    EXPECT_EQ(Sent(), SingleRequests(serial, 1));
    EXPECT_EQ(QueuedSendTime(serial), 1u);
}

TEST_F(PropertyCacheTest, ModeChangesTurnRequestsIntoPlaceholdersAndBack) {
    const uint32_t serial = ItemBit | 4;
    PlaceItem(serial);
    QueuePropertyRequest(serial);
    // Empties the queue without sending and marks the serial as outdated in the cache, so the need
    // for its list is not lost.
    DeferQueuedPropertyRequests();
    EXPECT_TRUE(ThePropertyRequestQueue().empty());
    EXPECT_TRUE(IsPropertyListOutdated(serial));

    RequeueOutdatedPropertyLists();
    // Back in the queue with 0, so it waits for the next update like a new request.
    EXPECT_EQ(QueuedSendTime(serial), 0u);

    // The answer replaces the placeholder.
    AddPropertyEntry(serial, 2, 500000, u"");
    FinishPropertyList(serial);
    EXPECT_FALSE(IsPropertyListOutdated(serial));
    EXPECT_EQ(GetPropertyCount(serial), 1);
}

TEST_F(PropertyCacheTest, ARepeatedTextIdReplacesTheEarlierEntryAtTheEnd) {
    const uint32_t serial = ItemBit | 3;
    AddPropertyEntry(serial, 6, 10, u"first");
    AddPropertyEntry(serial, 6, 11, u"middle");
    AddPropertyEntry(serial, 6, 10, u"second");
    const PropertyList* list = FindPropertyList(serial);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->entries.size(), 2u);
    // The repeated id 10 lost its first place and was appended anew, which moves id 11 to the
    // front.
    EXPECT_EQ(list->entries[0].textId, 11u);
    EXPECT_EQ(list->entries[1].arguments, u"second");

    // Revision 7 differs from the cached 6, so the two old entries go before this one is added. A
    // null argument pointer is accepted and recorded as having no arguments.
    AddPropertyEntry(serial, 7, 12, nullptr);
    ASSERT_EQ(GetPropertyCount(serial), 1) << "a new revision starts a new list";
    EXPECT_FALSE(FindPropertyList(serial)->entries[0].hasArguments);
}

TEST_F(PropertyCacheTest, ThePurgeTakesVanishedObjectsFirstThenThoseInTheWorld) {
    const uint32_t held = ItemBit | 1;
    const uint32_t inWorld = ItemBit | 2;
    const uint32_t vanished = ItemBit | 3;
    HeldItem(held);
    PlaceItem(inWorld);
    for (const uint32_t serial : {held, inWorld, vanished}) {
        AddPropertyEntry(serial, 1, 500000, u"");
    }
    // The argument is the number of lists to take out. With one per call the order shows: first
    // the serial without an object, then the item lying in the world, while the held item stays.
    PurgePropertyCache(1);
    EXPECT_EQ(ThePropertyCache().size(), 2u);
    EXPECT_EQ(FindPropertyList(vanished), nullptr);
    PurgePropertyCache(1);
    EXPECT_EQ(FindPropertyList(inWorld), nullptr);
    EXPECT_NE(FindPropertyList(held), nullptr);

    // Above 20000 cached serials a new one first makes room for itself.
    for (uint32_t serial = 0x100; serial < 0x100 + PropertyCachePurgeThreshold; ++serial) {
        // Dropping a serial that has no list still leaves a cache entry under it, which fills the
        // cache without building any lists. None of these serials belongs to an object.
        DropPropertyList(serial);
    }
    ASSERT_EQ(ThePropertyCache().size(), PropertyCachePurgeThreshold + 1);
    AddPropertyEntry(ItemBit | 0x500, 1, 500000, u"");
    // The cache held the threshold plus one. The purge takes its fixed count away first and the
    // new serial is added after it, hence the threshold plus two less that count.
    EXPECT_EQ(ThePropertyCache().size(), PropertyCachePurgeThreshold + 2 - PropertyCachePurgeCount);
    EXPECT_NE(FindPropertyList(held), nullptr) << "vanished objects went first";
}

// Serial 0 is an object a server may describe like any other: no drag in progress may keep its
// list through a purge or a reset, while a real drag keeps the carried item's list.
TEST_F(PropertyCacheTest, OnlyTheCarriedItemsListOutlivesAPurge) {
    const uint32_t carried = ItemBit | 9;
    for (const uint32_t serial : {0u, carried, ItemBit | 10}) {
        AddPropertyEntry(serial, 1, 500000, u"");
    }
    // With no drag open even serial 0 goes, although the lifted item's serial is 0 as well.
    ResetPropertyCache();
    EXPECT_TRUE(ThePropertyCache().empty()) << "nothing is carried";

    for (const uint32_t serial : {0u, carried, ItemBit | 10}) {
        AddPropertyEntry(serial, 1, 500000, u"");
    }
    // A drag in progress is set up from two parts, the lifted serial and an open DragGump.
    TheWorldModel().LiftedItemState.serial = carried;
    auto* drag = new DragGump();
    // Asks for as many lists as the cache holds, three. The carried item's list is passed over, so
    // one remains although the requested number is not reached.
    PurgePropertyCache(ThePropertyCache().size());
    ASSERT_EQ(ThePropertyCache().size(), 1u);
    EXPECT_NE(FindPropertyList(carried), nullptr);
    drag->Close();
    // The world model is global; a serial left here would carry over into later tests.
    TheWorldModel().LiftedItemState.serial = 0;
}

TEST_F(PropertyCacheTest, TitleAndBodyTexts) {
    MegaCliloc::AddRecords(testkit::EncodeCliloc({{1050039, "~1_NUMBER~ ~2_ITEMNAME~"},
                                                  {1061170, "strength requirement ~1_val~"},
                                                  {1060658, "~1_val~: ~2_val~"},
                                                  {1042971, "~1_NOTHING~"}}));
    const uint32_t serial = ItemBit | 5;
    // The first entry is the title and the later ones form the body. TABs separate the arguments,
    // so "20" fills ~1_NUMBER~ and "gold coins" fills ~2_ITEMNAME~.
    AddPropertyEntry(serial, 1, 1050039, u"20\tgold coins");
    AddPropertyEntry(serial, 1, 1061170, u"40");
    AddPropertyEntry(serial, 1, 1060658, u"durability\t5");

    WideString text;
    BuildPropertyTitleText(serial, text, false, false);
    EXPECT_EQ(Narrow(text), "Gold Coins") << "the amount is left out";
    BuildPropertyTitleText(serial, text, true, true);
    EXPECT_EQ(Narrow(text), "<CENTER>20 Gold Coins</CENTER>");

    struct Strength {
        int32_t strength;
        const char* body;
    } strengths[] = {
        {39, "<BASEFONT COLOR=#FF0000>Strength Requirement 40<BASEFONT COLOR=#FFFFFF><BR>Durability: 5"},
        {40, "Strength Requirement 40<BR>Durability: 5"},
        {41, "Strength Requirement 40<BR>Durability: 5"},
    };
    for (const Strength& s : strengths) {
        // The requirement of 40 turns red just when the player's strength is below it: 39 is red,
        // 40 and 41 are plain. The closing tag sets white again so that the durability line keeps
        // its colour.
        ThePlayState().strength = s.strength;
        BuildPropertyBodyText(serial, text, false, false);
        EXPECT_EQ(Narrow(text), s.body) << s.strength;
    }

    const uint32_t bare = ItemBit | 6;
    AddPropertyEntry(bare, 1, 1042971, u"a bare thing");
    // With a title and no further entries the body falls back to a fixed sentence. The third
    // argument centres it and the last one, set below, suppresses it, leaving an empty text.
    BuildPropertyBodyText(bare, text, true, false);
    EXPECT_EQ(Narrow(text), "<CENTER>No significant properties...</CENTER>");
    BuildPropertyBodyText(bare, text, true, true);
    EXPECT_EQ(Narrow(text), "");
    BuildPropertyTitleText(bare, text, false, false);
    EXPECT_EQ(Narrow(text), "A Bare Thing");

    // An amount title without a TAB has no arguments left.
    const uint32_t single = ItemBit | 7;
    AddPropertyEntry(single, 1, 1050039, u"20");
    BuildPropertyTitleText(single, text, false, false);
    EXPECT_EQ(Narrow(text).find("20"), std::string::npos);
}

// A container has properties whatever its graphic, which is why PlainGraphic appears twice with
// different results. For other objects the graphic decides, with 3086 and 7977 as the last
// accepted values before 3087 and 7978.
TEST_F(PropertyCacheTest, ObjectsWithPropertiesByKindAndGraphic) {
    struct Case {
        uint16_t graphic;
        bool container;
        bool expected;
    } cases[] = {
        {PlainGraphic, true, true}, {2979, false, true}, {3086, false, true},  {3087, false, false},
        {7976, false, true},        {7977, false, true}, {7978, false, false}, {PlainGraphic, false, false},
    };
    uint32_t serial = ItemBit | 0x300;
    for (const Case& c : cases) {
        // Just one branch of the conditional runs, so the serial advances once per case.
        DynamicObject* object = c.container ? new Container(++serial, c.graphic, 0, true)
                                            : NewDynamicObject(++serial, c.graphic, 0);
        EXPECT_EQ(ObjectHasProperties(object), c.expected) << c.graphic;
    }
    EXPECT_FALSE(ObjectHasProperties(nullptr));
}

} // namespace
