#pragma once

#include "shell/hardware_summary.h"

#include <string>

// The text of "metrics.txt" for a survey, with "\n" line ends (the file is written with CR LF).
std::string FormatMetricsReport(const SystemSurvey& survey);
