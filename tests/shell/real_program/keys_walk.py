"""Keys and the macro editor as a player meets them: Alt and Ctrl chords without a macro type nothing
into the speech line, and the macro editor's command list opens on a click and shows its entries."""

import time

from create_walk import OPTIONS_CANCEL, OPTIONS_TAB_CENTRES, in_options, transitions
from little_things_walk import FIRST_SWATCH, PICKER, REPUTATION_TAB
from options_walk import (FILTER_SET_PASSWORD, MACRO_BUTTON_SIZE, MACRO_BUTTONS, NEW_PASSWORD, PASSWORD_BACK,
                          REPEAT_PASSWORD, centre_of, on_screen)
from x_session import changed_share, holds_within, wait_for

# Chords that no demo macro takes (the demo's macros are Alt+M and Alt+C).
UNBOUND_CHORDS = ("alt+q", "alt+z", "ctrl+1", "ctrl+alt+c")
# The macro page's command list at (130, 220) in the options window, 314 x 70: its first row at
# (10, 14) in it with the command field (78 x 21) at (4, 4) and the argument field 4 pixels right of
# that; the down arrow at (306, 56). The command list below the field, 82 pixels wide and 148 high
# (ten rows of 14 between its top and bottom pieces), its first row 4 pixels down.
COMMAND_ROWS = (130, 220, 314, 70)
COMMAND_FIELD = (144, 238, 78, 21)
ARGUMENT_FIELD = (144 + 82, 238, 78, 21)
DOWN_ARROW = (130 + 306, 220 + 56, 12, 12)
COMMAND_LIST = (142, 238 + 21 + 1, 82, 148)
BELOW_COMMAND_ROWS = (142, 220 + 70, 82, 238 + 22 + 148 - 290)
# A point on the ignore list's first row, right of its text "(new)": the list at (291, 141), its rows
# from x 10, 136 wide, the first 3 pixels down and 17 high.
IGNORE_FIRST_ROW = (291 + 10 + 100, 141 + 3 + 8)
# The words over each password entry: a line of text 18 pixels above it.
LABEL_RISE = 18
# The face of the colour picker's confirm button inside its 3-pixel rim: the button is 40 x 20 at
# (208, 138) in the picker.
PICKER_CONFIRM_FACE = (PICKER[0] + 208 + 3, PICKER[1] + 138 + 3, 34, 14)
THIRD_ENTRY = (142 + 4, 238 + 22 + 4 + 2 * 14, 74, 14)


