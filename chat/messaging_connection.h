#pragma once

// The line-based messaging connection, polled last in every connection pump.
void PollMessagingConnection();
