/*
 * Finds the store's path, keeps at most one file open for it and replaces a damaged one. Opening
 * and setting aside take no lock themselves: Run calls them while holding it.
 */
#include "platform/prefs/StoreSlot.h"

#include "platform/engine/Application.h"
#include "platform/prefs/DamagedFile.h"

namespace engine {

StoreSlot::StoreSlot(std::string fileName, KeyValueFileOptions options, std::string contents)
    : _fileName(std::move(fileName)), _options(options), _contents(std::move(contents)) {}

std::filesystem::path StoreSlot::File() const {
    return std::filesystem::path(Application::PersistentDataPath()) / _fileName;
}

KeyValueFile& StoreSlot::Open() {
    const std::filesystem::path file = File();
    if (!_file || _file->File() != file) {
        // The old file closes before the new one opens. If opening throws, the slot stays empty
        // and the next call tries again.
        _file.reset();
        _file = std::make_unique<KeyValueFile>(file, _options);
    }
    return *_file;
}

void StoreSlot::SetAside(const std::string& reason) {
    // The file must be closed before it is moved; the empty slot also makes the next Open create a
    // new one.
    _file.reset();
    const std::filesystem::path backup = DamagedFile::SetAside(File());
    Log::Error(_fileName + " is damaged (" + reason + "); it is kept as " + backup.filename().string() +
               " and a new one is made: what it held (" + _contents + ") is not carried over");
}

}  // namespace engine
