#pragma once

#include <mutex>

// Taken around audio and cursor work that the cursor timer must not interrupt.
std::mutex& BusyLock();
