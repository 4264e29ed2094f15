#pragma once

#include "house/designer_tile_palette.h"
#include "house/house_designer_services.h"
#include "ui/gump.h"

#include <array>
#include <cstdint>

class Button;
class HtmlView;
class ToggleControl;

// The controls of the designer window that later code changes, in the order they are made.
enum class DesignerControl : int32_t {
    StairCaptionTop,
    StairCaptionBottom,
    Floor4,
    Floor3,
    Floor2,
    Floor1,
    SmallFloor4,
    SmallFloor3,
    SmallFloor2,
    SmallFloor1,
    Walls,
    Doors,
    Floors,
    Stairs,
    Roofs,
    Misc,
    Erase,
    Pick,
    Commands,
    Floor4View,
    Floor3View,
    Floor2View,
    Floor1View,
    PreviousPage,
    NextPage,
    Backup,
    Restore,
    Synch,
    Clear,
    Commit,
    Revert,
    Alternate,
    Back,
    LowerRoof,
    RaiseRoof,
    Help,
    Count,
};

// The one window through which the owner customises a house: the palette of pieces in the middle,
// the tool buttons on the left, the floor and floor-view buttons on the right, the counters along the
// bottom and a page of commands. It keeps no design: every control asks the designer.
class HouseDesignerGump : public Gump, public TilePaletteHost {
  public:
    static constexpr GumpKind kKind = GumpKind::HouseDesignerGump;
    static constexpr int32_t WindowWidth = 640;
    static constexpr int32_t WindowHeight = 172;
    static constexpr int32_t CommandsView = DesignerTilePalette::CommandsView;

    HouseDesignerGump(int32_t x, int32_t y);
    ~HouseDesignerGump() override;

    // The designer operations the buttons call.
    void DesignNextPage();
    void DesignPreviousPage();
    void DesignFloor(int32_t level);
    void DesignShowWalls();
    void DesignShowFloors();
    void DesignShowDoors();
    void DesignShowStairs();
    void DesignShowMisc();
    void DesignShowTeleporters();
    void DesignShowRoofs();
    void DesignPick();
    void DesignShowCommands();
    void DesignBack();
    void DesignCycleFloorView(int32_t level);
    void DesignHelp();
    void DesignBackup();
    void DesignCommit();
    void DesignRestore();
    void DesignSynch();
    void DesignClear();
    void DesignRevert();
    void DesignRaiseRoof();
    void DesignLowerRoof();

    // The palette page, the controls' art and visibility and the whole picture, laid out anew.
    void Refresh() override;
    // Escape: nothing chosen, the neutral tool, the eraser off.
    void ResetTool();
    void SetCommandButtonsVisible(bool visible);
    void SetView(int32_t view) override;
    void UpdateFloorButtons();
    void UpdateFloorViewButtons();

    bool IsAlternateChecked() const override;
    void CheckAlternate() override;
    void UncheckErase() override;
    // The pick tool found a piece of the catalogue: its page is shown and, where it may be, chosen.
    void ShowCatalogueEntry(int32_t graphic, int32_t kind, int32_t category, int32_t entry, bool alternate);
    // The pieces in the middle of the window: their view, pages and cells.
    const DesignerTilePalette& Palette() const { return palette_; }

    // The window's own picture is clear around its controls: a point on a shown control is the
    // window's too, so that the press reaches the control.
    bool HitTest(int32_t x, int32_t y) const override;
    void OnChildChanged(Gump* child) override;
    WideString GetTooltipText(int32_t x, int32_t y) override;
    void Draw(Painter& painter) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;

    Gump* Control(DesignerControl control) const { return controls_[static_cast<size_t>(control)]; }
    ToggleControl* EraseToggle() const;
    ToggleControl* AlternateToggle() const;
    bool IsDragging() const { return dragging_; }

  protected:
    void OnClosing() override;

  private:
    void CreateControls();
    void DrawHeaderStrip(Image16& picture);
    void DrawCounters(Image16& picture);

    DesignerTilePalette palette_{*this};
    std::array<Gump*, static_cast<size_t>(DesignerControl::Count)> controls_{};
    bool dragging_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    bool closing_ = false;
};

// The open designer window, or null.
HouseDesignerGump* TheHouseDesignerGump();
