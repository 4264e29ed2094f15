/*
 * Shows the shared address store in two windows: one for writing to an entry, deleting it or
 * describing it, and one that hands a chosen entry back to the window that asked. Each kind has
 * one slot among the open windows, and a new window closes the earlier one before taking it. In
 * the address book a button only opens a dialog with an action code; the answer comes back through
 * OnDialogResult or OnTextResult, which read the selection again, change the store and tell the
 * service. Entries are passed around as indexes, so they are checked at each use.
 */
#include "messenger/messenger_lines.h"
#include "messenger/messenger_list_controls.h"
#include "messenger/messenger_mail_text.h"
#include "messenger/messenger_open_windows.h"
#include "messenger/messenger_outbox.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_windows.h"
#include "ui/button.h"

#include <string>

namespace {

constexpr char16_t DeleteCardOf[] = u"This will permanently delete the greeting card you gave ";
constexpr char16_t AreYouSure[] = u". Are you sure you want to do this?";

Weak<Gump>& BookSlot() {
    return TheMessengerOpenWindows().addressBook;
}
Weak<Gump>& PickerSlot() {
    return TheMessengerOpenWindows().addressPicker;
}

// The store can be emptied and filled again by a list from the service while a window is open, so
// an index kept by a list control may no longer exist.
bool ValidAddress(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < TheAddressStore().Count();
}

} // namespace

// A closed window still in the slot counts as none. The cast relies on the slot holding nothing
// but an address book, so no other kind of window may be stored there.
MessengerAddressBookGump* AddressBookWindow() {
    Gump* gump = BookSlot().Get();
    return gump != nullptr && !gump->IsClosed() ? static_cast<MessengerAddressBookGump*>(gump) : nullptr;
}

MessengerAddressPickerGump* AddressPickerWindow() {
    Gump* gump = PickerSlot().Get();
    return gump != nullptr && !gump->IsClosed() ? static_cast<MessengerAddressPickerGump*>(gump) : nullptr;
}

// The address book.

MessengerAddressBookGump::MessengerAddressBookGump(Gump*, int32_t x, int32_t y, int32_t width, int32_t height)
    : MessengerGump(0) {
    SetTypeName("messenger address book gump");
    // This must come before the slot is set, or the lookup would find the window under
    // construction and close it.
    if (MessengerAddressBookGump* earlier = AddressBookWindow()) {
        earlier->Close();
    }
    BookSlot() = this;
    SetTitle(u"Addresses", false);
    list_ = new AddressListControl(this, 0);
    // The base class lays out whatever listControl points to; list_ keeps the exact type for
    // asking the selection.
    listControl = list_;
    CreateStandardControl(2, 0);
    CreateStandardControl(0, 0);
    // The standard hint of this control speaks of sending, but here it opens a new message, so it
    // gets its own text.
    CreateStandardControl(6, 1, u"Write a message to this address");
    CreateStandardControl(9, 2);
    CreateStandardControl(11, 5);
    // The minimum comes before Relayout, which raises smaller sizes to it: a width of 300 becomes
    // 400. SetBounds comes before it too, since Relayout keeps the position it finds.
    SetMinimumSize(400, 400);
    SetBounds(x, y, width, height);
    Relayout(width, height);
    Link(nullptr);
}

MessengerAddressBookGump::~MessengerAddressBookGump() {
    // The slot is emptied only if it still names this window; a newer address book may have taken
    // it since this one closed.
    if (BookSlot().Get() == this) {
        BookSlot() = nullptr;
    }
}

void MessengerAddressBookGump::OnClosing() {
    if (BookSlot().Get() == this) {
        BookSlot() = nullptr;
    }
}

int32_t MessengerAddressBookGump::Selection() const {
    return ValidAddress(list_->Selected()) ? list_->Selected() : -1;
}

