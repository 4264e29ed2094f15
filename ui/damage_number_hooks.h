#pragma once

class Gump;

// A damage-numbers window follows its mobile: the window list moves it at each update and places it
// when it opens. The game windows fill these at start-up; an empty hook does nothing.
struct DamageNumberHooks {
    void (*updateDamageNumbersPosition)(Gump* numbers) = nullptr;
    void (*placeDamageNumbersOverMobile)(Gump* numbers) = nullptr;
};
DamageNumberHooks& TheDamageNumberHooks();
