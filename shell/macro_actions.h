#pragma once

#include <cstdint>

class Gump;

// The windows the Open, Close, Minimize and Maximize actions name, by index of the window list.
void OpenGumpByName(int window);
// The first top-level window from the front that is of the named kind, or null.
Gump* FindOpenGumpOfKind(int window);

// The AllNames action: asks for the names of the mobiles and corpses in view.
void ShowAllNames();

// The Arm/Disarm action; hand 1 left, 2 right. The result says what happened.
enum class ArmOrDisarmResult { MustWait, WrongHand, Disarmed, NoBackpack, Rearmed, NothingToArm };
ArmOrDisarmResult ArmOrDisarm(int hand);
void TargetNext();
// Answers the pending target cursor with the last target; false when no cursor is up.
bool AnswerWithLastTarget();
