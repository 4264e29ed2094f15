/*
 * Builds the main menu and the account login panel that lies over it. The menu's constructor ends
 * an open session, resets the display, paints the background and then creates the panel, which it
 * fills from TheAccountSession and links as its child. The panel's constructor makes the labels,
 * the two fields and the Login button, and settles what the preferences keep of the password.
 * Enter on either window ends in AcctLoginGump::OnLogin, the menu finding the panel through
 * TheLoginWindows. Both take their side buttons from one table.
 */
#include "core/ascii_case.h"
#include "core/call_hook.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "login/credits_screen.h"
#include "login/login_display.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "net/account_session.h"
#include "net/network_state.h"
#include "platform/settings_store.h"
#include "resources/data_file.h"
#include "resources/gump_art.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/preferences.h"
#include "ui/application_requests.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/mouse_capture.h"
#include "view/game_screen_services.h"
#include "world/game_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int32_t ScreenWidth = 640;
constexpr int32_t ScreenHeight = 480;
constexpr int32_t FieldHue = 847;
constexpr int32_t FieldHoverHue = 696;
constexpr int32_t FieldActiveHue = 35;
constexpr int32_t LoginButtonHoverArt = 5541;

// One row of the side button table. The two flags are separate filters in AddLoginScreenButtons,
// and a row with both set has to pass both.
struct SideButton {
    int32_t x, y;
    int32_t up, down, hover;
    ButtonCallback action;
    int32_t tooltip;
    bool panelOnly;
    bool ratingBoard;
};

// The web pages are settings of the settings store; the defaults point at the project's own pages.
void OpenPage(const char* name, const char* fallback) {
    // A stored value wins whenever it exists, even an empty one; the fallback serves only a
    // missing entry.
    const std::optional<std::string> url = platform::TheSettingsStore().Read("Login\\Pages", name);
    CallHook(&ApplicationRequests::openUrlInBrowser, url ? url->c_str() : fallback);
}

void OnAccountPage(Gump*) {
    OpenPage("Account", "https://localhost/account");
}
void OnRegistrationPage(Gump*) {
    OpenPage("Registration", "https://localhost/register");
}
void OnSupportPage(Gump*) {
    OpenPage("Support", "https://localhost/support");
}
void OnRatingPage(Gump*) {
    OpenPage("Rating", "https://localhost/rating");
}
void OnCredits(Gump*) {
    ShowCredits();
}

// The art ids stand in the order up, down, hover, although the numbers mostly run up, hover, down:
// 5519, 5521, 5520 in the first row. AddButton takes them in the table's order.
constexpr SideButton SideButtons[] = {
    {14, 146, 5519, 5521, 5520, OnAccountPage, 100000, false, false},
    {555, 4, 5513, 5515, 5514, QuitFromLoginScreens, 100011, false, false},
    {14, 205, 5522, 5524, 5523, OnRegistrationPage, 100001, false, false},
    {14, 354, 5525, 5527, 5526, OnSupportPage, 100002, false, false},
    {14, 306, 5510, 5512, 5511, PlayIntroMovie, 100005, true, false},
    {14, 330, 5507, 5509, 5508, OnCredits, 100006, false, false},
    {50, 383, 9013, 9013, 9013, OnRatingPage, NoTooltipId, true, true},
};

// The rating board is offered to English-speaking players only; an unknown language counts as
// English.
bool UsesEnglish() {
    // The first variable that is set and not empty decides alone. With LC_ALL "de_DE" and LANG
    // "en_US" the answer is no, since LANG is not reached.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = std::getenv(name);
        if (locale != nullptr && *locale != '\0') {
            return LocaleCountsAsEnglish(locale);
        }
    }
    return true;
}

Button* AddButton(Gump* parent, int32_t x, int32_t y, int32_t up, int32_t down, int32_t hover,
                  ButtonCallback action, int32_t tooltip) {
    auto* button = new Button(x, y, ButtonType::Push, 0, action, up, down, 0);
    button->SetHoverArt(hover);
    button->SetTooltipId(tooltip);
    button->Link(parent);
    return button;
}

// A read-only line of text; its maximum is the text's own length so that a long line shows whole.
void AddLabel(Gump* parent, int32_t x, int32_t y, int32_t width, int32_t height, int32_t font, int32_t hue,
              const std::string& text) {
    // Short texts still get a maximum of 16: "Password" has 8 characters and gets 16, while the 45
    // characters of the fair play line get 45.
    const auto maximum = std::max<int32_t>(16, static_cast<int32_t>(text.size()));
    auto* label =
        new InputControl(x, y, width, height, EntryMode::Text, maximum, font, hue, false, false, false);
    label->SetReadOnly(true);
    label->SetText(text);
    label->Link(parent);
}

// The account and password fields differ in place, masking and tooltip alone; both share the
// FieldLength limit of 16.
MaskedInputControl* AddField(Gump* parent, int32_t x, int32_t y, bool masked, int32_t tooltip) {
    auto* field = new MaskedInputControl(x, y, 210, 30, EntryMode::Text, AcctLoginGump::FieldLength, 5,
                                         FieldHue, true, false, false);
    field->SetTextHues(FieldHoverHue, FieldActiveHue);
    field->SetPassword(masked);
    field->SetTooltipId(tooltip);
    field->Link(parent);
    return field;
}

} // namespace

