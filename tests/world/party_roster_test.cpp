/*
 * Checks lookup, clearing and naming in the party roster, a fixed set of entries in process-wide
 * state. A serial of 0 marks an empty entry, so lookups have to refuse it, and a name reaches an
 * entry only through its serial. State is reset before and after each test because the party
 * outlives the fixture.
 */
#include "core/hook_tables.h"
#include "world/party_roster.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PartyRosterTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

TEST_F(PartyRosterTest, SerialZeroIsNeverAMemberAndClearEmptiesEveryEntry) {
    TheParty().members[0].serial = 0x10;
    TheParty().members[9].serial = 0x19;
    EXPECT_TRUE(PartyRoster::Contains(0x10));
    EXPECT_TRUE(PartyRoster::Contains(0x19));
    EXPECT_FALSE(PartyRoster::Contains(0)) << "empty entries hold serial 0";
    EXPECT_EQ(PartyRoster::Find(0x19), &TheParty().members[9]);
    TheParty().leaderFlag = 0;
    PartyRoster::Clear();
    EXPECT_FALSE(PartyRoster::Contains(0x10));
    EXPECT_EQ(TheParty().leaderFlag, 0) << "Clear leaves the party state";
    PartyRoster::Reset();
    EXPECT_EQ(TheParty().leaderFlag, 1);
}

TEST_F(PartyRosterTest, NamesAreCutToTheEntrysBytesAndStopAtANul) {
    TheParty().members[1].serial = 0x20;
    struct Case {
        const char* edge;
        std::string name;
        std::string kept;
    };
    // An entry's name keeps 31 bytes and a closing NUL. The last case passes the length 6 so that
    // the string really contains the NUL; it also follows a 31-byte name, whose tail must not
    // show.
    const std::vector<Case> cases = {
        {"short", "Ailis", "Ailis"},
        {"exactly 31 bytes", std::string(31, 'a'), std::string(31, 'a')},
        {"40 bytes keep 31 and the NUL", std::string(40, 'b'), std::string(31, 'b')},
        {"a NUL ends the name", std::string("Ai\0lis", 6), "Ai"},
    };
    for (const Case& c : cases) {
        PartyRoster::SetName(0x20, c.name);
        EXPECT_EQ(TheParty().members[1].Name(), c.kept) << c.edge;
        EXPECT_EQ(TheParty().members[1].name.back(), '\0') << c.edge;
    }
    PartyRoster::SetName(0x30, "Stranger");
    EXPECT_EQ(TheParty().members[0].Name(), "") << "a serial outside the roster names no one";
}

} // namespace
