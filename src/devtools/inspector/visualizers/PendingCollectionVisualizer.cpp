/*
 * Draws the name as a label, ignores the value and its type, and always reports no change.
 */
#include "devtools/inspector/visualizers/PendingCollectionVisualizer.h"

#include "devtools/inspector/GUITools.h"

namespace DataInspector {

bool PendingCollectionVisualizer::InspectSelf(Inspector&, const std::string& name, reflect::Value&,
                                              const reflect::TypeInfo*) {
    GUITools::LabelField(name);
    return false;
}

}  // namespace DataInspector
