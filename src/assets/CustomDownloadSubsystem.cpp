#include "assets/CustomDownloadSubsystem.h"

void CustomDownloadSubsystem::Update(float) {}
