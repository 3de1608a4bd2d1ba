/*
 * Test fixture that points the application at a fresh temporary folder, closes both stores around
 * each test so that no open file carries over, and finally restores the previous path.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SecureStore.h"

namespace engine::testing_prefs {

// Gives each test its own persistent data folder and closed stores.
class TempDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs the six trailing X and overwrites them in place, hence the modifiable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        _previous = Application::PersistentDataPath();
        Application::SetPersistentDataPath(_folder.string());
        CloseStores();
    }

    void TearDown() override {
        // The stores are closed before their folder is deleted.
        CloseStores();
        Application::SetPersistentDataPath(_previous);
        // With an error code, a failed cleanup does not throw out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    static void CloseStores() {
        Prefs::Reload();
        SecureStore::Reload();
    }

    const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path _folder;
    std::string _previous;
};

}  // namespace engine::testing_prefs
