/*
 * Exercises the exchange of configuration files with the server, in a temporary folder, on a fake
 * clock and over a connection that only queues. On the way out, a test writes files, Poll compares
 * their checksums with the last known ones and queues 0xD0 packets, and TakeSentFiles unpacks
 * these. On the way in, Receive unpacks a file, writes it to the path of its kind and calls a
 * reload hook, which here just records a name. Nearly all of this state belongs to the process, so
 * the fixture sets it up afresh for each test and resets it afterwards.
 */
#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "net/account_session.h"
#include "net/config_file_sync.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_length_table.h"
#include "platform/files.h"
#include "platform/secret_store.h"
#include "settings/configuration_files.h"
#include "settings/option_values.h"
#include "settings/preference_hooks.h"
#include "settings/preferences.h"
#include "settings/session_facts.h"
#include "testkit/fake_clock.h"
#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"
#include "testkit/zlib_streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// In milliseconds, like the fake clock. A pass is due when more than this has gone by, not at
// exactly this much.
constexpr uint32_t FiveMinutes = 300000;

struct SentFile {
    int kind;
    std::string bytes;
    bool operator==(const SentFile&) const = default;
};

// Lies outside the fixture so that the plain function below can fill it; SetUp empties it for each
// test.
std::vector<std::string> AppliedKeys;

void RecordAppliedKey(PreferenceKey kind, const char*, bool) {
    AppliedKeys.push_back(PreferenceKeyText(kind));
}

// A client whose per-character files live in a folder of its own, in the world on a connection that
// queues without sending, with the server keeping its configuration files.
class ConfigFiles : public testing::Test {
  protected:
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
        previousDataFolder_ = platform::PrivateDataFolder();
        std::filesystem::create_directory(folder_.File("data"));
        std::filesystem::permissions(folder_.File("data"), std::filesystem::perms::owner_all);
        platform::SetPrivateDataFolderForTest(folder_.File("data").string());
        // The reset comes before the hooks, names and connection set below, so that they go onto a
        // fresh state and are not wiped by it.
        ResetProcessState();
        ThePreferenceState().firstReadDone = true;
        platform::InstallSecretStore(platform::MakeMemorySecretStore());
        ThePreferenceHooks().applyKey = RecordAppliedKey;
        ConfigurationFiles& files = TheConfigurationFiles();
        files.usesServerFiles = ConfigFileSync::UsesServerFiles;
        // The loaders only leave their name in the stub trace, so a test can see which reload ran
        // and how often.
        files.loadFilterLists = [] { RecordStubCall("LoadFilterLists"); };
        files.loadSkillGroups = [] { RecordStubCall("SkillGroups::Load"); };
        files.loadMacros = [] { RecordStubCall("LoadMacros"); };
        AppliedKeys.clear();
        std::snprintf(TheAccountSession().AccountName, sizeof TheAccountSession().AccountName, "acct");
        std::snprintf(TheAccountSession().ShardName, sizeof TheAccountSession().ShardName, "Shard");
        std::snprintf(TheAccountSession().CharacterName, sizeof TheAccountSession().CharacterName, "Hero");
        // The setter hands back the source it replaces, which TearDown puts back. The lambda looks
        // at the flag at each call, so a test can leave the world halfway through.
        previousInWorld_ = SetInWorldSource([] { return PlayerInWorld(); });
        PlayerInWorld() = true;
        ConfigFileSync::SetUsesServerFiles(true);
        CreateMainConnection();
        // Stream mode: the queued bytes stay plain until a flush, which never comes.
        SetMainConnectionGameMode(true);
    }

    void TearDown() override {
        SetInWorldSource(previousInWorld_);
        ResetProcessState();
        // The process must leave the temporary folder here: folder_ is destroyed with the fixture,
        // after TearDown.
        std::filesystem::current_path(previousFolder_);
        platform::SetPrivateDataFolderForTest(previousDataFolder_);
    }

    void Write(const std::string& name, std::string_view text) {
        std::filesystem::create_directories(folder_.File(name).parent_path());
        testkit::WriteText(folder_.File(name), text);
    }
    std::string Read(const std::string& name) const { return testkit::ReadText(folder_.File(name)); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder_.File(name)); }
    // The filter lists lie in the user's data folder.
    void WriteList(const std::string& name, std::string_view text) { Write("data/" + name, text); }

    // The 0xD0 packets queued since the last call, their files unpacked.
    std::vector<SentFile> TakeSentFiles() {
        std::vector<SentFile> files;
        GameConnection& connection = *TheMainConnection();
        const uint8_t* bytes = connection.SendBuffer();
        // Walks the queue packet by packet. The step is the table's length for the id or, for
        // variable ids, the two bytes after it, high byte first: 01 2C is 300. A wrong step would
        // read data as an id.
        for (size_t at = 0; at < connection.SendCount();) {
            size_t length = TableLengthOf(bytes[at]);
            if (IsVariableLengthId(bytes[at])) {
                length = static_cast<size_t>(bytes[at + 1]) << 8 | bytes[at + 2];
            }
            if (bytes[at] == 0xD0) {
                // Byte 3 is the kind and the zlib stream starts at byte 4. A packet of length 4
                // therefore stands for an empty file, and a stream that does not unpack becomes
                // "?", so that the comparison fails visibly.
                const std::vector<uint8_t> stream(bytes + at + 4, bytes + at + length);
                files.push_back(
                    {bytes[at + 3], stream.empty() ? "" : testkit::ZlibUncompress(stream).value_or("?")});
            }
            at += length;
        }
        // Emptying the queue makes the next call see newer packets only. The game mode is then set
        // again, as in SetUp, to keep later bytes plain.
        connection.Reset();
        SetMainConnectionGameMode(true);
        return files;
    }

    // A pass of the main loop's kind: one poll to notice it is due, one to run it.
    void RunDuePass() {
        clock_.Advance(FiveMinutes + 1);
        ConfigFileSync::Poll(0);
        ConfigFileSync::Poll(0);
    }

    // The game session lies above this floor: the fixture stands in for its answer.
    static bool& PlayerInWorld() {
        // Static, so that the lambda given to SetInWorldSource can reach it without a capture. It
        // outlives a test, hence the assignment in SetUp.
        static bool inWorld = false;
        return inWorld;
    }

    testkit::FakeClock clock_;
    testkit::TempInstall folder_;

  private:
    std::filesystem::path previousFolder_;
    std::string previousDataFolder_;
    InWorldSource previousInWorld_ = nullptr;
};

