#pragma once

namespace platform {

// Gives the calling thread the lowest scheduling priority this user may set, so that background
// work never competes with the main loop. Failure leaves the priority as it was.
void LowerCurrentThreadPriority();

} // namespace platform