// All three commands work on the selected entry, so without a valid selection nothing happens,
// whichever button was pressed.
void MessengerAddressBookGump::OnCommand(int32_t id) {
    const int32_t selection = Selection();
    if (selection < 0) {
        return;
    }
    const MessengerAddress& entry = TheAddressStore().At(static_cast<size_t>(selection));
    switch (id) {
    case 6:
        new ReplyMessageGump(this, 5, 5, Width(), Height(), selection, -1, -1);
        return;
    case 9:
        // Half the box's size is subtracted to centre it: in a window of 800 by 600 it starts at
        // 270, 205. Nothing is deleted until the box reports DeleteCardAction.
        new MessengerNoticeBox(this, Width() / 2 - 130, Height() / 2 - 95, 260, 190, DeleteCardAction,
                               DeleteCardOf + MessengerRecipientText(entry) + AreYouSure, 0);
        return;
    case 11:
        new EditDescriptionGump(this, Width() / 2 - 125, Height() / 2 - 75, 250, 150, EditDescriptionAction,
                                entry.name, entry.description);
        return;
    default:
        return;
    }
}

bool MessengerAddressBookGump::OnDialogResult(int32_t action, int32_t, int32_t) {
    // Asked anew, because the selection or the store may have changed while the dialog was open.
    const int32_t selection = Selection();
    if (action == DeleteCardAction && selection >= 0) {
        // The line for the service is built from the entry, so it has to be sent before the entry
        // leaves the store. The list is then requested again.
        SendMessengerCommand(GmsDeleteCard,
                             MessengerAddressLine(TheAddressStore().At(static_cast<size_t>(selection))));
        TheAddressStore().Delete(static_cast<size_t>(selection));
        SendMessengerCommand(GmsRequestList, u"");
    }
    // Zeros keep the current size; the call repaints the frame and lays out the list again.
    Relayout(0, 0);
    return true;
}

void MessengerAddressBookGump::OnTextResult(int32_t action, std::u16string_view text) {
    const int32_t selection = Selection();
    if (action == EditDescriptionAction && selection >= 0) {
        AddressStore& store = TheAddressStore();
        // The store is changed first and the line is built from the stored entry, so the service
        // receives the shortened description.
        store.SetDescription(static_cast<size_t>(selection), text.substr(0, MessengerFieldUnits));
        SendMessengerCommand(GmsEditAddress,
                             u"<" + OwnMessengerAddress() + u"> " +
                                 MessengerAddressLine(store.At(static_cast<size_t>(selection))));
    }
    Relayout(0, 0);
}

// Runs before each drawing of the window, so the buttons follow the selection without being told
// of changes. System entries can be neither deleted nor described, and no second message can be
// begun while a compose window is open. The three controls must have been created in the
// constructor, as they are used without a null test.
void MessengerAddressBookGump::UpdateButtonStates() {
    const int32_t selection = Selection();
    const bool editable = selection >= 0 && !TheAddressStore().At(static_cast<size_t>(selection)).systemEntry;
    Control(6)->SetDisabled(ComposeWindow() != nullptr || selection < 0);
    Control(9)->SetDisabled(!editable);
    Control(11)->SetDisabled(!editable);
}

// The address picker.

MessengerAddressPickerGump::MessengerAddressPickerGump(Gump* owner, int32_t x, int32_t y, int32_t width,
                                                       int32_t height)
    : MessengerGump(0), owner_(owner) {
    SetTypeName("messenger address picker gump");
    if (MessengerAddressPickerGump* earlier = AddressPickerWindow()) {
        earlier->Close();
    }
    PickerSlot() = this;
    SetTitle(u"Addresses", false);
    list_ = new AddressListControl(this, 0);
    listControl = list_;
    CreateStandardControl(2, 0);
    CreateStandardControl(0, 0);
    CreateStandardControl(3, 1);
    CreateStandardControl(4, 5);
    SetMinimumSize(400, 200);
    SetBounds(x, y, width, height);
    Relayout(width, height);
    Link(nullptr);
}

MessengerAddressPickerGump::~MessengerAddressPickerGump() {
    if (PickerSlot().Get() == this) {
        PickerSlot() = nullptr;
    }
}

void MessengerAddressPickerGump::OnClosing() {
    if (PickerSlot().Get() == this) {
        PickerSlot() = nullptr;
    }
}

void MessengerAddressPickerGump::OnCommand(int32_t id) {
    if (id == 3) {
        Gump* owner = owner_.Get();
        // The owner may have closed since the picker was opened, so it is tested before it is
        // told. It receives an index into the address store, not the entry. The picker closes in
        // either case.
        if (owner != nullptr && !owner->IsClosed() && ValidAddress(list_->Selected())) {
            owner->OnDialogResult(PickRecipientAction, list_->Selected(), 0);
        }
        Close();
    } else if (id == 4) {
        Close();
    }
}
