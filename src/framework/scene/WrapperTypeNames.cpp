/*
 * Keeps one process-wide map from C++ type to wrapper name, filled by Register or on the first
 * query by Of. A mutex guards each access, and entries are neither changed nor erased, so the
 * references handed out stay good after the lock is released.
 */
#include "framework/scene/WrapperTypeNames.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/DemangledName.h"

namespace {

std::mutex& NamesLock() {
    static std::mutex lock;
    return lock;
}

// Node-based, so references to its names stay valid while it grows.
std::unordered_map<std::type_index, std::string>& Names() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}

// `part` must not be empty: an empty match would be found at the same place for ever.
void EraseAll(std::string& text, const std::string& part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

void ReplaceAll(std::string& text, const std::string& part, const std::string& replacement) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + replacement.size()))
        text.replace(at, part.size(), replacement);
}

}  // namespace

void WrapperTypeNames::Register(const std::type_info& type, const std::string& name) {
    const std::lock_guard<std::mutex> hold(NamesLock());
    // try_emplace keeps the first name, so registering again on each construction changes nothing,
    // nor does a name that Of has already returned.
    Names().try_emplace(std::type_index(type), name);
}

const std::string& WrapperTypeNames::Of(const std::type_info& type) {
    const std::lock_guard<std::mutex> hold(NamesLock());
    auto found = Names().find(std::type_index(type));
    if (found == Names().end())
        found = Names().emplace(std::type_index(type), Readable(engine::DemangledName(type))).first;
    return found->second;
}

std::string WrapperTypeNames::Readable(const std::string& cppName) {
    std::string name = cppName;
    // This goes before the "::" replacement, which would break the pattern: "ui::(anonymous
    // namespace)::Cell" becomes "ui::Cell", then "ui.Cell".
    EraseAll(name, "(anonymous namespace)::");
    ReplaceAll(name, "::", ".");
    return name;
}
