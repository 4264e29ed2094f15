/*
 * Tests which song plays, when a request is declined, and how fades, volume options, war mode and
 * the end of a song change the music. The fixture puts stub song files in a temporary install and
 * swaps the MIDI player, digital player, clocks and random source in the shared music state for
 * ones the tests control. A test then moves Clock or Dice, calls the music functions, and reads
 * the outcome from the music state and from what the recording player was asked. Process state is
 * reset after each test, because the music state is shared by the whole process.
 */
#include "audio/audio_hooks_install.h"
#include "audio/audio_services.h"
#include "audio/audio_settings.h"
#include "audio/digital_music.h"
#include "audio/missing_media.h"
#include "audio/music.h"
#include "core/hook_tables.h"
#include "platform/midi_player.h"
#include "resources/installed_facets.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences_files.h"
#include "testkit/file_bytes.h"
#include "testkit/install_fixture.h"
#include "world/player_mobile.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A synthesiser that plays nothing and remembers what it was asked.
class RecordingMidi : public platform::MidiPlayer {
  public:
    // Keeps the bare file name, so expectations don't depend on where the install folder lies. It
    // succeeds whatever the path, so a song that fails to start was turned down before or without
    // this call.
    bool Open(const std::string& path) override {
        opened.push_back(std::filesystem::path(path).filename().string());
        return true;
    }
    bool Play() override {
        playing = true;
        return true;
    }
    bool IsPlaying() const override { return playing; }
    void Close() override {
        playing = false;
        ++closes;
    }
    void SetVolume(int level) override { volume = level; }
    size_t EventsInLastRender() const override { return 0; }

    std::vector<std::string> opened;
    bool playing = false;
    int closes = 0;
    // -1 is a level the music never sends in these tests, so it shows that no level has arrived.
    int volume = -1;
};

// These are globals so that the captureless lambdas in SetUp can read them. SetUp puts them back,
// since they outlive each test.
uint32_t Clock = 0;
time_t WallClock = 0;
int Dice = 0;
std::vector<int32_t> DigitalAsked;

// A digital player that has only song 51 and remembers the level it was given.
class OnlySong51 : public DigitalMusic {
  public:
    // Refusing the other numbers leaves those songs to the MIDI player, which is why the tests can
    // look for them in its list of opened files.
    bool Play(int32_t song) override {
        DigitalAsked.push_back(song);
        return song == 51;
    }
    bool IsPlaying() override { return false; }
    void StopAll() override {}
    void SetVolume(int32_t level) override { volume = level; }

    int32_t volume = -1;
};

class Songs : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        OpenTable();
        std::filesystem::create_directories(Install() / "music");
        for (const char* name : SongTable) {
            // Some song numbers have no MIDI file; their table entries are null.
            if (name != nullptr) {
                // Four bytes are enough, because the recording player never reads the file.
                testkit::WriteText(Install() / "music" / name, "MThd");
            }
        }
        Clock = 100000;
        WallClock = 0;
        Dice = 0;
        DigitalAsked.clear();
        MusicState& music = TheMusicState();
        auto recording = std::make_unique<RecordingMidi>();
        // The raw pointer is taken before ownership moves to the music state, and is good only
        // while that state keeps this player.
        midi = recording.get();
        music.midi = std::move(recording);
        music.tick = [] { return Clock; };
        music.now = [] { return WallClock; };
        music.random = [] { return Dice; };
        // The music state only borrows this fixture member. TearDown resets the process state
        // while the member still exists.
        music.digital = &digital;
        SetBoolOption(u"CombatMusic", true);
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }
    // Replaces the current player, so a reference returned by an earlier call dangles after the
    // next one.
    static PlayerMobile& EnterWorld(int32_t x, int32_t y, bool warMode) {
        TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
        PlayerMobile& player = *ThePlayer();
        player.x = static_cast<int16_t>(x);
        player.y = static_cast<int16_t>(y);
        player.warMode = warMode;
        return player;
    }
    RecordingMidi* midi = nullptr;
    OnlySong51 digital;
};

TEST_F(Songs, AYoungSongStaysTheSameSongIsNotRestartedAndBadNumbersFail) {
    MusicState& music = TheMusicState();
    EXPECT_EQ(PlayMusic(5, 1, 0), 1);
    EXPECT_EQ(midi->opened, std::vector<std::string>{"world5.mid"});
    EXPECT_EQ(music.currentSong, 5);
    Clock += YoungSongMs - 1;
    // A declined request also returns 1, so the return value alone doesn't show that a song
    // started; currentSong does.
    EXPECT_EQ(PlayMusic(7, 1, 0), 1) << "declined: the song is young";
    EXPECT_EQ(music.currentSong, 5);
    EXPECT_EQ(PlayMusic(7, 1, 1), 1) << "forced";
    EXPECT_EQ(music.currentSong, 7);
    Clock += YoungSongMs;
    EXPECT_EQ(PlayMusic(7, 1, 0), 1);
    // The two files are those of songs 5 and 7; the repeated request for 7 opened nothing.
    EXPECT_EQ(midi->opened.size(), 2U) << "the current song is not restarted";
    EXPECT_EQ(PlayMusic(52, 1, 0), 0);
    for (int32_t song : {49, 50}) {
        // Numbers 49 and 50 lie inside the range but have nothing to play. Asking for one still
        // ends the song that was sounding, unlike a declined request.
        EXPECT_EQ(PlayMusic(song, 1, 0), 0) << song;
        EXPECT_EQ(music.currentSong, NoSong);
        EXPECT_FALSE(midi->playing);
    }
    EXPECT_EQ(PlayMusic(51, 1, 0), 1) << "digital only";
    EXPECT_EQ(music.currentSong, 51);
}