TEST_F(ConfigFiles, APassSendsOnlyTheFilesThatChangedSinceTheyWereLastSent) {
    Write("Desktop/common/macros.txt", "Say\r\nhello\r\n");
    Write("Desktop/common/qx.cfg", "AlwaysRun=on\r\n");
    // An argument of 1 forces the pass at once, without waiting for the five minutes. The files go
    // out in the order of their kinds.
    ConfigFileSync::Poll(1);
    EXPECT_EQ(TakeSentFiles(), (std::vector<SentFile>{{3, "AlwaysRun=on\r\n"}, {11, "Say\r\nhello\r\n"}}))
        << "a missing ignore.lst counts as checksum 0: nothing to send";
    EXPECT_TRUE(StubCalls().empty()) << "a forced pass reloads nothing";

    ConfigFileSync::Poll(0);
    // Exactly 300000 ms is not enough even with two polls, the number a due pass needs: one to
    // notice and one to run.
    clock_.Advance(FiveMinutes);
    ConfigFileSync::Poll(0);
    ConfigFileSync::Poll(0);
    EXPECT_TRUE(TakeSentFiles().empty()) << "five minutes have not passed yet";
    RunDuePass();
    EXPECT_TRUE(TakeSentFiles().empty()) << "nothing changed";

    // One letter changes and the length stays the same, so the content has to be compared, not the
    // size. Unlike the forced pass, a due one also reloads the changed file.
    Write("Desktop/common/macros.txt", "Say\r\nhellO\r\n");
    RunDuePass();
    EXPECT_EQ(TakeSentFiles(), (std::vector<SentFile>{{11, "Say\r\nhellO\r\n"}}));
    EXPECT_EQ(StubCalls(), std::vector<std::string>{"LoadMacros"});

    WriteList("ignore.lst", "Griefer\r\n");
    RunDuePass();
    EXPECT_EQ(TakeSentFiles(), (std::vector<SentFile>{{0, "Griefer\r\n"}}));

    // The file has changed and the pass is forced, yet the check for being in the world comes
    // first.
    PlayerInWorld() = false;
    WriteList("ignore.lst", "Nobody\r\n");
    ConfigFileSync::Poll(1);
    EXPECT_TRUE(TakeSentFiles().empty()) << "outside the world nothing is polled";
}

