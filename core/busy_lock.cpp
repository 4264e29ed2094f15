/*
 * Hands every caller the same mutex, made on the first call.
 */
#include "core/busy_lock.h"

std::mutex& BusyLock() {
    static std::mutex lock;
    return lock;
}
