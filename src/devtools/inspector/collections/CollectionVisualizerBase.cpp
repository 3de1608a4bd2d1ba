/*
 * Draws the count and size rows of a collection and hands its elements to
 * GUIContainerTools::EditDict, passing itself as the parser. The editor then calls back for keys,
 * reads and writes. For indexed collections the keys are boxed int32 positions, which Get and Set
 * unbox again.
 */
#include "devtools/inspector/collections/CollectionVisualizerBase.h"

#include <algorithm>

#include "devtools/inspector/GameGUITools.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "platform/engine/gui/ImmediateGui.h"

namespace DataInspector {

using reflect::Value;

bool CollectionVisualizerBase::InspectSelf(Inspector&, const std::string&, Value& value, const reflect::TypeInfo*) {
    if (!value) engine::ImmediateGui::Label("null");
    else if (ShowSize()) engine::ImmediateGui::Label("Count: " + std::to_string(Size(value)));
    engine::ImmediateGui::FlexibleSpace();
    return false;
}

bool CollectionVisualizerBase::InspectChildren(Inspector& inspector, const std::string& path, Value& value,
                                               const reflect::TypeInfo*) {
    if (!value) return false;
    if (Resizable(value)) {
        const int size = Size(value);
        // The current size is also the fallback, so unreadable text leaves `typed` equal to
        // `size`. Typing -3 gives 0, which resizes a collection of 4 but does nothing to an empty
        // one.
        const int typed = std::max(0, GameGUITools::IntField("Size", size, size));
        if (typed != size) {
            // Resize may return another object, so the result replaces `value` and true makes the
            // caller pass it on. The elements are not drawn in this pass.
            value = Resize(value, typed);
            return true;
        }
    }
    return GUIContainerTools::EditDict(inspector, path, value, *this);
}

int IndexedCollectionVisualizer::Size(const Value& collection) {
    return collection.RuntimeType()->Collection().count(collection);
}

// Keys run from 0 to count - 1, so an empty collection yields none.
std::vector<Value> IndexedCollectionVisualizer::Keys(const Inspector::Options&, const Value& collection) {
    std::vector<Value> keys;
    const int count = Size(collection);
    keys.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) keys.push_back(reflect::Box(static_cast<int32_t>(i)));
    return keys;
}

Value IndexedCollectionVisualizer::Get(const Value& collection, const Value& key) {
    return collection.RuntimeType()->Collection().getAt(collection, key.As<int32_t>(reflect::TypeOf<int32_t>()));
}

void IndexedCollectionVisualizer::Set(const Value& collection, const Value& key, const Value& value) {
    collection.RuntimeType()->Collection().setAt(collection, key.As<int32_t>(reflect::TypeOf<int32_t>()), value);
}

}  // namespace DataInspector