TEST_F(ConfigFiles, AFileTooLargeToSendIsNeverSent) {
    std::string noise;
    uint32_t seed = 12345;
    for (int i = 0; i < 6000; ++i) {
        // The arithmetic wraps at 32 bits and the fixed seed gives the same noise in each run. The
        // top byte is used because the low bits of such a generator repeat after short periods and
        // would compress.
        seed = seed * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(seed >> 24));
    }
    Write("Desktop/common/desktop.qxs", noise);
    Write("Desktop/common/skillgrp.mul", "");
    ConfigFileSync::Poll(1);
    EXPECT_TRUE(TakeSentFiles().empty())
        << "6000 random bytes do not compress into 4096; the empty file has checksum 0";
    // SendKind does not ask whether the checksum has changed, so the empty file that the poll
    // passed over is sent here.
    ConfigFileSync::SendKind(7);
    EXPECT_EQ(TakeSentFiles(), (std::vector<SentFile>{{7, ""}})) << "an empty file goes without data";
    ConfigFileSync::SendKind(6);
    ConfigFileSync::SendKind(12);
    EXPECT_TRUE(TakeSentFiles().empty()) << "kinds that are never exchanged";
}

TEST_F(ConfigFiles, ReceivedFilesAreWrittenWhereTheirKindSaysAndReloaded) {
    struct Case {
        int kind;
        const char* path;
        const char* loader;
    };
    const Case cases[] = {
        {0, "data/ignore.lst", "LoadFilterLists"},
        {1, "data/qxbscene.lst", "LoadFilterLists"},
        {7, "Desktop/common/skillgrp.mul", "SkillGroups::Load"},
        {9, "Desktop/common/desktop.qxs", nullptr},
        {11, "Desktop/common/macros.txt", "LoadMacros"},
    };
    for (const Case& row : cases) {
        StubCalls().clear();
        const std::string text = "contents of kind " + std::to_string(row.kind);
        ASSERT_TRUE(ConfigFileSync::Receive(row.kind, testkit::ZlibCompress(text))) << row.kind;
        EXPECT_EQ(Read(row.path), text) << row.kind;
        EXPECT_EQ(StubCalls(), row.loader ? std::vector<std::string>{row.loader} : std::vector<std::string>{})
            << row.kind;
    }
    EXPECT_FALSE(Exists("ignore.lst")) << "the filter lists go where the speech filters read them";
    EXPECT_FALSE(Exists("qxbscene.lst"));
    ConfigFileSync::Poll(1);
    EXPECT_TRUE(TakeSentFiles().empty()) << "a file from the server is not sent back unchanged";

    ConfigFileSync::SetUploadPending(true);
    // Kind 11 was received in the loop above, so without this step the next copy would wait in
    // memory and the file would still hold the old text.
    clock_.Advance(ConfigFileSync::MinimumCopyGapMs);
    ASSERT_TRUE(ConfigFileSync::Receive(11, {}));
    EXPECT_EQ(Read("Desktop/common/macros.txt"), "") << "no data gives an empty file";
    EXPECT_EQ(TakeSentFiles(), (std::vector<SentFile>{{11, ""}}))
        << "an upload is pending: the kind goes back";
    ConfigFileSync::Poll(1);
    EXPECT_TRUE(TakeSentFiles().empty()) << "an empty file from the server counts as checksum 0 too";
}

