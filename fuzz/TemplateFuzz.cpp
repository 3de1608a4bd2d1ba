// Templates as a bundle or a file delivers them, parsed and built into objects as a window is.
#include "platform/assets/Template.h"
#include "platform/engine/Lifecycle.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareOnce();
    const auto parsed = engine::Template::Parse(fuzz::AsText(data, size), "fuzz");
    if (!parsed) return 0;
    if (const auto object = parsed->Instantiate()) engine::DestroyImmediate(object);
    return 0;
}
