#pragma once

#include <string>
#include <string_view>

// Blanks the words of the obscenity list out of text: every character of every occurrence (found
// without regard to case) becomes one of "!@#$%&*" chosen by its own code unit, so the text keeps its
// length and a letter always turns into the same symbol. The search goes on after each replaced
// occurrence, so a word that its own symbols spell again cannot make it run for ever.
void FilterObscenityWide(std::u16string& text);
// The same for 8-bit text, each byte taken as the code unit of its value; at most 8191 characters.
std::string FilterObscenityAnsi(std::string_view text);
// Both passes for incoming speech: the ASCII characters through the 8-bit filter, then the whole
// text through the wide one.
void FilterIncomingSpeech(std::u16string& text);
