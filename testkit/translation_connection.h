#pragma once

#include "chat/chat_settings.h"
#include "chat/translation_client.h"
#include "testkit/translation_peer.h"

namespace testkit {

// Points the program's translation client at the test's own translation server, starts it with
// the speech language given, and answers whether the server took the connection.
inline bool ConnectTranslationTo(TranslationPeer& peer, const char* speechLanguage) {
    EnableTranslation();
    SetTranslationServerAddress(LoopbackAddress);
    SetTranslationServerPort(peer.Port());
    StartTranslation();
    SetTranslationSpeechLanguage(speechLanguage);
    return peer.Accept();
}

} // namespace testkit
