/*
 * Runs the system survey against a scripted machine, a temporary install folder and a settings
 * store, and checks each value it collects. The survey marks its progress in the store: a stage is
 * written before each probe and reset at the end, so a stage left behind stops the next run. The
 * results then go two ways, as the text of metrics.txt and as a packet of fixed layout sent at
 * most once an hour. Tests change the scripted facts first and run the survey afterwards, since it
 * reads them while it runs.
 */
#include "shell/hardware_summary.h"

#include "net/packet_fields.h"
#include "platform/fixed_system_info.h"
#include "platform/settings_store.h"
#include "resources/language.h"
#include "settings/harvest_settings.h"
#include "settings/options.h"
#include "settings/settings_paths.h"
#include "shell/metrics_report.h"
#include "shell/system_info_packet.h"
#include "testkit/file_bytes.h"
#include "testkit/hostile_files.h"
#include "testkit/install_fixture.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr uint64_t Megabyte = 1024 * 1024;
constexpr uint32_t Now = 1'700'000'000;

// The identification leaves of a processor whose vendor text is the given twelve characters.
platform::CpuIdRegisters VendorLeaf(const char (&text)[13], uint32_t highestLeaf) {
    // Packs four characters with the first in the lowest byte, as the processor returns them:
    // "Genu" becomes 0x756E6547. The cast through unsigned char keeps a character above 0x7F from
    // spreading its sign into the upper bytes.
    const auto word = [&](int at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(text[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(text[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(text[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(text[at + 3])) << 24;
    };
    // The processor gives the vendor text in the order EBX, EDX, ECX, while the registers are
    // listed here as EAX, EBX, ECX, EDX. That is why the last four characters, at 8, come before
    // the middle four, at 4.
    return {highestLeaf, word(0), word(8), word(4)};
}

// Gives each test a scripted machine: the tests set facts through system and display, then call
// Survey or the function under test. The working folder is process-wide, so it is saved in SetUp
// and put back in TearDown.
class HardwareSummary : public InstallFixture {
  protected:
    // The base SetUp runs first because the install folder, the display and the settings store are
    // used right after it. The facts chosen here are the defaults that the tests rely on, such as
    // 300 minutes of bias for 5 hours and a 16-bit screen of 1024x768.
    void SetUp() override {
        InstallFixture::SetUp();
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(Install());
        auto facts = std::make_unique<platform::FixedSystemInfo>();
        // Ownership goes to InstallSystemInfo in the next line, so the raw pointer has to be taken
        // before the move. It is only borrowed and must not be used once a test installs another
        // object.
        system = facts.get();
        platform::InstallSystemInfo(std::move(facts));
        system->secondsSince1970 = Now;
        system->timeZoneBiasMinutes = 300;
        display->screenSize = {1024, 768};
        display->desktopBitsPerPixel = 16;
        ResetLanguages();
        // The installer's key, which the survey's own values live under.
        store().Write("SOFTWARE\\Halvenstead\\Tolvar Online\\1.0", "ExePath", "client");
    }

    // Undoes SetUp in reverse: the process leaves the install folder and drops the scripted
    // machine before the base fixture cleans up.
    void TearDown() override {
        std::filesystem::current_path(previousFolder_);
        platform::InstallSystemInfo(platform::MakePosixSystemInfo());
        InstallFixture::TearDown();
    }

    static platform::SettingsStore& store() { return platform::TheSettingsStore(); }

    // A store starts from its file, which it reads once; a fresh one on no file knows no key.
    static void ForgetTheInstallersKey() {
        // The path is copied first because the store that reports it is about to be replaced. The
        // file must be gone before the new store is installed, or that store would read the
        // installer's key back in.
        const std::string path = store().FilePath();
        std::filesystem::remove(path);
        platform::InstallSettingsStore(path);
    }

    SystemSurvey Survey() {
        SystemSurvey survey;
        RunSystemSurvey(survey);
        return survey;
    }

    platform::FixedSystemInfo* system = nullptr;

  private:
    std::filesystem::path previousFolder_;
};

TEST_F(HardwareSummary, AStageLeftBehindStopsTheSurveyAndBecomesTheInstanceId) {
    // Stage 25 counts as a probe that did not finish. The survey then reports 25 as the instance
    // id, keeps the time zone it was given and clears the 77 in memoryMb without reading the 512
    // MB offered.
    WriteHarvestValue(HarvestStageValue, 25);
    system->physicalMemoryBytes = 512 * Megabyte;
    SystemSurvey survey;
    survey.timeZoneBiasHours = 5;
    survey.memoryMb = 77;
    RunSystemSurvey(survey);

    SystemSurvey expected;
    expected.instanceId = 25;
    expected.timeZoneBiasHours = 5;
    EXPECT_TRUE(survey == expected) << "every other field is cleared";
    EXPECT_EQ(ReadHarvestValue(HarvestStageValue), 25u) << "the stage stays for the next start";
    EXPECT_FALSE(ReadHarvestValue(UniqueInstanceIdValue)) << "no probe ran";
}

TEST_F(HardwareSummary, StagesBelowTheFirstProbeDoNotStopTheSurvey) {
    // Neither 0 nor 20 is the stage of a probe, so both runs go through. The second run finds the
    // id stored by the first, which equals Now as well.
    for (const uint32_t leftBehind : {0u, 20u}) {
        WriteHarvestValue(HarvestStageValue, leftBehind);
        system->physicalMemoryBytes = 256 * Megabyte;
        const SystemSurvey survey = Survey();
        EXPECT_EQ(survey.instanceId, Now) << leftBehind;
        EXPECT_EQ(survey.memoryMb, 256u) << leftBehind;
        EXPECT_EQ(ReadHarvestValue(HarvestStageValue), 0u) << "a finished survey resets the stage";
    }
}

// A probe that brings the program down leaves its stage; the stage a crash leaves is the last one
// entered, so every probe's stage must be stored before it runs.
TEST_F(HardwareSummary, EachProbeStoresItsStageBeforeItRuns) {
    // Each overridden query notes the stored stage before it answers, using the comma operator to
    // do both in one return. The queries are const, so the list has to be mutable.
    struct StageSpy : platform::FixedSystemInfo {
        mutable std::vector<std::optional<uint32_t>> seen;
        void Record() const { seen.push_back(ReadHarvestValue(HarvestStageValue)); }
        platform::OsVersion GetOsVersion() const override { return Record(), osVersion; }
        uint64_t PhysicalMemoryBytes() const override { return Record(), physicalMemoryBytes; }
        bool HasDvdDrive() const override { return Record(), false; }
        uint32_t ProcessorCount() const override { return Record(), 1; }
        std::optional<platform::DisplayAdapterFacts> DisplayAdapter() const override {
            return Record(), std::nullopt;
        }
    };
    auto spy = std::make_unique<StageSpy>();
    StageSpy* watched = spy.get();
    platform::InstallSystemInfo(std::move(spy));
    Survey();
    using S = std::optional<uint32_t>;
    // Comparing the whole list checks more than the stages: it fixes the order of the five
    // queries, and a query made twice would add an entry and fail.
    EXPECT_EQ(watched->seen,
              (std::vector<S>{S(HarvestStages::OsVersion), S(HarvestStages::Memory), S(HarvestStages::Drives),
                              S(HarvestStages::Processor), S(HarvestStages::VideoCard)}));
}

TEST_F(HardwareSummary, TheInstanceIdIsCreatedOnceFromTheTimeAndKept) {
    EXPECT_EQ(Survey().instanceId, Now);
    EXPECT_EQ(ReadHarvestValue(UniqueInstanceIdValue), Now);
    // The clock moves on by 500 seconds, but the second survey takes the id from the store. A new
    // id would make the same installation look like another one.
    system->secondsSince1970 = Now + 500;
    EXPECT_EQ(Survey().instanceId, Now);
}

TEST_F(HardwareSummary, NothingIsStoredWhenTheSettingsKeyDoesNotExist) {
    ForgetTheInstallersKey();
    const SystemSurvey survey = Survey();
    // Without the key the id still comes from the clock, but it has nowhere to be kept.
    EXPECT_EQ(survey.instanceId, Now) << "the survey still runs";
    EXPECT_FALSE(std::filesystem::exists(store().FilePath()));
}

// The rounding works on bytes, before the division: 4 MB and one byte gives 8, whereas cutting to
// whole megabytes first would give 4. The last case, 2 to the 40th bytes, needs the 64-bit count
// and gives 1048576 MB.
TEST_F(HardwareSummary, PhysicalMemoryRoundsUpToFourMegabytes) {
    const struct {
        uint64_t bytes;
        uint32_t megabytes;
    } cases[] = {
        {0, 0},
        {100 * Megabyte, 100},
        {130 * Megabyte, 132},
        {4 * Megabyte + 1, 8},
        {uint64_t{1} << 40, 1u << 20},
    };
    for (const auto& c : cases) {
        system->physicalMemoryBytes = c.bytes;
        EXPECT_EQ(Survey().memoryMb, c.megabytes) << c.bytes;
    }
}

// The screen adds width x height x depth / 8 bytes to the adapter's memory. At 1024x768 that is
// 1.5 MB for 16 bits and 3 MB for 32, so 8 + 1.5 = 9.5 rounds up to 10 in steps of 2, and 16 + 3 =
// 19 rounds up to 24 in steps of 8.
TEST_F(HardwareSummary, VideoMemoryCountsTheScreenAndRoundsByItsSize) {
    const struct {
        uint64_t adapterBytes;
        platform::Size screen;
        int depth;
        uint32_t megabytes;
        const char* edge;
    } cases[] = {
        {8 * Megabyte, {1024, 768}, 16, 10, "8 MB plus 1.5 MB rounds to 2 MB steps"},
        {0, {640, 480}, 16, 2, "the screen alone"},
        {14 * Megabyte, {1024, 768}, 16, 16, "just below 16 MB still rounds to 2 MB"},
        {16 * Megabyte, {1024, 768}, 32, 24, "16 MB and more round to 8 MB steps"},
        {256 * Megabyte, {0, 0}, 0, 256, "an exact step stays"},
    };
    for (const auto& c : cases) {
        system->displayAdapter = platform::DisplayAdapterFacts{"amdgpu", 0x1002, 0x73BF, c.adapterBytes};
        display->screenSize = c.screen;
        display->desktopBitsPerPixel = c.depth;
        EXPECT_EQ(Survey().videoMemoryMb, c.megabytes) << c.edge;
    }
}

TEST_F(HardwareSummary, TheVideoCardIsUnknownWithoutAnAdapter) {
    const SystemSurvey survey = Survey();
    EXPECT_EQ(std::u16string(survey.videoCard.data()), u"Unknown");
    EXPECT_EQ(survey.videoVendorId, 0u);
    EXPECT_EQ(survey.videoDeviceId, 0u);

    // The field holds 64 characters, so a name of 100 is cut to 63 to leave room for the
    // terminator.
    system->displayAdapter = platform::DisplayAdapterFacts{std::string(100, 'x'), 0x8086, 0x3E92, 0};
    const SystemSurvey named = Survey();
    EXPECT_EQ(std::u16string(named.videoCard.data()), std::u16string(63, u'x')) << "cut to 63 characters";
    EXPECT_EQ(named.videoVendorId, 0x8086u);
    EXPECT_EQ(named.videoDeviceId, 0x3E92u);
}

// The second part of the text is the major version and the third the minor one: "4.08.01.0810"
// gives 8 and 1. A missing third part counts as 0, and text that does not parse gives 0 for both.
TEST_F(HardwareSummary, DirectXVersionComesFromTheStoredVersionText) {
    const struct {
        const char* text;
        uint16_t major, minor;
    } cases[] = {
        {"4.09.00.0904", 9, 0},  {"4.08.01.0810", 8, 1}, {"4.07", 7, 0},
        {"not a version", 0, 0}, {nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        if (c.text != nullptr) {
            store().Write("SOFTWARE\\Microsoft\\DirectX", "Version", c.text);
        } else {
            // The value written by the case before would still be there, so the missing case has
            // to remove it.
            store().Remove("SOFTWARE\\Microsoft\\DirectX", "Version");
        }
        const SystemSurvey survey = Survey();
        EXPECT_EQ(survey.directXMajor, c.major) << (c.text ? c.text : "missing");
        EXPECT_EQ(survey.directXMinor, c.minor) << (c.text ? c.text : "missing");
    }
}

// Family and model are cut out of the first register of leaf 1. 0x000906EA has family 6 and model
// E with extended model 9, giving 0x9E. 0x00A20F10 has family 15 and extended family 10, giving 10
// x 16 + 15 = 0xAF. A processor that offers no leaf 1 reports family 0, while one without any
// identification counts as family 5.
TEST_F(HardwareSummary, ProcessorVendorFamilyAndModel) {
    const struct {
        const char* edge;
        std::optional<platform::CpuIdRegisters> leaf0;
        std::optional<uint32_t> leaf1Eax;
        uint8_t vendor;
        uint32_t family, model;
        bool mayMeasure;
    } cases[] = {
        {"Intel", VendorLeaf("GenuineIntel", 0x16), 0x000906EA, IntelCpuVendor, 6, 0x9E, true},
        {"extended family counts sixteen", VendorLeaf("AuthenticAMD", 0x10), 0x00A20F10, AmdCpuVendor, 0xAF,
         0x21, true},
        {"the second AMD text", VendorLeaf("AMD ISBETTER", 1), 0x00000480, AmdCpuVendor, 4, 8, false},
        {"UMC ends in a blank", VendorLeaf("UMC UMC UMC ", 1), 0x00000420, UmcCpuVendor, 4, 2, false},
        {"Transmeta, last of the table", VendorLeaf("GenuineTMx86", 1), 0x00000543, TransmetaCpuVendor, 5, 4,
         true},
        {"an unlisted vendor", VendorLeaf("SomeoneElse!", 1), 0x00000630, OtherCpuVendor, 6, 3, true},
        {"no leaf 1 offered", VendorLeaf("GenuineIntel", 0), std::nullopt, IntelCpuVendor, 0, 0, false},
        {"no identification at all", std::nullopt, std::nullopt, OtherCpuVendor, 5, 0, true},
    };
    // A reported clock of 0 means the system knows none, so the speed can only come from
    // measuring. That is allowed from family 5 on; below it the speed stays 0.
    system->reportedMhz = 0;
    system->measuredMhz = 2400;
    system->processorCount = 8;
    for (const auto& c : cases) {
        // The leaves of the previous case must go, or a case without leaf 1 would be answered with
        // the old one.
        system->cpuIdLeaves.clear();
        if (c.leaf0) {
            system->cpuIdLeaves[0] = *c.leaf0;
        }
        if (c.leaf1Eax) {
            system->cpuIdLeaves[1] = {*c.leaf1Eax, 0, 0, 0};
        }
        const SystemSurvey survey = Survey();
        EXPECT_EQ(survey.cpuVendor, c.vendor) << c.edge;
        EXPECT_EQ(survey.cpuFamily, c.family) << c.edge;
        EXPECT_EQ(survey.cpuModel, c.model) << c.edge;
        EXPECT_EQ(system->lastMhzQueryMayMeasure, c.mayMeasure) << c.edge << ": measuring from family 5";
        EXPECT_EQ(survey.cpuMhz, c.mayMeasure ? 2400u : 0u) << c.edge;
        EXPECT_EQ(survey.cpuCount, 8) << c.edge;
    }
}

TEST_F(HardwareSummary, AReportedClockIsTakenAndTheCountIsCappedAtOneByte) {
    system->reportedMhz = 3600;
    system->processorCount = 512;
    const SystemSurvey survey = Survey();
    EXPECT_EQ(survey.cpuMhz, 3600u);
    // The count is capped, not cut to its low byte, which for 512 would be 0.
    EXPECT_EQ(survey.cpuCount, 255);
}

// Tags are matched from the start of a line and may have text after them, so "Win32_RVK2Dextra"
// counts but a leading blank does not. Where one tag begins another the longer must win:
// "Win32_PZV3D_FanEvent" is 6, though it also starts with "Win32_PZV3D_Fan", which is 7. Lines
// without a tag are skipped, and the first tagged line decides even if others follow.
TEST_F(HardwareSummary, EditionComesFromTheFirstTaggedLineOfVerinfo) {
    const struct {
        const char* verinfo;
        uint8_t edition;
    } cases[] = {
        {nullptr, 0},
        {"", 0},
        {"Win32_RVK3D\r\n", 9},
        {"Win32_RVK2Dextra\n", 8},
        {"Win32_PZV3D_FanEvent 1\n", 6},
        {"Win32_PZV3D_Fan\n", 7},
        {"Win32_PZV2D_FanEvent\n", 4},
        {"Win32_PZV2D\n", 5},
        {"Win32_QXGT\n", 3},
        {"Win32_QX_Gold\n", 2},
        {"Win32_client_555\n", 1},
        {"Win32_client_55\n", 0},
        {"header\n\nWin32_QXGT\nWin32_RVK3D\n", 3},
        {"header\nWin32_QXGT", 3},
        {" Win32_QXGT\n", 0},
    };
    for (const auto& c : cases) {
        // The data files are shut down before "verinfo" is replaced, so that each case reads its
        // own file and not one held open from the case before.
        DataFile::Shutdown();
        std::filesystem::remove(Install() / "verinfo");
        if (c.verinfo != nullptr) {
            testkit::WriteText(Install() / "verinfo", c.verinfo);
        }
        EXPECT_EQ(ReadEditionTag(), c.edition) << (c.verinfo ? c.verinfo : "no file");
    }
}

// A "verinfo" that cannot be read gives no edition at once; reading it never spins.
TEST_F(HardwareSummary, AnUnreadableVerinfoGivesNoEdition) {
    for (const testkit::HostileFile kind : testkit::AllHostileFiles) {
        DataFile::Shutdown();
        // Planting the file is asserted because a missing file gives edition 0 as well, and the
        // check below would then pass without testing anything.
        ASSERT_TRUE(testkit::PlantHostileFile(Install() / "verinfo", kind));
        EXPECT_EQ(ReadEditionTag(), 0) << testkit::HostileFileName(kind);
    }
}

TEST_F(HardwareSummary, InstallationFlagsAndInstalledClients) {
    SystemSurvey survey = Survey();
    EXPECT_EQ(survey.runningClient, 2);
    EXPECT_EQ(survey.installedClients, InstalledClientBits::BaseGame) << "the installer's key lies below it";
    // The install folder is still bare here: no map0.mul makes the install partial, and the absent
    // launcher, patcher and patch library each count as a mismatch.
    EXPECT_EQ(survey.installFlags, InstallFlagBits::PartialInstall | InstallFlagBits::LauncherMismatch |
                                       InstallFlagBits::PatcherMismatch |
                                       InstallFlagBits::PatchLibraryMismatch);

    testkit::WriteText(Install() / "map0.mul", "map");
    testkit::WriteText(Install() / "qx.exe", "launcher");
    testkit::WriteText(Install() / "qxpatch.exe", "");
    store().Write("SOFTWARE\\Halvenstead\\Tolvar Online Glass Tide", "InstallDir", "x");
    system->dvdDrive = true;
    DataFile::Shutdown();
    survey = Survey();
    EXPECT_EQ(survey.installedClients, InstalledClientBits::BaseGame | InstalledClientBits::GlassTide);
    // The map and a launcher with content clear their two flags. The patch library was not
    // written, so its flag stays, and the drive adds a new one.
    EXPECT_EQ(survey.installFlags, InstallFlagBits::PatcherMismatch | InstallFlagBits::PatchLibraryMismatch |
                                       InstallFlagBits::DvdDrive)
        << "an empty patcher counts as the wrong one";
}

TEST_F(HardwareSummary, LanguageIsTheUserCodeInLowerCase) {
    // The survey is a temporary, which lives until the end of this statement; the text is copied
    // into a string before it goes.
    EXPECT_EQ(std::u16string(Survey().language.data()), u"enu");
}

// The division cuts towards zero: -330 minutes gives -5 hours, where rounding down would give -6,
// and 59 gives 0. An unknown bias counts as 0.
TEST_F(HardwareSummary, TimeZoneBiasIsWholeHoursTruncated) {
    const struct {
        std::optional<int32_t> minutes;
        int hours;
    } cases[] = {{300, 5}, {-330, -5}, {59, 0}, {-60, -1}, {std::nullopt, 0}};
    for (const auto& c : cases) {
        system->timeZoneBiasMinutes = c.minutes;
        InitSystemSurvey();
        EXPECT_EQ(GetTimeZoneBiasHours(), c.hours) << c.minutes.value_or(9999);
        EXPECT_EQ(TheSystemSurvey().timeZoneBiasHours, c.hours) << "kept out of the clearing";
    }
}

TEST_F(HardwareSummary, WithCollectMetricsOffOnlyTheTimeZoneIsTaken) {
    SetBoolOption(u"CollectMetrics", false);
    system->physicalMemoryBytes = 64 * Megabyte;
    // The time zone is taken before the option is looked at, so it is there even though no probe
    // runs, no stage is stored and no file is written.
    InitSystemSurvey();
    EXPECT_EQ(GetTimeZoneBiasHours(), 5);
    EXPECT_EQ(TheSystemSurvey().memoryMb, 0u);
    EXPECT_FALSE(FindSettingsFile("metrics.txt"));
    EXPECT_FALSE(ReadHarvestValue(HarvestStageValue));

    SendSystemInfoIfDue();
    EXPECT_FALSE(ReadHarvestValue(LastHarvestTimeValue)) << "never sent";
}

TEST_F(HardwareSummary, WithCollectMetricsOnTheSurveyRunsAndTheFileIsWritten) {
    system->physicalMemoryBytes = 64 * Megabyte;
    InitSystemSurvey();
    EXPECT_EQ(TheSystemSurvey().memoryMb, 64u);
    EXPECT_EQ(GetTimeZoneBiasHours(), 5);
    const std::optional<std::string> path = FindSettingsFile("metrics.txt");
    ASSERT_TRUE(path);
    const auto bytes = testkit::ReadBytes(*path);
    const std::string text(bytes.begin(), bytes.end());
    // The file has CR LF line ends, while FormatMetricsReport itself gives plain LF.
    EXPECT_TRUE(text.starts_with("Instance Id: 1700000000\r\n\r\nOS Version: ")) << text;
    EXPECT_NE(text.find("Physical Memory: 64MB\r\n"), std::string::npos) << text;
    // The test holds when at least one of the given flags is set: no drive is present, yet the
    // pair matches through the partial install.
    EXPECT_TRUE(TestInstallFlags(InstallFlagBits::PartialInstall | InstallFlagBits::DvdDrive))
        << "no map0.mul";
    EXPECT_FALSE(TestInstallFlags(InstallFlagBits::DvdDrive));
}

// Nearly every field gets its own value, so that a swapped or shifted one shows in the report or
// the packet. The instance id 0x01020304 has four different bytes to reveal their order. The texts
// are copied without a terminator, which the zeroed rest of the field supplies.
SystemSurvey SampleSurvey() {
    SystemSurvey s;
    s.instanceId = 0x01020304;
    s.osMajor = 6;
    s.osMinor = 1;
    s.osBuild = 7601;
    s.cpuVendor = IntelCpuVendor;
    s.cpuFamily = 6;
    s.cpuModel = 158;
    s.cpuMhz = 3600;
    s.cpuCount = 8;
    s.memoryMb = 16384;
    s.screenWidth = 1920;
    s.screenHeight = 1080;
    s.colourDepth = 32;
    s.directXMajor = 9;
    s.directXMinor = 3;
    std::copy_n(u"Cärd", 4, s.videoCard.begin());
    s.videoVendorId = 0x10DE;
    s.videoDeviceId = 0x1B80;
    s.videoMemoryMb = 8192;
    s.edition = 3;
    s.runningClient = 2;
    s.installedClients = 6;
    s.installFlags = InstallFlagBits::PartialInstall | InstallFlagBits::DvdDrive;
    std::copy_n(u"deu", 3, s.language.begin());
    s.timeZoneBiasHours = -1;
    return s;
}

TEST(MetricsReport, LinesInTheirOrder) {
    // The whole text is compared, so blank lines and order count too. Ids are written in decimal,
    // 0x10DE as 4318, and the card text turns from UTF-16 into UTF-8. The time zone of the sample
    // has no line.
    EXPECT_EQ(FormatMetricsReport(SampleSurvey()), "Instance Id: 16909060\n\n"
                                                   "OS Version: 6.1.7601\n\n"
                                                   "CPU Manufacturer: 2\n"
                                                   "CPU Family: 6\n"
                                                   "CPU Model: 158\n"
                                                   "CPU Clock Speed: 3600MHz\n"
                                                   "CPU Quantity: 8\n\n"
                                                   "Physical Memory: 16384MB\n\n"
                                                   "Desktop Resolution and Color Depth: 1920x1080x32\n"
                                                   "DirectX Version: 9.3\n"
                                                   "Video Card Description: C\xC3\xA4rd\n"
                                                   "Video Card Vendor Id: 4318\n"
                                                   "Video Card Device Id: 7040\n"
                                                   "Video Card Memory: 8192MB\n\n"
                                                   "Distribution: 3\n"
                                                   "Client Running: 2\n"
                                                   "Clients Installed: 6\n"
                                                   "Partial Install: yes\n\n"
                                                   "Language Preference: deu\n\n"
                                                   "DVD-ROM drive: yes\n");

    SystemSurvey bare;
    // With all 64 characters in use, the formatter has to stop at the end of the field instead of
    // looking for a zero.
    bare.videoCard.fill(u'x'); // no terminator inside the field
    const std::string text = FormatMetricsReport(bare);
    EXPECT_NE(text.find("Partial Install: no\n\n"), std::string::npos);
    EXPECT_NE(text.find("Video Card Description: " + std::string(64, 'x') + "\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("Language Preference: \n\nDVD-ROM drive: no\n"));
}

TEST(SystemInfoPacket, FieldsAtTheirOffsets) {
    // The packet is filled from the shared survey, so the sample is put there first and cleared
    // again before the checks, leaving nothing for later tests.
    TheSystemSurvey() = SampleSurvey();
    std::array<uint8_t, MaxPacketLength> packet{};
    // The filler differs from the zeros the packet writes, so it shows both a write past byte 268
    // and a reserved byte that was left out.
    packet.fill(0xEE);
    PacketWriter writer(packet);
    FillSystemInfoPacket(writer);
    TheSystemSurvey() = SystemSurvey{};
    EXPECT_EQ(writer.Position(), 268u);
    EXPECT_EQ(writer.Finish().size(), 268u);
    EXPECT_EQ(packet[268], 0xEE) << "nothing past the packet";

    // Numbers go out with the high byte first, but the texts with the low byte first. The card
    // text takes 64 x 2 = 128 bytes, from 52 to 180, and the language 8, from 196 to 204; a change
    // in one width moves all that follows.
    const struct {
        size_t offset;
        std::vector<uint8_t> bytes;
        const char* field;
    } fields[] = {
        {0, {0xD9, 2}, "id and version"},
        {2, {1, 2, 3, 4}, "instance id, big-endian"},
        {6, {0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 0x1D, 0xB1}, "OS version"},
        {18, {2, 0, 0, 0, 6, 0, 0, 0, 158, 0, 0, 0x0E, 0x10, 8}, "processor"},
        {32, {0, 0, 0x40, 0}, "memory"},
        {36, {0, 0, 7, 0x80, 0, 0, 4, 0x38, 0, 0, 0, 32}, "screen"},
        {48, {0, 9, 0, 3}, "DirectX"},
        {52, {'C', 0, 0xE4, 0, 'r', 0, 'd', 0, 0, 0}, "video card text, little-endian"},
        {180, {0, 0, 0x10, 0xDE, 0, 0, 0x1B, 0x80, 0, 0, 0x20, 0}, "video ids and memory"},
        {192, {3, 2, 6, 0x11}, "edition, clients, flags"},
        {196, {'d', 0, 'e', 0, 'u', 0, 0, 0}, "language"},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(std::vector<uint8_t>(packet.begin() + static_cast<ptrdiff_t>(f.offset),
                                       packet.begin() + static_cast<ptrdiff_t>(f.offset + f.bytes.size())),
                  f.bytes)
            << f.field;
    }
    // Four letters and the terminator end at 52 + 10 = 62, and the rest of the field must be zero.
    EXPECT_EQ(std::count(packet.begin() + 62, packet.begin() + 180, 0), 180 - 62) << "rest of the card text";
    EXPECT_EQ(std::count(packet.begin() + 204, packet.begin() + 268, 0), 64) << "reserved bytes";
}

// A send is recognised by the stored time changing to Now. For a time ahead of the clock, the
// unsigned Now - lastSent would wrap to a huge age and send. Adding an hour to the last case would
// wrap to 3499, which looks long past, so that overflow must count as not due.
TEST_F(HardwareSummary, TheSummaryIsSentAtMostOnceAnHour) {
    const struct {
        std::optional<uint32_t> lastSent;
        bool sent;
        const char* edge;
    } cases[] = {
        {std::nullopt, true, "never sent before"},
        {Now - 3599, false, "less than an hour ago"},
        {Now - 3600, true, "exactly an hour ago"},
        {Now + 10, false, "a time ahead of the clock"},
        {UINT32_MAX - 100, false, "an hour later would not fit 32 bits"},
    };
    for (const auto& c : cases) {
        if (c.lastSent) {
            WriteHarvestValue(LastHarvestTimeValue, *c.lastSent);
        } else {
            store().Remove(HarvestSettingsKey, LastHarvestTimeValue);
        }
        SendSystemInfoIfDue();
        EXPECT_EQ(ReadHarvestValue(LastHarvestTimeValue), c.sent ? std::optional(Now) : c.lastSent) << c.edge;
    }
}

TEST_F(HardwareSummary, NothingIsSentWithoutTheSettingsKey) {
    ForgetTheInstallersKey();
    SendSystemInfoIfDue();
    // The helper deleted the settings file, and storing a send time would have brought it back.
    EXPECT_FALSE(std::filesystem::exists(store().FilePath()));
}

} // namespace
