#pragma once

// Fills the model loader of model units with NewDecoAssetManager's request of scene-object templates.
// Called once at start-up.
class DecoModelLoader {
public:
    static void Install();
};
