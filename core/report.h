#pragma once

#include <cstdarg>
#include <cstdint>

// The report facility: printf-style reports into one 2048-byte buffer; the fatal one shows a box
// and ends the process.
struct ReportState {
    bool started = false;
    bool stopped = false;
    bool restarted = false;
    int32_t instanceCount = 0;
    uint8_t level = 0;
    char text[2048] = {};
};

ReportState& TheReportState();

void StartReport();
void StopReport();
int32_t GetInstanceIndex();

[[noreturn]] void ReportFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportPlain(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportV(const char* caption, const char* format, va_list arguments);
