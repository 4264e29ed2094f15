#pragma once

void LoadHues();
