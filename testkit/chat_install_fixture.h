/*
 * Gives each chat test its own small installation and a started game session. SetUp clears the
 * process state, writes the data files into a scratch folder, hands over that folder as a command
 * line argument and then opens the files. The test acts and calls Sent to read what was queued,
 * and TearDown undoes the set-up.
 */
#pragma once

#include "core/hook_tables.h"
#include "net/account_session.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/resources_hooks_install.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/temp_install.h"
#include "ui/gump_list.h"
#include "world/game_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The demo's data files (art, fonts, the "chat" table), a main connection whose sent bytes stay
// readable, fresh options and the player in the world.
class ChatInstallFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
        testkit::SetDisplayGeometry({800, 600});
        const std::filesystem::path install = scratch_.Path() / "install";
        std::filesystem::create_directories(install);
        testkit::WriteRequiredDataFiles(install);
        testkit::WriteDemoArtAndText(install.string());
        // Held in a member because the argument list points at its characters, which must outlive
        // SetUp.
        installText_ = install.string();
        arguments_ = {programName_.data(), switchName_.data(), installText_.data()};
        SetCommandLineArguments(static_cast<int>(arguments_.size()), arguments_.data());
        InstallResourcesHooks();
        DataFile::Init();
        CDHDCache::Reset();
        CDHDCache::Init();
        CreateMainConnection();
        TheGameSession().Begin();
    }
    void TearDown() override {
        ResetProcessState();
        // The cache goes before the data files, the reverse of the order in which SetUp started
        // them.
        CDHDCache::Shutdown();
        DataFile::Shutdown();
        SetCommandLineArguments(0, nullptr);
    }
    // Every byte queued on the main connection since the last call.
    static std::vector<uint8_t> Sent() {
        const uint8_t* bytes = TheMainConnection()->SendBuffer();
        std::vector<uint8_t> sent(bytes, bytes + TheMainConnection()->SendCount());
        // The bytes are copied out before the buffer is reset, so the next call starts from new
        // ones.
        TheMainConnection()->Reset();
        return sent;
    }

  private:
    testkit::TempInstall scratch_;
    std::string programName_ = "qx";
    std::string switchName_ = "-r";
    std::string installText_;
    // Points into the three strings above; changing one of them while the arguments are set could
    // leave a pointer dangling.
    std::vector<char*> arguments_;
};
