/*
 * Writes demo art and text into a temporary folder, names that folder on the program's command
 * line and loads the fonts from it. The destructor undoes the global steps in reverse, before the
 * folder member itself goes.
 */
#pragma once

#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/unicode_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/temp_install.h"

#include <string>
#include <vector>

// The demo installation's fonts, found through the data-file layer as the program finds them.
class DemoFonts {
  public:
    DemoFonts() {
        testkit::WriteDemoArtAndText(install_.PathText());
        arguments_ = {"qx", "-r", install_.PathText()};
        for (std::string& argument : arguments_) {
            pointers_.push_back(argument.data());
        }
        SetCommandLineArguments(static_cast<int>(pointers_.size()), pointers_.data());
        DataFile::Init();
        ResetUnicodeFonts();
        LoadUnicodeFonts();
    }
    ~DemoFonts() {
        ResetUnicodeFonts();
        DataFile::Shutdown();
        SetCommandLineArguments(0, nullptr);
    }
    std::string Folder() const { return install_.PathText(); }

    DemoFonts(const DemoFonts&) = delete;
    DemoFonts& operator=(const DemoFonts&) = delete;

  private:
    testkit::TempInstall install_;
    std::vector<std::string> arguments_;
    // Points into the strings of arguments_, which must not change or move while these are in use.
    std::vector<char*> pointers_;
};
