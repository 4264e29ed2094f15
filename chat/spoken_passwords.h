#pragma once

#include <string_view>

// Whether a line typed for the speech line holds one of the player's passwords (the account's, the
// character's or the filter's): typed where a password field seemed to have the keys, it must never
// be said, answered or sent. A password of four characters or more counts anywhere in the line; a
// shorter one only as the whole line, blanks around it aside, so that it does not silence every line.
bool LineHoldsAPassword(std::u16string_view line);
