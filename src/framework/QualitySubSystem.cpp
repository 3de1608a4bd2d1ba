#include "framework/QualitySubSystem.h"

void QualitySubSystem::Start() {}
