/*
 * Feeds the POSIX system information reader with hand-written copies of the proc and sys tables.
 * Each test writes files below a temporary root, builds a reader on that root and compares the
 * answers, so results do not depend on the machine running them. Absent tables must give zero,
 * false or no adapter.
 */
#include "platform/system_info.h"

#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace platform {
namespace {

// The real backend reading /proc and /sys tables that a test wrote into a folder of its own.
class PosixSystemInfoTables : public ::testing::Test {
  protected:
    // The name is relative to the root, as in proc/meminfo. Its parent folders are made first
    // because the nested ones do not exist yet.
    void Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = root.File(name);
        std::filesystem::create_directories(path.parent_path());
        testkit::WriteText(path, text);
    }

    // Makes a new reader on each call, so a test can change a table and ask again without meeting
    // anything an earlier reader kept.
    std::unique_ptr<SystemInfo> Info() const { return MakePosixSystemInfo(root.PathText()); }

    testkit::TempInstall root;
};

TEST_F(PosixSystemInfoTables, MemoryIsTheTotalLineInBytes) {
    // The first line is a decoy for a match on the start of the name only, which would give 1 kB.
    // The right line gives 16307660 * 1024 = 16699043840 bytes, more than 32 bits can hold.
    Write("proc/meminfo", "MemTotalish:       1 kB\nMemFree:  100 kB\nMemTotal:       16307660 kB\n");
    EXPECT_EQ(Info()->PhysicalMemoryBytes(), uint64_t{16307660} * 1024);
}

TEST_F(PosixSystemInfoTables, MissingTablesGiveNothing) {
    const auto info = Info();
    EXPECT_EQ(info->PhysicalMemoryBytes(), 0u);
    EXPECT_EQ(info->ProcessorMhz(false), 0u);
    EXPECT_FALSE(info->HasDvdDrive());
    EXPECT_FALSE(info->DisplayAdapter());
}

TEST_F(PosixSystemInfoTables, ClockFromTheProcessorTableElseTheFrequencyLimit) {
    Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4700000\n");
    EXPECT_EQ(Info()->ProcessorMhz(false), 4700u) << "kilohertz of the frequency limit";
    // The limit file from above is still there, so this also shows that the processor table wins
    // over it: 2893.204 gives 2893, not 4700.
    Write("proc/cpuinfo",
          "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu MHz\t\t: 2893.204\n\nprocessor\t: 1\n"
          "cpu MHz\t\t: 800.000\n");
    EXPECT_EQ(Info()->ProcessorMhz(false), 2893u) << "the first processor's line, whole megahertz";
}

TEST_F(PosixSystemInfoTables, DvdDriveFromTheOpticalDriveTable) {
    // Each drive has its own column. In the first table sr1 reads no DVD but sr0 does, and one
    // such drive is enough. The second shows that the write line does not count, the third that a
    // table without drives gives false.
    const struct {
        const char* table;
        bool dvd;
    } cases[] = {
        {"CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\ndrive name:\t\tsr1\tsr0\n"
         "Can read DVD:\t\t0\t1\nCan write DVD-R:\t0\t0\n",
         true},
        {"drive name:\t\tsr0\nCan read DVD:\t\t0\nCan write DVD-R:\t1\n", false},
        {"drive name:\nCan read DVD:\n", false},
    };
    for (const auto& c : cases) {
        Write("proc/sys/dev/cdrom/info", c.table);
        EXPECT_EQ(Info()->HasDvdDrive(), c.dvd) << c.table;
    }
}

TEST_F(PosixSystemInfoTables, TheFirstCardWithAPciVendorIsTheAdapter) {
    // card0 has no vendor file and is passed over although it has a driver. card2 has one but
    // comes after card1.
    Write("sys/class/drm/card0/device/uevent", "DRIVER=simpledrm\n");
    Write("sys/class/drm/card1/device/vendor", "0x1002\n");
    Write("sys/class/drm/card1/device/device", "0x73bf\n");
    Write("sys/class/drm/card1/device/uevent", "PCI_CLASS=30000\nDRIVER=amdgpu\nPCI_ID=1002:73BF\n");
    Write("sys/class/drm/card1/device/mem_info_vram_total", "17163091968\n");
    Write("sys/class/drm/card2/device/vendor", "0x8086\n");
    const auto adapter = Info()->DisplayAdapter();
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->description, "amdgpu");
    EXPECT_EQ(adapter->vendorId, 0x1002u);
    EXPECT_EQ(adapter->deviceId, 0x73BFu);
    EXPECT_EQ(adapter->memoryBytes, 17163091968u);
}

TEST_F(PosixSystemInfoTables, AnAdapterWithoutDriverOrMemoryKeepsItsIds) {
    Write("sys/class/drm/card0/device/vendor", "0x8086");
    // Text that is not a hexadecimal number gives device id 0 and does not discard the adapter.
    // The vendor above also parses without a line end.
    Write("sys/class/drm/card0/device/device", "garbage");
    const auto adapter = Info()->DisplayAdapter();
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->description, "");
    EXPECT_EQ(adapter->vendorId, 0x8086u);
    EXPECT_EQ(adapter->deviceId, 0u);
    EXPECT_EQ(adapter->memoryBytes, 0u);
}

} // namespace
} // namespace platform
