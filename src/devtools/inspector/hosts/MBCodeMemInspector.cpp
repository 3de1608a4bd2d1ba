/*
 * Forwards each GUI event to the shared pass with this component's own state.
 */
#include "devtools/inspector/hosts/MBCodeMemInspector.h"

#include "devtools/inspector/hosts/InspectionPass.h"

namespace Framework {

void MBCodeMemInspector::OnGui() {
    InspectionPass::Run(v, scroll, inputType);
}

}  // namespace Framework
