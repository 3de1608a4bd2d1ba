/*
 * Turns an exception pointer into text by rethrowing it and reading the type, message and wrapped
 * exception in the handler. Only one level is unpacked: a caller walks a chain by passing `inner`
 * to Of again until it is null.
 */
#include "analytics/ExceptionDescription.h"

#include <cxxabi.h>

#include <string_view>

#include "platform/engine/DemangledName.h"

namespace {

// The readable name of the type being handled; std::throw_with_nested's wrapper gives the wrapped type.
std::string HandledTypeName() {
    // Gives a type only while an exception is being handled, so this must be called inside a catch
    // block.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) return "unknown";
    std::string name = engine::DemangledName(*type);
    constexpr std::string_view kNestedWrapper = "std::_Nested_exception<";
    // "std::_Nested_exception<std::runtime_error>" becomes "std::runtime_error": the prefix and
    // the closing bracket are cut.
    if (name.starts_with(kNestedWrapper) && name.ends_with('>'))
        name = name.substr(kNestedWrapper.size(), name.size() - kNestedWrapper.size() - 1);
    return name;
}

std::exception_ptr InnerOf(const std::exception& error) {
    // The two classes are unrelated, so only a run-time cast can tell whether the thrown object
    // also derives from std::nested_exception.
    const auto* nested = dynamic_cast<const std::nested_exception*>(&error);
    return nested ? nested->nested_ptr() : nullptr;
}

}  // namespace

namespace MirelSDK {

ExceptionDescription ExceptionDescription::Of(const std::exception_ptr& error) {
    ExceptionDescription description;
    if (!error) return description;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        description.typeName = HandledTypeName();
        description.message = caught.what();
        description.inner = InnerOf(caught);
    } catch (...) {
        // A thrown value outside std::exception, such as an int, has no what(), so only its type
        // name is filled.
        description.typeName = HandledTypeName();
    }
    return description;
}

}  // namespace MirelSDK