class KeysWalk:
    """Mixed into the real-program Run: uses its keys, pictures, the demo server's log and check, and
    the options window's helpers from CreateWalk and OptionsWalk."""

    def type_nothing_with_chords(self):
        """With no window holding the keys, "=", the chords and "k", then Enter, say the staff command
        "=k": a chord's letter never joins the line."""
        said = self.logged("staff command =")
        self.x.type("=")
        for chord in UNBOUND_CHORDS:
            self.x.key(chord)
        self.x.type("k")
        time.sleep(0.5)
        self.x.key("Return")
        wait_for("the line said", lambda: self.logged("staff command =") > said, 30)
        line = self.server_log().split("staff command ")[-1].splitlines()[0]
        self.check(line == "=k", "Alt and Ctrl chords without a macro type nothing into the speech line "
                   "(%s, then k, said %r)" % (", ".join(UNBOUND_CHORDS), line))

    def choose_from_the_command_list(self):
        """Options, Macros, New: one blank row and no scroll arrow beside it. One click on its empty
        command field opens the command list, which stays open and shows its entries; a click on the
        third entry puts that command in the field, the list closes and the command's text field
        appears beside it. Cancel keeps the macros as they were."""
        options = self.open_the_options("command_list_options")
        macros = self.turn_to_tab(4, options, "command_list_macros")
        new = MACRO_BUTTONS["new"]
        self.press(centre_of((new[0], new[1], *MACRO_BUTTON_SIZE)))
        self.rest()
        blank = self.change_in(macros, COMMAND_ROWS, "the new macro's blank row")
        time.sleep(0.5)
        blank = self.picture("command_list_new_macro")
        self.check(len(blank.colours(*on_screen(DOWN_ARROW))) == 1,
                   "a new macro's one blank row has no scroll arrow beside it")

        self.press(centre_of(COMMAND_FIELD))
        self.rest()
        opened = self.change_in(blank, COMMAND_LIST, "the command list", 30)
        # The click has ended: the list is still there a moment later, not closed by the release.
        time.sleep(1)
        shown = self.picture("command_list_open")
        self.check(opened is not None and transitions(shown, on_screen(COMMAND_LIST)) >= 200,
                   "one click on the command field opens the command list, which stays open and shows "
                   "its entries (%d changes of colour along its rows)" % transitions(shown, on_screen(COMMAND_LIST)))

        self.press(centre_of(THIRD_ENTRY))
        self.rest()
        chosen = self.change_in(shown, BELOW_COMMAND_ROWS, "the chosen command", 30)
        time.sleep(0.5)
        chosen = self.picture("command_list_chosen")
        self.check(chosen is not None and changed_share(blank, chosen, on_screen(BELOW_COMMAND_ROWS)) < 0.05 and
                   transitions(chosen, on_screen(COMMAND_FIELD)) > transitions(blank, on_screen(COMMAND_FIELD)) + 10,
                   "a click on an entry puts its command in the field and closes the list")
        self.check(chosen is not None and chosen.differs(blank, *on_screen(ARGUMENT_FIELD)),
                   "the chosen command's text field appears beside it")
        self.close_the_options(OPTIONS_CANCEL, chosen, "Cancel closes the options window")

    def read_the_picker_confirm_button(self):
        """The colour picker's confirm button carries its word. A right click closes the picker,
        Cancel the options window."""
        options = self.open_the_options("confirm_options")
        self.press(OPTIONS_TAB_CENTRES[REPUTATION_TAB])
        self.point_at((320, 440))
        tab = self.wait_for_picture("the Reputation tab", lambda p: p.differs(options, 60, 37, 520, 30))
        time.sleep(0.5)
        tab = self.picture("confirm_tab")
        self.press(FIRST_SWATCH)
        self.point_at((600, 440))
        self.wait_for_picture("the colour picker", lambda p: changed_share(tab, p, PICKER) > 0.5)
        time.sleep(0.5)
        picker = self.picture("confirm_picker")
        self.check(transitions(picker, PICKER_CONFIRM_FACE) >= 20, "the colour picker's confirm button shows its word")
        self.press((PICKER[0] + 140, PICKER[1] + 20), button=3)
        self.wait_for_picture("the picker to close", lambda p: changed_share(picker, p, PICKER) > 0.3)
        time.sleep(0.5)
        self.close_the_options(OPTIONS_CANCEL, self.picture(), "Cancel closes the options window")

    def read_the_password_labels(self):
        """The filter page's set-password button opens the password page, whose two entries each have
        words over them. Back, then Cancel."""
        options = self.open_the_options("labels_options")
        page = self.turn_to_tab(9, options, "labels_filter_page")
        self.press_in_options(FILTER_SET_PASSWORD)
        self.rest()
        self.change_in(page, NEW_PASSWORD, "the password page")
        time.sleep(0.5)
        passwords = self.picture("labels_password_page")
        for name, entry in (("new", NEW_PASSWORD), ("repeated", REPEAT_PASSWORD)):
            left, top = on_screen(entry)[:2]
            words = (left, top - LABEL_RISE, entry[2], LABEL_RISE - 2)
            self.check(transitions(passwords, words) >= 20, "the %s password's entry has words over it" % name)
        self.press_in_options(PASSWORD_BACK)
        self.rest()
        self.change_in(passwords, NEW_PASSWORD, "the filter page again")
        time.sleep(0.5)
        self.close_the_options(OPTIONS_CANCEL, self.picture(), "Cancel closes the options window")

    def ask_for_a_player_to_ignore(self):
        """On the filter page a double click on the ignore list's "(new)" row asks for the player to
        ignore: targeting starts, which Escape then cancels with the target answer the server hears.
        Cancel."""
        options = self.open_the_options("ignore_options")
        self.turn_to_tab(9, options, "ignore_filter_page")
        answers = self.logged("received 0x6C")
        self.press(in_options(*IGNORE_FIRST_ROW), repeat=2)
        time.sleep(1)
        self.x.key("Escape")
        cancelled = holds_within(lambda: self.logged("received 0x6C") > answers, 10)
        self.check(cancelled, "a double click on the ignore list's (new) row asks for a player to target, and "
                   "Escape cancels it (the server heard %d target answers)" % (self.logged("received 0x6C") - answers))
        time.sleep(0.5)
        self.close_the_options(OPTIONS_CANCEL, self.picture("ignore_cancelled"), "Cancel closes the options window")