void AddLoginScreenButtons(Gump* screen) {
    if (screen == nullptr) {
        return;
    }
    // The kind decides, not the handle in TheLoginWindows, so this works while the panel is still
    // being constructed and not yet registered.
    const bool panel = screen->Is(AcctLoginGump::kKind);
    for (const SideButton& side : SideButtons) {
        if (side.panelOnly && !panel) {
            continue;
        }
        if (side.ratingBoard && !UsesEnglish()) {
            continue;
        }
        AddButton(screen, side.x, side.y, side.up, side.down, side.hover, side.action, side.tooltip);
    }
}

void LetGoOfPointer() {
    SetMouseCapture(nullptr);
}

bool LocaleCountsAsEnglish(const char* locale) {
    if (locale == nullptr || *locale == '\0') {
        return true;
    }
    const std::string_view whole(locale);
    // language[_territory][.codeset][@modifier]: only the name before the codeset decides.
    const std::string_view name = whole.substr(0, whole.find_first_of(".@"));
    // "en_US.UTF-8" is cut to "en_US" and passes by its first two letters, and "C.UTF-8" is cut to
    // "C". A name without a codeset or modifier is compared whole. Case matters.
    return name == "C" || name == "POSIX" || name.substr(0, 2) == "en";
}

// Looks for the first line that starts with one of the edition names and reads the number behind
// it: "Win32_QXGT 12" gives 12. A missing file, no matching line or no usable number gives -1.
int32_t ReadClientPatchNumber() {
    // Longer names first where one begins with another.
    static constexpr const char* Editions[] = {
        "Win32_RVK3D", "Win32_RVK2D", "Win32_PZV3D_FanEvent", "Win32_PZV3D",      "Win32_PZV2D_FanEvent",
        "Win32_PZV2D", "Win32_QXGT",  "Win32_QX_Gold",        "Win32_client_555",
    };
    std::FILE* file = DataFile::Open("verinfo", "r", DataFileLimits::Indexed);
    if (file == nullptr) {
        return -1;
    }
    int32_t patch = -1;
    char line[128];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, file) != nullptr) {
        // Tried in table order. If "Win32_PZV3D" came before its longer form, the line
        // "Win32_PZV3D_FanEvent 4" would match it, and the rest, "_FanEvent 4", holds no number at
        // its start.
        for (const char* edition : Editions) {
            const size_t length = std::strlen(edition);
            if (std::strncmp(line, edition, length) != 0) {
                continue;
            }
            // The search ends at the first matching line even when its number turns out unusable;
            // later lines are not tried.
            found = true;
            char* end = nullptr;
            const long number = std::strtol(line + length, &end, 10);
            // An unmoved end pointer means that no digits were found. The upper bound keeps the
            // narrowing to int32_t exact where long has 64 bits.
            if (end != line + length && number >= 0 && number <= INT32_MAX) {
                patch = static_cast<int32_t>(number);
            }
            break;
        }
    }
    DataFile::Close(file);
    return patch;
}

AcctLoginGump::AcctLoginGump() : Gump(0, 0, nullptr, 1, ScreenWidth, ScreenHeight) {
    AddKind(GumpKind::LoginScreen);
    // Has to come before AddLoginScreenButtons below, which asks for this kind; otherwise the
    // panel would miss its panel-only buttons.
    AddKind(GumpKind::AcctLoginGump);
    SetTypeName("AcctLogin gump");
    SetArtId(1040);
    SetClosedByCloseAll(false);
    SetRowStride(ScreenWidth);
    // Without a picture the frame and the art are left out, but the labels, fields and buttons are
    // still made.
    if (Image16* picture = CreateLayerPicture(0)) {
        DrawNinePieceFrame(128, 288, 451, 157, 5054, *picture, true);
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, 1418, 286, 45);
    }
    const int32_t patch = ReadClientPatchNumber();
    std::string version =
        std::string("QX Version ") + CallHookOr("", &ApplicationRequests::clientVersionText);
    // Patch 0 counts as known; -1 from the reader gives "Patch Unknown".
    version += patch >= 0 ? " (Patch " + std::to_string(patch) + ")" : std::string(" (Patch Unknown)");
    AddLabel(this, 250, 303, 320, 30, 2, FieldHue, "Log in to Tolvar Online");
    AddLabel(this, 200, 453, 360, 30, 6, 1153, "Play fair and keep your password to yourself.");
    AddLabel(this, 200, 419, 360, 30, 9, FieldHue, version);
    AddLabel(this, 180, 343, 160, 30, 2, FieldHue, "Account Name");
    AddLabel(this, 180, 383, 140, 30, 2, FieldHue, "Password");
    account_ = AddField(this, 328, 343, false, 100009);
    password_ = AddField(this, 328, 383, true, 100010);
    // Activate touches both fields, so it can run only after both exist.
    Activate(password_);
    SetKeyboardFocus(password_);
    PreferenceState& preferences = ThePreferenceState();
    if (RememberAccountPassword()) {
        preferences.accountNotRemembered = false;
    } else {
        // The flag has to be set before the writes, and the three writes have to stay in this
        // block, where the batch object lives.
        preferences.accountNotRemembered = true;
        // With the flag set these writes take the three lines out of the preferences file, which
        // is read and written once for the three.
        const PreferenceWriteBatch oneRewrite;
        Preferences::WriteMainKey(OptionRowOf(TheOptionValues().rememberAcctPW), "no");
        Preferences::WriteMainKey(PreferenceKey::AcctPassword, "");
        Preferences::WriteMainKey(PreferenceKey::NumPassTries, "-1");
    }
    login_ = AddButton(this, 610, 445, 5540, 5542, 5541, OnLogin, 100008);
    AddLoginScreenButtons(this);
}

