#pragma once

void InitLocalisation();
void InitLocalTranslation();
void ShutdownLocalisation();
