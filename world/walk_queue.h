#pragma once

#include <array>
#include <cstdint>

// One step the player asked for. A step whose direction differs from the facing before it is a
// turn, not a move.
struct WalkStep {
    uint8_t direction = 0;
    uint8_t facingBefore = 0;
    uint8_t sequence = 0;
    bool acknowledged = false;
    bool run = false;
    // The step goes down 11 or more.
    bool fall = false;
    uint32_t sendTime = 0;
    int8_t z = 0;

    bool IsMove() const { return direction == facingBefore; }
};

// The player's walk: the steps sent and not yet both animated and acknowledged, the animation of
// the step in progress and the protocol counters.
struct WalkQueue {
    static constexpr int32_t MaxSteps = 4;

    std::array<WalkStep, MaxSteps> steps{};
    int32_t count = 0;
    // The next step to animate.
    int32_t animationIndex = 0;
    // Frames done of the step being animated.
    int32_t frame = 0;
    int32_t walkFrameCounter = 0;
    // Running state of the animated step.
    bool runState = false;
    bool falling = false;
    int32_t fallFromZ = 0;
    int32_t fallToZ = 0;
    int32_t framesPerStep = 0;
    uint8_t nextSequence = 0;
    int32_t unacknowledged = 0;
    bool locked = false;
    bool resyncRequested = false;
    // While the server leads the player, only acknowledged steps are animated.
    bool serverFollow = false;
    int32_t averageRoundTrip = 0;
    // Seconds of the tick source at the last walk request, and the tick itself.
    uint32_t lastRequestSecond = 0;
    uint32_t lastRequestTick = 0;
    // Pixels the player is drawn away from its cell in mid-step.
    int32_t walkOffsetX = 0;
    int32_t walkOffsetY = 0;

    // Kept across ResetWalkState: the view's top-left corner in world pixels, which the walk moves,
    // the player's draw height, and the countdown of server path requests.
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    int32_t playerDrawZ = 0;
    int32_t pathfindCountdown = 20;
};

// From the path follower and mouse walking: stops following; queues only while the walk is not
// locked and no step waits to be animated. The code is the direction + 1; run -1 runs when the
// pointer is away from the view centre.
void RequestWalkStep(int code, int run);
// Set in the key flags of a walk key pressed with Ctrl, in a bit the key message leaves free.
constexpr uint32_t RunKeyFlag = 1u << 25;
// From the keyboard: a repeated key (flag 0x40000000) queues only when nothing waits; RunKeyFlag
// runs.
void WalkInDirection(int code, uint32_t keyFlags);
// Server answers: an acknowledgement (0x22), a rejection with the position to take (0x21, and the
// player update 0x20 with sequence -1), and the end of a resync the player update brings.
void ConfirmWalk(int32_t sequence);
void ResyncWalk(int32_t sequence, int32_t x, int32_t y, int32_t z);
void EndWalkResyncRequest();
// The follow texts of 0x15 switch the server's lead on and off.
void SetServerFollow(bool on);
// 0x97: the server moves the player one step, confirmed at once.
void ServerMovePlayer(int32_t direction);
// 0x38: the server asks for a path walk to the goal.
void StartServerPathfind(int32_t x, int32_t y, int32_t z);
