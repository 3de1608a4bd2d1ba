#include "platform/prefs/StoreSlot.h"

#include "platform/engine/Application.h"

namespace engine {

StoreSlot::StoreSlot(std::string fileName, KeyValueFileOptions options)
    : _fileName(std::move(fileName)), _options(options) {}

KeyValueFile& StoreSlot::Open() {
    const std::filesystem::path file = std::filesystem::path(Application::PersistentDataPath()) / _fileName;
    if (!_file || _file->File() != file) {
        _file.reset();
        _file = std::make_unique<KeyValueFile>(file, _options);
    }
    return *_file;
}

}  // namespace engine
