#pragma once

void SaveDesktop();
