#pragma once

void InitSystemSurvey();
