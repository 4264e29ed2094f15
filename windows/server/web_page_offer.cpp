/*
 * Holds one web address in a box until the player acts on it. Offer refuses while Waiting finds an
 * open box; otherwise it links a new one and records it in TheRememberedWindows, where Waiting
 * looks. The button runs Opened, which closes the box and then calls the stored callback.
 */
#include "windows/server/web_page_offer.h"

#include "ui/gump_manager.h"
#include "windows/desktop/remembered_windows.h"

namespace {

constexpr const char* Question = "Open this web page?\n";

} // namespace

WebPageOffer::WebPageOffer(const std::string& url, void (*onOpen)(const std::string& url), Gump* focus)
    : WaitingGump(-1, -1, (Question + url).c_str(), nullptr, false, false, 0, true), url_(url),
      onOpen_(onOpen) {
    SetTypeName("web page offer");
    SetButtonCallback(Opened);
    if (focus != nullptr) {
        SetKeyboardFocus(focus);
    }
}

WebPageOffer* WebPageOffer::Offer(const std::string& url, void (*onOpen)(const std::string& url)) {
    if (Waiting() != nullptr) {
        return nullptr;
    }
    // The focus is read before the box exists, so it names the previous holder, to which the
    // constructor hands the focus back.
    auto* offer = new WebPageOffer(url, onOpen, KeyboardFocusGump());
    offer->Link(nullptr);
    TheRememberedWindows().webPageOffer = offer;
    return offer;
}

WebPageOffer* WebPageOffer::Waiting() {
    WebPageOffer* offer = TheRememberedWindows().webPageOffer.Get();
    return offer != nullptr && !offer->IsClosed() ? offer : nullptr;
}

void WebPageOffer::Opened(Gump* box) {
    auto* offer = static_cast<WebPageOffer*>(box);
    // Address and callback are copied out before Close, so nothing is read from the box
    // afterwards.
    const std::string url = offer->url_;
    void (*const onOpen)(const std::string&) = offer->onOpen_;
    offer->Close();
    if (onOpen != nullptr) {
        onOpen(url);
    }
}

void WebPageOffer::OnRButtonUp(int32_t, int32_t) {
    Close();
}
