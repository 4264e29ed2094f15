#pragma once

#include "core/hook_tables.h"
#include "platform/secret_store.h"
#include "settings/preferences.h"
#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"
#include "tests/settings/session_stand_in.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// A test that reads and writes settings files in a fresh folder of its own (the current folder while
// it runs), from fresh preferences, option values and names, with passwords kept in memory.
class SettingsFolder : public testing::Test {
  protected:
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
        // The stand-in owns the session's facts while the test runs; the program's owner gets them
        // back afterwards, so that a later test in the same process sees the real session.
        ownersFacts_ = SetSessionFactsSource(StandInSessionFacts());
        ResetProcessState();
        // The once-per-run obscenity rule has its own test; elsewhere it would write into every file.
        ThePreferenceState().firstReadDone = true;
        platform::InstallSecretStore(platform::MakeMemorySecretStore());
        SetNames("", "", "");
        TheStandInSession().CharacterSlot = 0;
        TheStandInSession().AccountPassword[0] = 0;
    }

    void TearDown() override {
        ResetProcessState();
        std::filesystem::current_path(previousFolder_);
        platform::InstallSecretStore(platform::MakeMemorySecretStore());
        SetSessionFactsSource(ownersFacts_);
    }

    static void SetNames(const char* account, const char* shard, const char* character) {
        std::snprintf(TheStandInSession().AccountName, sizeof TheStandInSession().AccountName, "%s", account);
        std::snprintf(TheStandInSession().ShardName, sizeof TheStandInSession().ShardName, "%s", shard);
        std::snprintf(TheStandInSession().CharacterName, sizeof TheStandInSession().CharacterName, "%s",
                      character);
    }

    void Write(const std::string& name, const std::string& text) {
        const auto path = folder_.File(name);
        std::filesystem::create_directories(path.parent_path());
        testkit::WriteText(path, text);
    }

    std::string Read(const std::string& name) const { return testkit::ReadText(folder_.File(name)); }

    bool Exists(const std::string& name) const { return std::filesystem::exists(folder_.File(name)); }

    testkit::TempInstall folder_;

  private:
    std::filesystem::path previousFolder_;
    SessionFactsSource ownersFacts_;
};
