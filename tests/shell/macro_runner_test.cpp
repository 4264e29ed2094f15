/*
 * Runs macros pass by pass and watches the player's state and the packets they queue. RunMacro
 * starts a macro by its index in MacroList(), and StepMacros then advances it, so a test can say
 * on which pass something must happen. Delays, waits for the target cursor and failed actions hold
 * a macro on its place and are counted in passes, not in time. Output is read back from the main
 * connection's send buffer, which the fixture creates anew for each test.
 */
#include "core/stub_trace.h"
#include "net/account_session.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_length_table.h"
#include "shell/macro_actions.h"
#include "shell/macro_list.h"
#include "shell/macro_player.h"
#include "shell/macro_state.h"
#include "shell/macros.h"
#include "testkit/fresh_state.h"
#include "world/game_session.h"
#include "world/player_session.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class MacroRunner : public testkit::FreshStateTest {
  protected:
    // World actions do nothing outside a game session, and Sent reads the main connection, so both
    // must be there before a macro runs. The delay test calls this again after its own reset.
    void SetUp() override {
        TheGameSession().Begin();
        CreateMainConnection();
    }

    static Macro& Append(uint32_t virtualKey, int ctrl = 0, int alt = 0, int shift = 0) {
        auto macro = std::make_unique<Macro>();
        macro->virtualKey = virtualKey;
        macro->ctrl = ctrl;
        macro->alt = alt;
        macro->shift = shift;
        MacroList().push_back(std::move(macro));
        return *MacroList().back();
    }
    static void Add(Macro& macro, MacroActionId id, const char16_t* text = nullptr, int32_t argument = 0) {
        MacroAction& action = macro.actions.at(static_cast<size_t>(macro.actionCount++));
        action.id = id;
        action.argument = argument;
        if (text != nullptr) {
            action.text = std::make_unique<std::u16string>(text);
        }
    }
    // The requests of one packet id queued on the main connection, in order.
    static std::vector<std::vector<uint8_t>> Sent(uint8_t id) {
        const uint8_t* bytes = TheMainConnection()->SendBuffer();
        const size_t end = TheMainConnection()->SendCount();
        std::vector<std::vector<uint8_t>> sent;
        for (size_t at = 0; at + 3 <= end;) {
            // A variable-length packet has its size in bytes 1 and 2, high byte first, so 0x01
            // 0x04 means 260 bytes. Other ids take their size from the table.
            const size_t length = IsVariableLengthId(bytes[at])
                                      ? static_cast<size_t>(bytes[at + 1] << 8 | bytes[at + 2])
                                      : TableLengthOf(bytes[at]);
            // A length of 0 would keep the loop on the same packet for good, and one that passes
            // the end would copy bytes beyond the queued data.
            if (length == 0 || at + length > end) {
                break;
            }
            if (bytes[at] == id) {
                sent.emplace_back(bytes + at, bytes + at + length);
            }
            at += length;
        }
        return sent;
    }
    // The speech requests queued on the main connection.
    static size_t Spoken() { return Sent(0xAD).size(); }
    // Steps until the speech count reaches `count`; the pass on which it did, or 0 within `limit`.
    static int PassWhenSpoken(size_t count, int limit) {
        // Passes are numbered from 1 within this call, which leaves 0 free to mean that it did not
        // happen. The count, however, is the total in the buffer, including speech from before the
        // call.
        for (int pass = 1; pass <= limit; ++pass) {
            StepMacros();
            if (Spoken() >= count) {
                return pass;
            }
        }
        return 0;
    }
    static bool Running() { return MacroPlayer().running; }
};

TEST_F(MacroRunner, TheFirstMacroOfTheKeyWithTheSameModifiersIsFound) {
    Append('A', 0, 1, 0);
    Append('A');
    Append('A');
    Append('B', 1, 1, 1);
    EXPECT_EQ(FindMacroForKey('A', false, true, false), 0);
    EXPECT_EQ(FindMacroForKey('A', false, false, false), 1);
    EXPECT_EQ(FindMacroForKey('B', true, true, true), 3);
    // The modifiers must match exactly: B is stored with all three, so leaving out shift finds
    // nothing.
    EXPECT_EQ(FindMacroForKey('B', true, true, false), -1);
    EXPECT_EQ(FindMacroForKey('C', false, false, false), -1);
}

