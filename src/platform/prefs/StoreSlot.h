#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/prefs/KeyValueFile.h"
#include "platform/prefs/SqliteError.h"

namespace engine {

// The store file of one name in the current persistent data folder. It is opened on first use and
// opened again when the folder has changed (tests give each case its own folder). Calls from several
// threads take turns, each whole. A file that is damaged (not a database, or malformed) is set aside under
// a backup name and a new one is made, so the store works again; nothing it held is carried over.
class StoreSlot {
public:
    // `contents` names what the store holds, for the line that says it is lost.
    StoreSlot(std::string fileName, KeyValueFileOptions options, std::string contents);

    // Runs `use(KeyValueFile&)`. Any failure (the file cannot be opened, SQLite fails) is logged as
    // "<operation> failed: <reason>" and gives `neutral`; a damaged file is set aside first and `use` runs
    // once more on a new one.
    template <class R, class Use>
    R Run(std::string_view operation, R neutral, Use&& use) {
        std::lock_guard lock(_mutex);
        try {
            try {
                return use(Open());
            } catch (const SqliteError& e) {
                if (!e.IsDamage()) throw;
                SetAside(e.what());
                return use(Open());
            }
        } catch (const std::exception& e) {
            Log::Error(std::string(operation) + " failed: " + e.what());
            return neutral;
        }
    }

    // Runs `use(KeyValueFile&)` for its effect; true when it succeeded.
    template <class Use>
    bool Do(std::string_view operation, Use&& use) {
        return Run(operation, false, [&](KeyValueFile& file) {
            use(file);
            return true;
        });
    }

    // Closes the file; the next use opens it again, as a new run of the app would.
    void Close() {
        std::lock_guard lock(_mutex);
        _file.reset();
    }

private:
    KeyValueFile& Open();
    std::filesystem::path File() const;
    // Closes the file and moves it, with its log files, aside (DamagedFile).
    void SetAside(const std::string& reason);

    std::string _fileName;
    KeyValueFileOptions _options;
    std::string _contents;
    std::mutex _mutex;
    std::unique_ptr<KeyValueFile> _file;
};

}  // namespace engine