TEST_F(Songs, MusicOffDeclinesButAYoungSongBlocksFirst) {
    MusicState& music = TheMusicState();
    PlayMusic(3, 1, 0);
    SetMusicEnabled(false);
    EXPECT_FALSE(midi->playing);
    midi->playing = true; // pretend it still sounds: the young rule is checked first
    EXPECT_EQ(PlayMusic(4, 1, 0), 1);
    midi->playing = false;
    // Nothing sounds now, so the young rule no longer applies and the request is declined because
    // music is off. Both refusals return 1 and leave song 3 as the current one.
    EXPECT_EQ(PlayMusic(4, 1, 0), 1);
    EXPECT_EQ(midi->opened.size(), 1U);
    EXPECT_EQ(music.currentSong, 3);
}

// The wall clock modulo nine picks the world song, and currentSong holds the number picked, not
// the 0 that was asked for.
TEST_F(Songs, SongZeroAsMidiIsAWorldSongByTheClock) {
    WallClock = 1000003; // 1000003 % 9 == 4
    EXPECT_EQ(PlayMusic(0, 1, 0), 1);
    EXPECT_EQ(midi->opened, std::vector<std::string>{"world4.mid"});
    EXPECT_EQ(TheMusicState().currentSong, 4);
}

TEST_F(Songs, AMissingSongFileFailsQuietlyAndIsReportedOnce) {
    std::filesystem::remove(Install() / "music" / "place12.mid");
    TheReportState().text[0] = '\0';
    EXPECT_EQ(PlayMusic(12, 1, 0), 0);
    EXPECT_NE(std::string(TheReportState().text).find("place12.mid"), std::string::npos);
    // Emptying the text between the attempts means the next check sees only what the second
    // failure wrote.
    TheReportState().text[0] = '\0';
    EXPECT_EQ(PlayMusic(12, 1, 0), 0);
    EXPECT_EQ(std::string(TheReportState().text).find("place12.mid"), std::string::npos);
    EXPECT_EQ(TheMusicState().currentSong, NoSong);
    EXPECT_EQ(PlayMusic(13, 1, 0), 1) << "the next song plays";
}

TEST_F(Songs, AFadeLastsTwentySixWorldPassesThenTheQueuedSongStarts) {
    PlayMusic(2, 1, 0);
    EXPECT_EQ(PlayMidiSong("world3.mid", true), 1);
    EXPECT_TRUE(TheMusicState().fading);
    int passes = 0;
    // The cap of 100 ends the loop if a fade never finishes, so the test fails on the count
    // instead of hanging.
    while (TheMusicState().fading && passes < 100) {
        UpdateMusicFade();
        ++passes;
    }
    EXPECT_EQ(passes, 26);
    EXPECT_EQ(midi->opened.back(), "world3.mid");
    EXPECT_TRUE(midi->playing);
    // Full level shows that nothing of the fade is still subtracted from the new song.
    EXPECT_EQ(midi->volume, 255);
}

TEST_F(Songs, TheEffectiveLevelIsTheVolumeOptionLessTheFade) {
    struct Case {
        int32_t volume;
        int32_t level;
        const char* what;
    };
    const Case cases[] = {
        {200, 170, "within the range"},
        {0x1FF, 225, "a file's number above the range counts as the loudest"},
        {-40, 0, "one below it as silence"},
    };
    // The option is first held to 0..255, then the fade of 30 is taken off, and the result doesn't
    // go below 0: 200 gives 170, 0x1FF gives 255 - 30 = 225, and -40 gives 0.
    TheMusicState().fadeLevel = 30;
    for (const Case& c : cases) {
        TheOptionValues().musicVol = c.volume;
        // The option is written directly above, so it is this call that brings the new level to
        // both players.
        UpdateMusicFade();
        EXPECT_EQ(EffectiveMusicLevel(), c.level) << c.what;
        EXPECT_EQ(midi->volume, c.level) << c.what;
        EXPECT_EQ(digital.volume, c.level) << c.what;
    }
}

