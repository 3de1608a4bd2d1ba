#pragma once

// Fills the hooks through which lower layers read the game state: the analytics builders' game state
// and the background prefetch's room lists and catalogue. Called once at start-up.
class GameLayerHooks {
public:
    static void Install();
};
