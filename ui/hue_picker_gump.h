#pragma once

#include "ui/gump.h"

#include <cstdint>
#include <optional>
#include <string>

class Thumb;

// The dialog that lets the player choose a hue: a grid of every fifth hue, a shade slider that picks
// which of five neighbouring hues the cells stand for, and a preview. It answers the server's request
// (packet 0x95) or the options window when it closes.
class HuePickerGump : public Gump {
  public:
    static constexpr int32_t BackgroundArt = 2310;
    static constexpr Rect SwatchArea{34, 34, 194, 114};
    static constexpr int32_t CellSize = 8;
    static constexpr int32_t Columns = 20;
    static constexpr int32_t Rows = 10;
    static constexpr int32_t MaxShade = 4;
    static constexpr Rect PreviewArea{200, 50, 255, 101};

    // The options window's picker.
    HuePickerGump(int32_t x, int32_t y, int32_t artId, bool titleFlag, const char* title, int32_t startHue);
    // The picker for a server request, centred in the game area.
    HuePickerGump(uint32_t serial, uint16_t value, uint16_t previewGraphic);
    ~HuePickerGump() override;

    uint16_t ChosenHue() const { return chosenHue_; }
    int32_t Shade() const { return shade_; }
    // Keeps the chosen cell; the chosen hue moves by the change.
    void SetShade(int32_t shade);
    void SetStaticArtPreview(uint16_t graphic) {
        staticArtPreview_ = true;
        previewGraphic_ = graphic;
    }
    void SetTitlePreview(bool on) { titlePreview_ = on; }
    void SetAnswersOptions(bool on) { answersOptions_ = on; }
    bool IsServerRequest() const { return serverRequest_; }
    uint32_t Serial() const { return serial_; }
    // The open picker of a server request for the serial, or null.
    static HuePickerGump* FindForSerial(uint32_t serial);
    Thumb* ShadeThumb() const { return thumb_; }

    // The grid, the marker and the preview, drawn again.
    void DrawSwatches();

    // Set by a right-click close; the options window then hears -1. Shared by every picker.
    static bool& Cancelled();

    // Hit on the opaque pixels of its picture, whatever art id its opener gave it.
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnScroll(int32_t position, int32_t range, Gump* sender) override;
    void OnScrollEnd(int32_t position, int32_t range, Gump* sender) override;

  protected:
    void OnClosing() override { Answer(); }

  private:
    void Build(int32_t startHue);
    void Answer();
    void ChooseAt(int32_t x, int32_t y);
    void DrawPreview(Image16& picture);

    uint32_t serial_ = 0;
    uint16_t value_ = 0;
    int32_t shade_ = 0;
    uint16_t chosenHue_ = 0;
    uint16_t previewGraphic_ = 0;
    std::optional<std::string> title_;
    bool serverRequest_ = false;
    bool titlePreview_ = false;
    bool staticArtPreview_ = false;
    bool answersOptions_ = false;
    bool pressed_ = false;
    bool pressedInSwatches_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    bool answered_ = false;
    Thumb* thumb_ = nullptr;
};
