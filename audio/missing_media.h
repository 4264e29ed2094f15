#pragma once

// Notes a song or movie file that exists nowhere in the report, the first time it is missed only,
// so a song asked for over and over does not flood the report.
void ReportMissingMediaOnce(const char* fileName);
// Forgets what was reported (a new run of the tests).
void ForgetMissingMedia();
