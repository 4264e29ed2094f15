/*
 * Gathers facts about the machine and the installation into one shared SystemSurvey, which other
 * code reads through the small accessors. InitSystemSurvey sets the time zone bias in any case and
 * starts RunSystemSurvey only when metrics are on. The survey then goes from part to part, storing
 * a stage number before each, so a run that was cut off leaves its last stage behind for the next
 * one to find. The screen must be surveyed before the video memory, which uses its size.
 */
#include "settings/option_values.h"
#include "shell/hardware_summary.h"

#include "core/hook_tables.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/system_info.h"
#include "resources/data_file.h"
#include "resources/language.h"
#include "settings/harvest_settings.h"
#include "settings/options.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* DirectXSettingsKey = "SOFTWARE\\Microsoft\\DirectX";
constexpr size_t DirectXVersionTextLimit = 79;
constexpr const char* BaseGameKey = "SOFTWARE\\Halvenstead\\Tolvar Online";
constexpr const char* GlassTideKey = "SOFTWARE\\Halvenstead\\Tolvar Online Glass Tide";
constexpr const char* UnknownVideoCard = "Unknown";
constexpr uint8_t RunningClientBit = InstalledClientBits::BaseGame;

constexpr uint64_t Megabyte = 1024 * 1024;
constexpr uint32_t MhzMeasureFamily = 5;

// The program files beside the client that the summary checks. None of them has a size of its own
// on this system, so any file that is there and not empty counts as the expected one.
struct CheckedProgramFile {
    const char* name;
    uint8_t flag;
};
constexpr CheckedProgramFile CheckedProgramFiles[] = {
    {"qx.exe", InstallFlagBits::LauncherMismatch},
    {"qxpatch.exe", InstallFlagBits::PatcherMismatch},
    {"patchw32.dll", InstallFlagBits::PatchLibraryMismatch},
};

// Rounds up to whole units and gives the result in megabytes; step is the unit's size in
// megabytes. 510 MB with a 4 MB unit makes 128 units, so 512. The result is capped at UINT32_MAX
// instead of wrapping.
uint32_t RoundUpTo(uint64_t bytes, uint64_t unit, uint32_t step) {
    const uint64_t megabytes = (bytes + unit - 1) / unit * step;
    return static_cast<uint32_t>(std::min<uint64_t>(megabytes, UINT32_MAX));
}

void EnterStage(uint32_t stage) {
    WriteHarvestValue(HarvestStageValue, stage);
}

// The first survey takes the current time in seconds as the id and stores it; later ones read the
// same id back.
void SurveyInstanceId(SystemSurvey& survey) {
    std::optional<uint32_t> id = ReadHarvestValue(UniqueInstanceIdValue);
    if (!id) {
        id = platform::TheSystemInfo().SecondsSince1970();
        WriteHarvestValue(UniqueInstanceIdValue, *id);
    }
    survey.instanceId = *id;
}

void SurveyScreen(SystemSurvey& survey) {
    const platform::Display& display = platform::TheDisplay();
    const platform::Size screen = display.ScreenSize();
    survey.screenWidth = static_cast<uint32_t>(std::max(screen.width, 0));
    survey.screenHeight = static_cast<uint32_t>(std::max(screen.height, 0));
    survey.colourDepth = static_cast<uint32_t>(std::max(display.DesktopBitsPerPixel(), 0));
}

// The numbers of a dotted version text, as far as they go: "4.09.00.0904" gives 4, 9, 0, 904.
std::vector<unsigned long> DottedNumbers(std::string_view text) {
    std::vector<unsigned long> numbers;
    while (true) {
        unsigned long number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Ends the list at an empty piece, a non-digit or a number too large, and keeps what was
        // read before: "4." gives just 4.
        if (error != std::errc()) {
            break;
        }
        numbers.push_back(number);
        text.remove_prefix(static_cast<size_t>(end - text.data()));
        if (text.empty() || text.front() != '.') {
            break;
        }
        text.remove_prefix(1);
    }
    return numbers;
}

