#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

// On a content object with a grid layout: makes the content exactly as tall as its rows of active
// children (at least one column), at start and on SetGridSize.
class FitGridHight : public engine::Component {
public:
    void SetGridSize();

protected:
    void OnStart() override { SetGridSize(); }
};

ENGINE_REGISTER_COMPONENT(FitGridHight, "FitGridHight")