TEST_F(MacroRunner, DelayNHoldsTheMacroForNPlusOnePasses) {
    struct Case {
        const char16_t* delay;
        int secondSpeechPass;
    };
    // Pass 1 says, pass 2 starts the delay, n + 1 passes wait, then the second speech.
    for (const Case c : {Case{u"0", 4}, Case{u"3", 7}, Case{u"-5", 4}, Case{u"x", 4}}) {
        testkit::StartFromFreshState();
        SetUp();
        Macro& macro = Append('A');
        Add(macro, MacroActionId::Say, u"one");
        Add(macro, MacroActionId::Delay, c.delay);
        Add(macro, MacroActionId::Say, u"two");
        RunMacro(0);
        EXPECT_EQ(PassWhenSpoken(1, 1), 1);
        // With "3" the delay starts on pass 2, passes 3 to 6 wait and pass 7 speaks. The first
        // pass was used up by the line above, so this call counts 7 - 1 = 6. "-5" and "x" act like
        // "0", with one waiting pass and speech on pass 4.
        EXPECT_EQ(PassWhenSpoken(2, 20), c.secondSpeechPass - 1);
        EXPECT_FALSE(Running());
    }
}

TEST_F(MacroRunner, ADelayStartedLastHoldsBackTheNextMacro) {
    Add(Append('A'), MacroActionId::Delay, u"2");
    Add(Append('B'), MacroActionId::Say, u"hi");
    RunMacro(0);
    StepMacros();
    EXPECT_FALSE(Running());
    RunMacro(1);
    // The delay outlives the macro that started it. With n = 2 it holds for three passes, so the
    // second macro speaks on the fourth.
    EXPECT_EQ(PassWhenSpoken(1, 10), 4);
}

TEST_F(MacroRunner, WaitForTargetThenLastTargetAnswersOnThePassAfterTheCursorComes) {
    Macro& macro = Append('A');
    Add(macro, MacroActionId::WaitForTarg);
    Add(macro, MacroActionId::LastTarget);
    TheNetworkState().LastTarget.kind = 1;
    TheNetworkState().LastTarget.serial = 0x1234;
    RunMacro(0);
    for (int pass = 0; pass < 6; ++pass) {
        StepMacros();
    }
    EXPECT_TRUE(Running());
    // The counter includes the pass that started the wait, so six steps give 6.
    EXPECT_EQ(MacroPlayer().targetWait, 6);
    ThePlayerSession().TargetingActive = true;
    // Ending the wait takes a pass of its own. The cursor must still be active after it, as the
    // next action has not run yet.
    StepMacros(); // the wait ends
    EXPECT_EQ(MacroPlayer().targetWait, 0);
    EXPECT_TRUE(ThePlayerSession().TargetingActive);
    StepMacros(); // the answer
    EXPECT_FALSE(ThePlayerSession().TargetingActive);
    EXPECT_FALSE(Running());
    EXPECT_EQ(MacroPlayer().failures, 0);
}

TEST_F(MacroRunner, WithoutACursorTheWaitEndsAfterAHundredPassesAndElevenFailuresStopTheMacro) {
    Macro& macro = Append('A');
    Add(macro, MacroActionId::WaitForTarg);
    Add(macro, MacroActionId::LastTarget);
    RunMacro(0);
    StepMacros(); // starts the wait
    for (int pass = 0; pass < 100; ++pass) {
        StepMacros();
    }
    EXPECT_EQ(MacroPlayer().targetWait, 0);
    // A LastTarget without a cursor fails and is tried again on the next pass. Ten failures are
    // borne with the macro still running; the eleventh stops it and sets the count back to 0.
    for (int failure = 1; failure <= 10; ++failure) {
        StepMacros();
        EXPECT_EQ(MacroPlayer().failures, failure);
        EXPECT_TRUE(Running());
    }
    StepMacros();
    EXPECT_FALSE(Running());
    EXPECT_EQ(MacroPlayer().failures, 0);
}

TEST_F(MacroRunner, ASecondKeyCutsTheWaitAndStartsNothing) {
    Macro& waiting = Append('A');
    Add(waiting, MacroActionId::WaitForTarg);
    Add(waiting, MacroActionId::Say, u"first");
    Add(Append('B'), MacroActionId::Yell, u"second");
    RunMacro(0);
    StepMacros();
    StepMacros();
    // The call only clears the wait. The first macro stays the current one and says its text on
    // the next pass, and the macro asked for is not started.
    RunMacro(1);
    EXPECT_EQ(MacroPlayer().targetWait, 0);
    EXPECT_EQ(MacroPlayer().macro, MacroList()[0].get());
    EXPECT_EQ(PassWhenSpoken(1, 1), 1);
    EXPECT_FALSE(Running());

    // The same for a delay.
    Macro& delayed = Append('C');
    Add(delayed, MacroActionId::Delay, u"1000");
    Add(delayed, MacroActionId::Say, u"late");
    RunMacro(2);
    StepMacros();
    // The delay would hold for 1001 passes; the call cuts it, so the second speech comes on the
    // very next pass.
    RunMacro(1);
    EXPECT_EQ(PassWhenSpoken(2, 1), 1);
}

