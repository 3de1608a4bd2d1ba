#pragma once

// The start-up check of the settings assets the game cannot run without: ConfigurationController and
// AssetConfigController. The start-up calls Load before anything reads them.
class RequiredSettings {
public:
    // Loads both; false, with one error line naming the first missing or unreadable asset, when one fails.
    static bool Load();
};
