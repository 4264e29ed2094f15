#include "core/report.h"
#include "core/exit_handlers.h"
#include "core/hook_tables.h"

#include "platform/display.h"
#include "platform/instance_marker.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Held for the life of the process so that later instances count this one.
platform::InstanceMarker& ReportMarker() {
    static platform::InstanceMarker marker;
    return marker;
}

constexpr uint8_t FatalLevel = 0x3F;
constexpr uint8_t ErrorLevel = 0x1F;
constexpr uint8_t MessageLevel = 0x15;
constexpr uint8_t ShowsBoxBits = 0x20 | 0x08;

void ReportAtLevel(uint8_t level, const char* caption, const char* format, va_list arguments) {
    TheReportState().level = level;
    ReportV(caption, format, arguments);
}

} // namespace

ReportState& TheReportState() {
    return ContextObject<ReportState>();
}

void StartReport() {
    ReportState& state = TheReportState();
    state.started = true;
    // A marker another process holds means another client runs.
    const auto result = ReportMarker().IsHeld() ? platform::InstanceMarker::Result::Created
                                                : ReportMarker().Acquire("report");
    state.instanceCount = result == platform::InstanceMarker::Result::AlreadyHeld ? 1 : 0;
}

void StopReport() {
    ReportState& state = TheReportState();
    if (state.started) {
        state.stopped = true;
    }
}

int32_t GetInstanceIndex() {
    return TheReportState().instanceCount;
}

void ReportV(const char* caption, const char* format, va_list arguments) {
    if (caption == nullptr && format == nullptr) {
        return;
    }
    ReportState& state = TheReportState();
    if (!state.started) {
        StartReport();
    }
    state.text[0] = '\0';
    if (format != nullptr) {
        std::vsnprintf(state.text, sizeof state.text, format, arguments);
    }
    if (state.stopped) {
        state.restarted = true;
    }
    if ((state.level & ShowsBoxBits) == ShowsBoxBits) {
        platform::TheDisplay().ShowMessageBox(state.text, caption ? caption : "",
                                              platform::MessageBoxIcon::Error);
    }
}

void ReportFatal(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The box is the one place the words go: without a screen to show it on, the display writes
    // "fatal: <text>" to the standard error instead.
    ReportAtLevel(FatalLevel, "fatal", format, arguments);
    va_end(arguments);
    // A fatal report is an error exit: a launcher or a test must be able to tell it from a normal end.
    EndProcess(1);
}

void ReportError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    ReportAtLevel(ErrorLevel, "error", format, arguments);
    va_end(arguments);
}

void ReportMessage(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    ReportAtLevel(MessageLevel, "message", format, arguments);
    va_end(arguments);
}

void ReportPlain(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    ReportAtLevel(MessageLevel, "", format, arguments);
    va_end(arguments);
}