TEST_F(MacroRunner, WorldActionsOutsideTheWorldDoNothingAndCountAsDone) {
    // Without a session LastTarget counts as done, while in the world the same action without a
    // cursor would be a failure and be repeated. Three actions therefore take exactly three
    // passes.
    TheGameSession().End();
    Macro& macro = Append('A');
    Add(macro, MacroActionId::Say, u"a");
    Add(macro, MacroActionId::LastTarget);
    Add(macro, MacroActionId::Walk, nullptr, 3);
    RunMacro(0);
    for (int pass = 0; pass < 3; ++pass) {
        StepMacros();
    }
    EXPECT_FALSE(Running());
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_EQ(MacroPlayer().failures, 0);
}

// Last Spell casts nothing before a spell is cast, then the spell cast last, however it was cast.
TEST_F(MacroRunner, LastSpellCastsAgainTheSpellCastLast) {
    constexpr uint8_t CommandText = 0x12;
    Macro& macro = Append('A');
    Add(macro, MacroActionId::LastSpell);
    Add(macro, MacroActionId::CastSpell, nullptr, 5);
    Add(macro, MacroActionId::LastSpell);
    RunMacro(0);
    for (int pass = 0; pass < 5 && Running(); ++pass) {
        StepMacros();
    }
    ASSERT_FALSE(Running());
    const std::vector<std::vector<uint8_t>> casts = Sent(CommandText);
    // Three actions give two requests, because the first LastSpell finds no earlier spell. The
    // last one must repeat CastSpell byte for byte.
    ASSERT_EQ(casts.size(), 2u);
    EXPECT_EQ(casts[0], casts[1]);
    EXPECT_EQ(casts[0].back(), 0) << "the spell's number ends the text";
    EXPECT_EQ(casts[0][casts[0].size() - 2], '5');
}

TEST_F(MacroRunner, ReloadingTheListStopsTheRunningMacro) {
    Macro& macro = Append('A');
    Add(macro, MacroActionId::Say, u"a");
    Add(macro, MacroActionId::Say, u"b");
    RunMacro(0);
    StepMacros();
    // The player points at a macro that the list owns, so freeing the list has to stop it first.
    // The step that follows must neither touch the freed macro nor say "b".
    FreeMacros();
    EXPECT_FALSE(Running());
    StepMacros();
    EXPECT_EQ(Spoken(), 1u);
}

TEST_F(MacroRunner, AnIndexOutsideTheListStartsNothing) {
    Append('A');
    // The list holds one macro, so 1 and -1 lie just outside its two ends.
    RunMacro(1);
    RunMacro(-1);
    EXPECT_FALSE(Running());
}

TEST_F(MacroRunner, ArmOrDisarmWaitsTwentyTwoPassesAndNeedsAWeaponToArm) {
    // Even an attempt that finds no weapon starts the cooldown, so the same call right after it is
    // told to wait. Setting the cooldown to 0 by hand replaces the 22 passes.
    EXPECT_EQ(ArmOrDisarm(1), ArmOrDisarmResult::NothingToArm);
    EXPECT_EQ(TheMacroState().armDisarmCooldown, 22);
    EXPECT_EQ(ArmOrDisarm(1), ArmOrDisarmResult::MustWait);
    TheMacroState().armDisarmCooldown = 0;
    EXPECT_EQ(ArmOrDisarm(7), ArmOrDisarmResult::WrongHand);
    EXPECT_EQ(TheMacroState().armDisarmCooldown, 22);
    TheMacroState().armDisarmCooldown = 0;
    // The weapon is remembered under the number of its hand, so hand 2 finds it in slot 2 and can
    // take it up again.
    TheMacroState().disarmedWeapons[2] = 0x4000'0001;
    EXPECT_EQ(ArmOrDisarm(2), ArmOrDisarmResult::Rearmed);
}

} // namespace
