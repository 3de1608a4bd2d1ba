#pragma once

#include "framework/IInitable.h"
#include "framework/SubSystem.h"
#include "platform/engine/TypeName.h"

// Starts the save manager with the game's save records and reads the local save; a save that cannot be
// read leaves the records at their defaults. Main thread only.
class StorageSubSystem : public SubSystem, public IInitable {
public:
    void Init() override;
    void Release() override;
};

ENGINE_TYPE_NAME(StorageSubSystem, "StorageSubSystem")
