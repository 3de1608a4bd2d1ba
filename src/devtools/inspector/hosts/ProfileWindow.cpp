/*
 * Runs the shared inspection pass on this window's own state when called.
 */
#include "devtools/inspector/hosts/ProfileWindow.h"

#include "devtools/inspector/hosts/InspectionPass.h"

namespace Framework {

void ProfileWindow::_CodeMemInspecting(ProfilerSystem*) {
    InspectionPass::Run(v, scroll, inputType);
}

}  // namespace Framework
