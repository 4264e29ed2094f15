#pragma once

#include "ui/waiting_gump.h"

#include <string>

// A web address the server asked to show waits in this box until the player clicks its button; a
// right click dismisses it. Keys are left to whatever had the focus, so an Enter typed into the speech
// line never opens it. Only one waits at a time: while it is open, further addresses are dropped,
// so a server cannot start the desktop's opener on its own nor pile boxes up.
class WebPageOffer : public WaitingGump {
  public:
    // The box for the address, linked at the front; null while another one waits.
    static WebPageOffer* Offer(const std::string& url, void (*onOpen)(const std::string& url));
    static WebPageOffer* Waiting();

    const std::string& Url() const { return url_; }
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnKey(int) override {}

  private:
    WebPageOffer(const std::string& url, void (*onOpen)(const std::string& url), Gump* focus);
    static void Opened(Gump* box);

    std::string url_;
    void (*onOpen_)(const std::string& url);
};
