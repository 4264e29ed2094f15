#pragma once

#include "ui/dialog_drag.h"
#include "ui/gump.h"
#include "ui/yes_no_gump.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Button;
class InputControl;
class MaskedInputControl;
class ScrollChoiceGump;

// The login and character screens: the main menu with its account login panel, the server list,
// the character selection screen and the small dialogs of the flow. Each screen that exists once is
// held by a handle of the login flow (login_flow.h).

// The side buttons every login screen shows; the intro-movie and rating-board buttons only on the
// account login panel.
void AddLoginScreenButtons(Gump* screen);
// The patch number of the "verinfo" file, or -1.
int32_t ReadClientPatchNumber();
// A login screen lets go of the pointer when a button comes up over it: the next press goes to
// whatever lies under the pointer then.
void LetGoOfPointer();
// Whether a locale name ("en_US.UTF-8", "C.UTF-8"; null or empty when none is set) counts as English
// for the rating-board button: English ones, the plain C and POSIX locales in any codeset, and none.
bool LocaleCountsAsEnglish(const char* locale);

// The account login panel over the main menu: account name, password and the Login button.
class AcctLoginGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::AcctLoginGump;
    static constexpr int32_t FieldLength = 16;

    AcctLoginGump();

    MaskedInputControl* AccountField() const { return account_; }
    MaskedInputControl* PasswordField() const { return password_; }
    Button* LoginButton() const { return login_; }

    // The Login button and Enter.
    static void OnLogin(Gump* panel);
    // Escape: back to a fresh main menu, the login connection closed.
    static void OnEscape(Gump* panel);

    // The whole layer is the panel's, so that its own side buttons take the pointer too.
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonUp(int32_t, int32_t) override { LetGoOfPointer(); }
    void OnRButtonUp(int32_t, int32_t) override { LetGoOfPointer(); }
    void OnTab() override;
    void OnEnter() override;
    void OnEscape() override;
    void OnChildClicked(Gump* child) override;
    void Animate() override;
    bool UsesGameAreaOffset() const override { return true; }

  private:
    // The field that becomes active; the other one is marked inactive.
    void Activate(MaskedInputControl* field);

    Button* login_ = nullptr;
    MaskedInputControl* account_ = nullptr;
    MaskedInputControl* password_ = nullptr;
};

// The first screen: the login background, the account login panel and the side buttons.
class MainMenuGump : public Gump {
  public:
    MainMenuGump();

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonUp(int32_t, int32_t) override { LetGoOfPointer(); }
    void OnRButtonUp(int32_t, int32_t) override { LetGoOfPointer(); }
    void OnEnter() override;
    bool UsesGameAreaOffset() const override { return true; }
};

// The character selection screen: six rows of the account's characters on the chosen server.
class LoginGump : public Gump {
  public:
    static constexpr int32_t Rows = 6;

    LoginGump();

    // Puts a name into the next free row.
    void SetSlotName(const char* name, int32_t slot);
    // Removes the row of one slot number and moves the following rows up; the count of filled rows.
    int32_t RemoveSlotName(int32_t slot);
    int32_t GetCharacterCount() const { return count_; }
    int32_t SelectedRow() const { return selected_; }
    int32_t SlotOfRow(int32_t row) const;
    // The name a row shows ("" for an empty or unknown row).
    std::string RowName(int32_t row) const;
    Button* NewButton() const { return new_; }
    // Makes a row the selected one (the row clicked); a mark beside it points at it.
    void SelectRow(int32_t row);
    const Gump* SelectionMark() const { return mark_; }
    // Shows the screen again after a window of the flow that hid it goes (a question, the profession
    // page) and gives it back the keys, unless another window took them meanwhile: Enter plays again.
    void ShowAgain(const Gump& leaving);

    static void OnNewCharacter(Gump* screen);
    static void OnPlay(Gump* screen);
    static void OnDelete(Gump* screen);
    static void OnEscape(Gump* screen);

    void OnLButtonUp(int32_t, int32_t) override { LetGoOfPointer(); }
    void OnRButtonUp(int32_t, int32_t) override { LetGoOfPointer(); }
    void OnKey(int key) override;
    void OnEnter() override;
    void OnEscape() override;
    void OnChildClicked(Gump* child) override;
    void OnChildDoubleClicked(Gump* child) override;
    bool UsesGameAreaOffset() const override { return true; }
    bool IsClosedByCloseAll() const override { return false; }

