#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

inline constexpr uint32_t DemoDogNamePrompt = 0x44;

// What the demo world answers to a line the player says (a staff command, a line beginning with "=",
// is carried out and answered with a system line alone): the line above the player, a system line,
// the dog's owner calling out in a speech type of her own and a party message from her; the word
// "name" also asks for the dog's new name with a text prompt. Whole server packets.
std::vector<std::vector<uint8_t>> DemoSpeechAnswers(uint32_t player, const std::string& character,
                                                    uint8_t type, uint16_t hue, uint16_t font,
                                                    const std::u16string& text);

// The new name a reply to the dog's name prompt (0x9A, reply type 1) gives, or empty.
std::string DemoPromptReplyName(const std::vector<uint8_t>& reply);
// The system line that tells the new name.
std::vector<uint8_t> DemoSystemLine(const std::u16string& text);

} // namespace testkit