// A server that sends a file with every packet gets one copy taken in a while: the newest of the
// others waits in memory until the gap has passed, or until the logout.
TEST_F(ConfigFiles, CopiesThatComeInARowAreTakenOnceInAWhile) {
    const auto receive = [](int kind, const std::string& text) {
        return ConfigFileSync::Receive(kind, testkit::ZlibCompress(text));
    };
    const auto loads = [] { return StubCalls().size(); };
    ASSERT_TRUE(receive(11, "copy 1"));
    EXPECT_EQ(Read("Desktop/common/macros.txt"), "copy 1");
    EXPECT_EQ(loads(), 1u);
    // The clock stands still, so these 499 copies are accepted but not written; each takes the
    // place of the one waiting before it.
    for (int copy = 2; copy <= 500; ++copy) {
        ASSERT_TRUE(receive(11, "copy " + std::to_string(copy)));
    }
    ASSERT_TRUE(receive(7, "groups 1")) << "another kind has a gap of its own";
    EXPECT_EQ(Read("Desktop/common/skillgrp.mul"), "groups 1");
    EXPECT_EQ(Read("Desktop/common/macros.txt"), "copy 1");
    EXPECT_EQ(loads(), 2u);

    // Here the boundary counts as passed: one millisecond short still waits, and exactly the gap
    // is enough.
    clock_.Advance(ConfigFileSync::MinimumCopyGapMs - 1);
    ConfigFileSync::Poll(0);
    EXPECT_EQ(Read("Desktop/common/macros.txt"), "copy 1") << "the gap has not passed";
    clock_.Advance(1);
    ConfigFileSync::Poll(0);
    EXPECT_EQ(Read("Desktop/common/macros.txt"), "copy 500") << "the newest copy, once";
    EXPECT_EQ(loads(), 3u);
    ConfigFileSync::Poll(0);
    EXPECT_EQ(loads(), 3u);

    // The copy that waits at the logout is taken before the files go to the server.
    ASSERT_TRUE(receive(11, "last copy"));
    EXPECT_EQ(Read("Desktop/common/macros.txt"), "copy 500");
    TakeSentFiles();
    // The gap for kind 11 began again when copy 500 was taken, and no time has passed since. The
    // forced pass takes the waiting copy all the same, then looks for changed files.
    ConfigFileSync::Poll(1);
    EXPECT_EQ(Read("Desktop/common/macros.txt"), "last copy");
    // Other kinds may be in the queue, so the check bars kind 11 alone and does not ask for an
    // empty list.
    for (const SentFile& sent : TakeSentFiles()) {
        EXPECT_NE(sent.kind, 11) << "the server's own copy does not go back to it";
    }
}

TEST_F(ConfigFiles, RefusedFilesLeaveTheOldFileAndItsChecksum) {
    Write("Desktop/common/macros.txt", "old macros");
    ConfigFileSync::Poll(1);
    TakeSentFiles();

    std::vector<uint8_t> corrupt = testkit::ZlibCompress("new macros, long enough to be damaged");
    // One flipped bit in the middle leaves the zlib header intact, so the damage shows up only
    // while unpacking or at the final checksum.
    corrupt[corrupt.size() / 2] ^= 0x40;
    std::vector<uint8_t> cut = testkit::ZlibCompress("new macros, cut short");
    // A zlib stream ends with a four-byte checksum. Dropping just that leaves all the compressed
    // data in place, and the file must still be refused.
    cut.resize(cut.size() - 4);
    struct Case {
        int kind;
        std::vector<uint8_t> data;
        const char* why;
    };
    // The first two rows are small when compressed, so the limit has to apply to the unpacked
    // size. The last three hold good streams and fail on the kind alone.
    const Case cases[] = {
        {11, testkit::ZlibCompress(std::string(16 * 1024 * 1024, ' ')),
         "sixteen megabytes in a few kilobytes"},
        {11, testkit::ZlibCompress(std::string(ConfigFileSync::KindLimit(11) + 1, 'x')),
         "one byte past the limit"},
        {11, corrupt, "a damaged stream"},
        {11, cut, "a stream cut short"},
        {10, testkit::ZlibCompress("twin"), "an even kind is never exchanged"},
        {12, testkit::ZlibCompress("beyond"), "a kind outside the table"},
        {-1, testkit::ZlibCompress("before"), "a kind outside the table"},
    };
    for (const Case& row : cases) {
        EXPECT_FALSE(ConfigFileSync::Receive(row.kind, row.data)) << row.why;
        EXPECT_EQ(Read("Desktop/common/macros.txt"), "old macros") << row.why;
    }
    EXPECT_TRUE(StubCalls().empty()) << "nothing was reloaded";
    ConfigFileSync::Poll(1);
    EXPECT_TRUE(TakeSentFiles().empty()) << "the old checksum stands";

    const std::string atTheLimit(ConfigFileSync::KindLimit(11), 'x');
    // The limit itself is allowed. The clock has not moved since the refused copies, so a refusal
    // does not start the gap; otherwise this one would wait.
    EXPECT_TRUE(ConfigFileSync::Receive(11, testkit::ZlibCompress(atTheLimit)));
    EXPECT_EQ(Read("Desktop/common/macros.txt"), atTheLimit);
}