  private:
    int32_t RowOf(const Gump* child) const;
    // Puts the mark beside the selected row, shown while that row holds a character.
    void PlaceMark();

    int32_t selected_ = 0;
    Gump* mark_ = nullptr;
    std::array<int32_t, Rows> slots_{};
    std::array<MaskedInputControl*, Rows> rows_{};
    Button* play_ = nullptr;
    Button* back_ = nullptr;
    Button* new_ = nullptr;
    int32_t count_ = 0;
};

// The server list: one row per server of the server table with its ping and loss, the server used
// last pre-selected.
class ServerListGump : public Gump {
  public:
    ServerListGump();

    int32_t PreselectedId() const { return preselected_; }
    int32_t HighlightedId() const { return highlighted_; }
    const std::string& SelectedName() const { return selectedName_; }
    // The ping and loss texts of a server table entry as the list shows them.
    static std::string PingText(size_t entry);
    static std::string LossText(size_t entry);

    void RefreshPingColumns();
    // The three sort buttons under the list: each sets the order of the rows and rebuilds them.
    // Servers in time zone 50 always go last.
    void SortByTimeZone();
    void SortByLoad();
    // Servers the ping has no entry for go last, with those of time zone 50.
    void SortByPing();
    // Positions in the received server list, top row first.
    const std::vector<size_t>& DisplayOrder() const { return displayOrder_; }
    // The ping has new results: the next draw rebuilds the columns.
    void MarkRefreshPending() { refreshPending_ = true; }
    // Chooses a server by its id: the login server is asked for it and the window closes.
    static void SelectServer(int32_t id);
    // The choice list's report and the single-server login's choice: a server by its id.
    static void OnServerChosen(int32_t id);
    static void OnNextButton(Gump* list);
    static void OnChooseButton(Gump* list);
    static void OnBack(Gump* list);

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonUp(int32_t, int32_t) override { LetGoOfPointer(); }
    void OnRButtonUp(int32_t, int32_t) override { LetGoOfPointer(); }
    void OnKey(int key) override;
    void OnEnter() override;
    bool UsesGameAreaOffset() const override { return true; }
    bool IsClosedByCloseAll() const override { return false; }

  protected:
    void OnClosing() override;

  private:
    void ApplyOrder(const std::vector<size_t>& order);

    bool refreshPending_ = false;
    std::vector<size_t> displayOrder_;
    int32_t preselected_ = 0;
    std::string selectedName_;
    int32_t highlighted_ = 0;
    ScrollChoiceGump* list_ = nullptr;
};

// The question whether to play a character that has a password.
class PlayCharGump : public Gump {
  public:
    explicit PlayCharGump(const char* name);

    MaskedInputControl* PasswordEntry() const { return password_; }
    static void OnPlay(Gump* dialog);

    void OnLButtonDown(int32_t x, int32_t y) override { drag_.Press(*this, x, y); }
    void OnMouseDrag(int32_t x, int32_t y) override { drag_.Drag(*this, x, y); }
    void OnLButtonUp(int32_t, int32_t) override { drag_.Release(*this); }
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnEnter() override;
    void OnEscape() override;

  protected:
    void OnClosing() override;

  private:
    MaskedInputControl* password_ = nullptr;
    DialogDrag drag_;
};

// The question whether to delete a character for good.
class DeleteCharGump : public Gump {
  public:
    explicit DeleteCharGump(const char* name);

    static void OnConfirm(Gump* dialog);

    bool HitTest(int32_t, int32_t) const override { return true; }
    void OnLButtonDown(int32_t x, int32_t y) override { drag_.Press(*this, x, y); }
    void OnMouseDrag(int32_t x, int32_t y) override { drag_.Drag(*this, x, y); }
    void OnLButtonUp(int32_t, int32_t) override { drag_.Release(*this); }
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnKey(int key) override;
    void OnEnter() override;
    void OnEscape() override;

  protected:
    void OnClosing() override;

  private:
    DialogDrag drag_;
};
