/*
 * Gives each test its own folders, display and command line, then lets it open the data file
 * table. SetUp leaves the install folder empty; a test either calls OpenTable, or writes its own
 * files and calls OpenTableAsWritten. UseArguments can replace the command line at any point.
 */
#pragma once

#include "core/report.h"
#include "core/shutdown_state.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless/headless_display.h"
#include "platform/instance_marker.h"
#include "platform/settings_store.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/resources_hooks_install.h"
#include "resources/verdata.h"
#include "testkit/data_file_set.h"
#include "testkit/fresh_state.h"
#include "testkit/temp_install.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A fresh process state with a fresh install folder named by "-r", settings, markers and the cache
// in folders of its own, and a headless display that records message boxes.
class InstallFixture : public testkit::FreshStateTest {
  protected:
    void SetUp() override {
        // In this style a death test's child process runs the test binary again, so it passes
        // through SetUp itself.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        platform::SetMarkerFolderForTest(temp.PathText());
        platform::SetPrivateCacheFolderForTest(temp.PathText());
        platform::InstallSettingsStore((temp.Path() / "settings").string());
        auto headless = std::make_unique<platform::HeadlessDisplay>();
        // Kept before ownership passes to the platform, so that tests can still reach the display.
        display = headless.get();
        platform::InstallDisplay(std::move(headless));
        std::filesystem::create_directories(Install());
        UseArguments({"qx", "-r", Install().string()});
        TheShutdownState().ShutdownStarted = false;
        SetUseVerData(true);
        InstallResourcesHooks();
    }

    void TearDown() override {
        CDHDCache::Shutdown();
        DataFile::Shutdown();
        // Drops the pointers into arguments_ before the fixture's members are destroyed.
        SetCommandLineArguments(0, nullptr);
    }

    // The program is handed raw pointers into arguments_, so the strings must stay in place while
    // in use. They are collected only after the vector has its final contents, and each call makes
    // the earlier pointers invalid.
    void UseArguments(std::vector<std::string> arguments) {
        arguments_ = std::move(arguments);
        pointers_.clear();
        for (std::string& argument : arguments_) {
            pointers_.push_back(argument.data());
        }
        SetCommandLineArguments(static_cast<int>(pointers_.size()), pointers_.data());
    }

    std::filesystem::path Install() const { return temp.Path() / "install"; }

    // Writes the required files and opens the table through the cache.
    void OpenTable() {
        testkit::WriteRequiredDataFiles(Install());
        OpenTableAsWritten();
    }

    // Opens whatever the install folder holds now, so files changed or removed after
    // WriteRequiredDataFiles are seen as they stand.
    void OpenTableAsWritten() {
        DataFile::Init();
        CDHDCache::Reset();
        CDHDCache::Init();
    }

    std::string LastReport() const { return TheReportState().text; }

    testkit::TempInstall temp;
    platform::HeadlessDisplay* display = nullptr;

  private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};