TEST_F(Songs, TheMusicVolumeOptionIsHeardAtOnceWhoeverSetsIt) {
    InstallAudioHooks();
    SetIntOption(u"MusicVol", 120);
    EXPECT_EQ(midi->volume, 120) << "the program";
    // A marker: if it is still -1 after the next option change, that change sent no level.
    midi->volume = -1;
    SetIntOption(u"SkillReportDiff", 30);
    EXPECT_EQ(midi->volume, -1) << "another option";
    ReadOptionText(OptionRowOf(TheOptionValues().musicVol), "30");
    EXPECT_EQ(midi->volume, 30) << "a preferences file";
    EXPECT_EQ(PlayMusic(51, 1, 0), 1);
    EXPECT_EQ(midi->volume, 30) << "a digital song starts at the same level";
}

// War songs start at 38 and the dice is added: 2 gives 40, 1 gives 39. Facet 4 and the two boxes
// of facet 3 give 51 instead; with their dice of 0 the sum would have been 38.
TEST_F(Songs, CombatMusicFollowsWarModeFacetAndPlace) {
    struct Case {
        const char* what;
        int32_t facet, x, y;
        int dice;
        uint16_t song;
    };
    const Case cases[] = {
        {"facet 4", 4, 3000, 3000, 0, 51},
        {"facet 3, first box", 3, 100, 100, 0, 51},
        {"facet 3, second box", 3, 300, 700, 0, 51},
        {"facet 3, outside", 3, 300, 100, 2, 40},
        {"facet 0", 0, 100, 100, 1, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one music state. Clearing the song and the player stops the previous
        // case from blocking this one, and a countdown of 0 makes the check run on the very next
        // call.
        TheMusicState().currentSong = NoSong;
        TheMusicState().combatCountdown = 0;
        midi->playing = false;
        TheInstalledFacets().CurrentFacet = c.facet;
        Dice = c.dice;
        EnterWorld(c.x, c.y, true);
        UpdateCombatMusic();
        EXPECT_EQ(TheMusicState().currentSong, c.song);
    }
}

TEST_F(Songs, CombatChecksRunEveryThirtySixthCallAndLeavingWarModeEndsTheCombatSong) {
    MusicState& music = TheMusicState();
    PlayerMobile& player = EnterWorld(10, 10, true);
    UpdateCombatMusic();
    EXPECT_EQ(music.currentSong, 38);
    player.warMode = false;
    // One call short of the interval, so the song must still be there; the call after the loop
    // does the check.
    for (int i = 0; i < CombatCheckInterval - 1; ++i) {
        UpdateCombatMusic();
    }
    EXPECT_EQ(music.currentSong, 38) << "not checked yet";
    UpdateCombatMusic();
    // Clock hasn't moved since song 38 began, so stopping a song is not held back by the young
    // rule. Replacing it with the server's song, further down, is.
    EXPECT_EQ(music.currentSong, NoSong) << "no server song: the music stops";
    EXPECT_FALSE(midi->playing);

    player.warMode = true;
    music.combatCountdown = 0;
    UpdateCombatMusic();
    ASSERT_EQ(music.currentSong, 38);
    music.serverSong = 20;
    player.warMode = false;
    music.combatCountdown = 0;
    UpdateCombatMusic();
    EXPECT_EQ(music.currentSong, 38) << "the young combat song is not replaced by a non-forced request";
    Clock += YoungSongMs;
    music.combatCountdown = 0;
    UpdateCombatMusic();
    EXPECT_EQ(music.currentSong, 20);
}

// The counter names the song to play now and then moves on within a range: 0 to 8 in peace, 38 to
// 40 in war, 0 to 51 before login. In war, 40 plays and the counter goes back to 38.
TEST_F(Songs, TheEndOfASongPlaysTheNextByTheCounter) {
    struct Case {
        const char* what;
        bool inWorld, warMode;
        uint16_t counter, played, next;
    };
    const Case cases[] = {
        {"peace", true, false, 4, 4, 5},         {"peace wraps", true, false, 8, 8, 0},
        {"war wraps", true, true, 40, 40, 38},   {"war goes on", true, true, 39, 39, 40},
        {"before login", false, false, 8, 8, 9}, {"before login wraps", false, false, 51, 51, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's player, so the cases before login really have none.
        ResetWorldModel();
        if (c.inWorld) {
            EnterWorld(10, 10, c.warMode);
        }
        TheMusicState().currentSong = NoSong;
        TheMusicState().nextSongCounter = c.counter;
        midi->playing = false;
        OnMusicNotify();
        EXPECT_EQ(TheMusicState().currentSong, c.played);
        EXPECT_EQ(TheMusicState().nextSongCounter, c.next);
    }
    // A song that fails to start leaves the counter.
    midi->playing = false;
    // No player is in the world after the last case, so 49 is within the range, but it has no song
    // to start.
    TheMusicState().nextSongCounter = 49;
    OnMusicNotify();
    EXPECT_EQ(TheMusicState().nextSongCounter, 49);
}

} // namespace
