#pragma once

#include <string>

// A mail for the messaging connection. When any of the three edit flags is set a pre-filled mail
// window with the title opens and nothing goes out until the player sends it; with all three clear
// the mail is queued at once.
struct MessengerMail {
    bool editRecipient = false;
    bool editSubject = false;
    bool editBody = false;
    std::u16string address;
    std::u16string name;
    std::u16string subject;
    std::u16string body;
    std::u16string windowTitle;
    std::u16string senderId;
};

void SendMessengerMail(const MessengerMail& mail);