// The second number of the version text is the major, the third the minor version.
void SurveyDirectX(SystemSurvey& survey) {
    const std::optional<std::string> text = platform::TheSettingsStore().Read(DirectXSettingsKey, "Version");
    if (!text) {
        return;
    }
    const std::vector<unsigned long> numbers =
        DottedNumbers(std::string_view(*text).substr(0, DirectXVersionTextLimit));
    // "4.09.00.0904" gives major 9 and minor 0; a shorter text leaves the fields it does not reach
    // unchanged.
    if (numbers.size() >= 2) {
        survey.directXMajor = static_cast<uint16_t>(numbers[1]);
    }
    if (numbers.size() >= 3) {
        survey.directXMinor = static_cast<uint16_t>(numbers[2]);
    }
}

void SurveyLanguage(SystemSurvey& survey) {
    const char* code = GetLanguageCode();
    // The last element is never written, which leaves room for a terminator; a null code writes
    // nothing. Only A to Z are lowered, whatever the locale.
    for (size_t i = 0; i + 1 < survey.language.size() && code != nullptr && code[i] != 0; ++i) {
        const char letter = code[i];
        survey.language[i] =
            static_cast<char16_t>(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
    }
}

void SurveyProcessor(SystemSurvey& survey) {
    GetCpuVendor(survey.cpuVendor, survey.cpuFamily, survey.cpuModel);
    // An unknown vendor is reported as the other vendor with family 5, which also meets
    // MhzMeasureFamily, so GetCpuMhz gets true.
    if (survey.cpuVendor == UnknownCpuVendor) {
        survey.cpuVendor = OtherCpuVendor;
        survey.cpuFamily = 5;
        survey.cpuModel = 0;
    }
    survey.cpuMhz = GetCpuMhz(survey.cpuFamily >= MhzMeasureFamily);
    // The field is one byte: without the cap, 256 processors would be stored as 0.
    survey.cpuCount =
        static_cast<uint8_t>(std::min<uint32_t>(platform::TheSystemInfo().ProcessorCount(), 255));
}

bool IsPartialInstall() {
    const char* firstPath = DataFile::GetSearchPath(0);
    return firstPath == nullptr || DataFile::PathIfExists(firstPath, "map0.mul") == nullptr;
}

// Only adds bits to installedClients and installFlags, so it relies on the reset in
// RunSystemSurvey and keeps the DVD bit set there before the call.
void SurveyInstallation(SystemSurvey& survey) {
    survey.edition = ReadEditionTag();
    survey.runningClient = RunningClientBit;
    const platform::SettingsStore& store = platform::TheSettingsStore();
    if (store.KeyExists(BaseGameKey)) {
        survey.installedClients |= InstalledClientBits::BaseGame;
    }
    if (store.KeyExists(GlassTideKey)) {
        survey.installedClients |= InstalledClientBits::GlassTide;
    }
    if (IsPartialInstall()) {
        survey.installFlags |= InstallFlagBits::PartialInstall;
    }
    for (const CheckedProgramFile& file : CheckedProgramFiles) {
        const std::optional<uint64_t> size = platform::FileSize(platform::ResolvePath(".", file.name));
        if (!size || *size == 0) {
            survey.installFlags |= file.flag;
        }
    }
}

void SetVideoCardText(SystemSurvey& survey, const std::string& text) {
    survey.videoCard.fill(0);
    const size_t length = std::min(text.size(), survey.videoCard.size() - 1);
    for (size_t i = 0; i < length; ++i) {
        // Going through unsigned char keeps a byte such as 0xE9 at 0x00E9; a signed char would
        // widen to 0xFFE9.
        survey.videoCard[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    }
}

void SurveyVideoCard(SystemSurvey& survey, uint64_t& videoMemoryBytes) {
    const std::optional<platform::DisplayAdapterFacts> adapter = platform::TheSystemInfo().DisplayAdapter();
    // Without an adapter the caller's byte count stays at 0, so only the screen counts as video
    // memory.
    if (!adapter) {
        SetVideoCardText(survey, UnknownVideoCard);
        return;
    }
    SetVideoCardText(survey, adapter->description.empty() ? UnknownVideoCard : adapter->description);
    survey.videoVendorId = adapter->vendorId;
    survey.videoDeviceId = adapter->deviceId;
    videoMemoryBytes = adapter->memoryBytes;
}

// The screen itself counts as video memory; small amounts round to 2 MB, larger ones to 8 MB.
void SurveyVideoMemory(SystemSurvey& survey, uint64_t videoMemoryBytes) {
    // Widened to 64 bits before multiplying. 1024 by 768 at 32 bits takes 3 MB: alone that rounds
    // to 4 MB, on top of a 64 MB card 67 becomes 72.
    videoMemoryBytes += uint64_t{survey.screenWidth} * survey.screenHeight * survey.colourDepth / 8;
    survey.videoMemoryMb = videoMemoryBytes < 16 * Megabyte ? RoundUpTo(videoMemoryBytes, 2 * Megabyte, 2)
                                                            : RoundUpTo(videoMemoryBytes, 8 * Megabyte, 8);
}

} // namespace

SystemSurvey& TheSystemSurvey() {
    return ContextObject<SystemSurvey>();
}

int GetTimeZoneBiasHours() {
    return TheSystemSurvey().timeZoneBiasHours;
}

bool TestInstallFlags(uint8_t mask) {
    return (TheSystemSurvey().installFlags & mask) != 0;
}

void InitSystemSurvey() {
    const std::optional<int32_t> biasMinutes = platform::TheSystemInfo().TimeZoneBiasMinutes();
    // Whole hours, cut toward zero: -330 minutes gives -5. An unknown bias counts as 0.
    TheSystemSurvey().timeZoneBiasHours = biasMinutes ? *biasMinutes / 60 : 0;
    if (TheOptionValues().collectMetrics) {
        RunSystemSurvey(TheSystemSurvey());
        WriteMetricsFile();
    }
}

void RunSystemSurvey(SystemSurvey& survey) {
    // InitSystemSurvey sets the bias before the survey, so it must outlive the reset.
    const int32_t keptBias = survey.timeZoneBiasHours;
    survey = SystemSurvey{};
    survey.timeZoneBiasHours = keptBias;

    // A stage still stored means an earlier survey did not reach its end. This run then gathers
    // nothing and reports that stage in place of the instance id; the stored stage stays, so later
    // runs return here too.
    if (const std::optional<uint32_t> stage = ReadHarvestValue(HarvestStageValue);
        stage && *stage >= HarvestStages::FirstStage) {
        survey.instanceId = *stage;
        return;
    }
    const platform::SystemInfo& system = platform::TheSystemInfo();

    EnterStage(HarvestStages::FirstStage);
    EnterStage(HarvestStages::InstanceId);
    SurveyInstanceId(survey);

    EnterStage(HarvestStages::OsVersion);
    const platform::OsVersion os = system.GetOsVersion();
    survey.osMajor = os.major;
    survey.osMinor = os.minor;
    survey.osBuild = os.build;

    EnterStage(HarvestStages::Memory);
    survey.memoryMb = RoundUpTo(system.PhysicalMemoryBytes(), 4 * Megabyte, 4);

    EnterStage(HarvestStages::Screen);
    SurveyScreen(survey);

    EnterStage(HarvestStages::DirectX);
    SurveyDirectX(survey);

    EnterStage(HarvestStages::Language);
    SurveyLanguage(survey);

    EnterStage(HarvestStages::Drives);
    if (system.HasDvdDrive()) {
        survey.installFlags |= InstallFlagBits::DvdDrive;
    }

    EnterStage(HarvestStages::Processor);
    SurveyProcessor(survey);

    EnterStage(HarvestStages::Installation);
    SurveyInstallation(survey);

    EnterStage(HarvestStages::VideoCard);
    uint64_t videoMemoryBytes = 0;
    SurveyVideoCard(survey, videoMemoryBytes);
    EnterStage(HarvestStages::VideoMemory);
    SurveyVideoMemory(survey, videoMemoryBytes);

    // Marks the survey as finished; a stage left stored would make the next run return at the
    // check near the top.
    EnterStage(0);
}