bool AcctLoginGump::HitTest(int32_t x, int32_t y) const {
    // Coordinates are relative to the panel and the far edges are excluded: x 639 is inside, 640
    // is not.
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

// Changes the highlight alone. The keyboard focus is a separate matter, which the constructor and
// OnTab set themselves.
void AcctLoginGump::Activate(MaskedInputControl* field) {
    account_->SetHighlighted(field == account_);
    password_->SetHighlighted(field == password_);
    account_->Redraw();
    password_->Redraw();
}

void AcctLoginGump::OnTab() {
    BringToFront(true);
    // Chosen before the focus is cleared: afterwards the account field would no longer count as
    // focused, and Tab would pick it each time. Focus anywhere else than the account field leads
    // to the account field.
    MaskedInputControl* next = KeyboardFocusGump() == account_ ? password_ : account_;
    ClearKeyboardFocus();
    Activate(next);
    SetKeyboardFocus(next);
}

void AcctLoginGump::OnEnter() {
    OnLogin(this);
}

void AcctLoginGump::OnEscape() {
    // The argument selects the static overload, so this is not a call to itself.
    OnEscape(this);
}

void AcctLoginGump::OnChildClicked(Gump* child) {
    // A click on the account field means that field; a click on any other child, a label or button
    // included, means the password field. Nothing changes when the field meant already has the
    // focus.
    if ((child == account_ && account_->IsFocused()) || (child != account_ && password_->IsFocused())) {
        return;
    }
    Activate(child == account_ ? account_ : password_);
}

void AcctLoginGump::Animate() {
    // Worked out anew on each call, so emptying either field takes the flash art off again.
    const bool filled = !account_->GetText().empty() && !password_->GetText().empty();
    login_->SetFlashArt(filled ? LoginButtonHoverArt : 0);
    Gump::Animate();
    // Runs after SetFlashArt, so the Login button, a child too, animates with the art chosen in
    // this same pass.
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        child->Animate();
    }
}

MainMenuGump::MainMenuGump() : Gump(0, 0, nullptr, 1, ScreenWidth, ScreenHeight) {
    AddKind(GumpKind::LoginScreen);
    SetTypeName("MainMenu gump");
    SetArtId(5500);
    SetClosedByCloseAll(false);
    SetRowStride(ScreenWidth);
    // The menu stands outside the world: a session a server's answer left open ends here.
    if (TheGameSession().Active()) {
        TheGameSession().End();
    }
    ResetDisplayToLoginSize();
    if (Image16* picture = CreateLayerPicture(0)) {
        TileArtOverSurface(3604, *picture);
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, 5500, 0, 0);
        DrawGumpArt(painter, Blit_CopyKeyed, 5536, 0, 4);
    }
    auto* panel = new AcctLoginGump();
    // The handle is how OnEnter and the code that runs after the movies find the panel.
    TheLoginWindows().accountLogin = panel;
    if (TheAccountSession().AccountName[0] != '\0') {
        panel->AccountField()->SetText(TheAccountSession().AccountName);
    }
    // The account name above returns whatever the setting says, but the password needs the setting
    // as well. A logout wipes the password before it opens the menu, so the field then starts
    // empty.
    if (RememberAccountPassword() && TheAccountSession().AccountPassword[0] != '\0') {
        panel->PasswordField()->SetText(TheAccountSession().AccountPassword);
    }
    panel->Link(this);
    // The menu is not of the panel's kind, so it gets the five rows that are not panel-only, while
    // the panel has already added its own set.
    AddLoginScreenButtons(this);
}

bool MainMenuGump::HitTest(int32_t x, int32_t y) const {
    // Unlike the panel's test, this one also requires the menu to be visible.
    return IsVisible() && x >= 0 && y >= 0 && x < Width() && y < Height();
}

void MainMenuGump::OnEnter() {
    // Once the panel is gone the handle reads null and Enter does nothing.
    if (AcctLoginGump* panel = TheLoginWindows().accountLogin.Get()) {
        AcctLoginGump::OnLogin(panel);
    }
}