TEST_F(ConfigFiles, TheServerCannotSetKeysThatChangeModesPathsAddressesLogsOrPasswords) {
    const std::string fromServer = "AlwaysRun=on\r\n"
                                   "EditServer=10.0.0.1,2593\r\n"
                                   "LoginServerFile=/tmp/elsewhere.cfg\r\n"
                                   "FileManagerAddSearchPath=/\r\n"
                                   "JournalSaveFile=/home/someone/.bashrc\r\n"
                                   "LoginServer=10.0.0.2,2593\r\n"
                                   "Password=guess\r\n"
                                   "AcctPassword=guess\r\n"
                                   "FilterPassword=guess\r\n"
                                   "TranslationServerIPAddress=10.0.0.3\r\n"
                                   "SoundVol=40\r\n"
                                   "SomeKeyOfANewerClient=1\r\n";
    // Of the twelve lines, nine are dropped before the file is written. A key the client does not
    // know is kept as it came, so refusal goes by named keys and not by whether a key is known.
    ASSERT_TRUE(ConfigFileSync::Receive(3, testkit::ZlibCompress(fromServer)));
    EXPECT_EQ(Read("Desktop/common/qx.cfg"), "AlwaysRun=on\r\nSoundVol=40\r\nSomeKeyOfANewerClient=1\r\n");
    // The two options are read by their rows; no other key reached the program.
    EXPECT_TRUE(TheOptionValues().alwaysRun);
    EXPECT_EQ(TheOptionValues().soundVol, 40);
    EXPECT_TRUE(AppliedKeys.empty());
    EXPECT_FALSE(Exists("Desktop/acct")) << "nothing outside the server's folder";
}

TEST_F(ConfigFiles, MissingFoldersAreCreated) {
    EXPECT_FALSE(Exists("Desktop"));
    // Neither Desktop nor the common folder below it exists yet, so both levels have to be made
    // before the file is written.
    ASSERT_TRUE(ConfigFileSync::Receive(5, testkit::ZlibCompress("hues")));
    EXPECT_EQ(Read("Desktop/common/chardata.mul"), "hues");
}

TEST_F(ConfigFiles, TheLogoutWaitsOnlyWhereTheServerKeepsFilesAndTheConnectionIsOpen) {
    EXPECT_FALSE(ConfigFileSync::StartLogout(true, {})) << "the main connection is not open";
    EXPECT_FALSE(ConfigFileSync::IsLogoutPending());

    ConfigFileSync::SetUploadPending(true);
    // With no logout pending, confirming gives the default answer, and it also clears the upload
    // flag set just above.
    const ConfigFileSync::WaitingLogout waiting = ConfigFileSync::ConfirmLogout();
    EXPECT_FALSE(waiting.quitting) << "an answer nobody waited for logs out to the main menu";
    EXPECT_EQ(waiting.quittingWindow, nullptr);
    EXPECT_FALSE(ConfigFileSync::IsUploadPending());

    // Ending the logout turns the server's file keeping off. The hook installed in SetUp calls the
    // same function, so both answers change together.
    ConfigFileSync::EndLogout();
    EXPECT_FALSE(ConfigFileSync::UsesServerFiles());
    EXPECT_FALSE(CallHook(&ConfigurationFiles::usesServerFiles)) << "the settings floor sees the switch";
}

} // namespace
