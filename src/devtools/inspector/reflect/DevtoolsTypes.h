#pragma once

namespace reflect {

// Registers the types the devtools layer shows (the engine's classes and value types, the inspector's
// options). Called once, by TypeRegistry::Instance.
void RegisterDevtoolsTypes();

}  // namespace reflect
