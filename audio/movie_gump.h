#pragma once

#include "ui/gump.h"

#include <memory>
#include <string>

class StringTable;

// What follows a movie when its window closes.
enum class MovieChain : int32_t {
    None = 0,
    StudioLogo = 1,       // the studio logo, then the intro
    Intro = 2,            // the intro, then the main menu
    MainMenu = 3,         // the main menu
    StudioLogoToMenu = 4, // the studio logo, then the main menu
};

// A full-screen window that plays one movie from the "music" folder, doubled, over the game area.
class MovieGump : public Gump {
  public:
    MovieGump(const char* name, int32_t chainValue, bool skippable);
    ~MovieGump() override;

    bool Playing() const { return playing_; }
    bool Finished() const { return finished_; }
    bool Skippable() const { return skippable_; }
    int32_t ChainValue() const { return chainValue_; }
    const std::string& Name() const { return name_; }

    void Draw(Painter& painter) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnRButtonDown(int32_t x, int32_t y) override;
    void OnKey(int key) override;

  protected:
    void OnClosing() override;
    // The picture of the current frame and what is drawn over it.
    virtual void DrawOver(Painter&) {}
    // Skippable movies end at a key or a click.
    bool Skip();

  private:
    bool playing_ = false;
    bool finished_ = false;
    bool savedMusic_ = true;
    bool skippable_ = false;
    bool chained_ = false;
    int32_t chainValue_ = 0;
    int32_t movieX_ = 0, movieY_ = 0, movieWidth_ = 0, movieHeight_ = 0;
    std::string name_;
};

// The intro movie with its timed subtitles from the "intro" string table.
class IntroMovieGump : public MovieGump {
  public:
    static constexpr int32_t FirstSubtitleFrame = 127;
    static constexpr int32_t SubtitleTimeOffset = 554;

    IntroMovieGump(int32_t chainValue, bool skippable);

  protected:
    void DrawOver(Painter& painter) override;

  private:
    std::shared_ptr<const StringTable> subtitles_;
};
