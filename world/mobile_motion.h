#pragma once

#include <cstdint>

class Mobile;

// An action a standing mobile may play now and then.
struct IdleAnimation {
    int32_t action = 0;
    int32_t frameCount = 0;
    int32_t delay = 0;
    int32_t repeatCount = 0;
    bool backward = false;
    bool repeat = false;
};

// The idle action of a body (after "body.def") for the random pick 1 or 0.
IdleAnimation ChooseIdleAnimation(int32_t body, int32_t pick);
// Now and then a long-standing mobile plays an idle action, less often the more mobiles there are.
void PlayIdleAnimation(Mobile* mobile);
// In war mode the player turns to the mobile it fights.
void FaceCombatant();

// Where a mobile's picture stands back along its step, in pixels, with framesLeft of stepFrames
// world passes of the step still to go.
struct DrawOffset {
    int32_t x = 0;
    int32_t y = 0;
};
DrawOffset StepDrawOffset(uint8_t direction, int32_t framesLeft, int32_t stepFrames);
