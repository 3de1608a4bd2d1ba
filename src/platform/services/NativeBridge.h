#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/NativeObject.h"
#include "platform/services/NativeValue.h"

namespace engine {

// The platform's native interop: static fields and methods of platform classes by name, instance
// methods of platform objects, and entries of native libraries. A platform-side failure throws
// NativeBridgeError. Main thread only.
class NativeBridge {
public:
    // The engine's player class; its static field "currentActivity" holds the running activity (the
    // null object when there is none).
    static constexpr const char* kPlayerClass = "engine.android.Player";

    // A native file decryptor: path (NUL-terminated UTF-8), the address of a variable holding the output
    // buffer's address (in and out; the caller allocates with malloc and frees with free whatever the
    // variable holds afterwards), the address of the plain length (in 0, out the length). 0 is success.
    using FileDecryptor = std::function<std::int32_t(const char* path, void** buffer, std::int32_t* length)>;

    virtual ~NativeBridge() = default;

    virtual NativeValue GetStatic(const std::string& className, const std::string& field) = 0;
    virtual NativeValue CallStatic(const std::string& className, const std::string& method,
                                   const std::vector<NativeValue>& args) = 0;
    // Throws NativeBridgeError for the null object.
    virtual NativeValue Call(const NativeObject& target, const std::string& method,
                             const std::vector<NativeValue>& args) = 0;
    // The entry of a native library; empty when the library or the entry is missing.
    virtual FileDecryptor FindFileDecryptor(const std::string& library, const std::string& entry) = 0;

    // The bridge in use; a LocalNativeBridge until set.
    static NativeBridge& Current();
    static void SetCurrent(std::shared_ptr<NativeBridge> bridge);
};

}  // namespace engine
