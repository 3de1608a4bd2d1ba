/*
 * Keeps text credentials in a file of their own, apart from the settings, by passing each call to
 * one shared slot. Writes and deletes return the slot's success flag, so a caller can tell whether
 * the change was stored.
 */
#include "platform/prefs/SecureStore.h"

#include "platform/prefs/StoreSlot.h"

namespace engine {
namespace {

StoreSlot& Slot() {
    static StoreSlot slot(SecureStore::FileName, {.ownerOnly = true, .syncEachWrite = true},
                          "the stored credentials, the login tokens among them");
    return slot;
}

}  // namespace

bool SecureStore::Set(std::string_view name, std::string_view text) {
    return Slot().Do("SecureStore write", [&](KeyValueFile& file) { file.Put(name, text); });
}

std::optional<std::string> SecureStore::Get(std::string_view name) {
    // A missing name, a value that is not text and a failed read all give nullopt.
    return Slot().Run("SecureStore read", std::optional<std::string>(),
                      [&](KeyValueFile& file) { return file.GetAs<std::string>(name); });
}

bool SecureStore::Delete(std::string_view name) {
    return Slot().Do("SecureStore delete", [&](KeyValueFile& file) { file.Delete(name); });
}

bool SecureStore::DeleteAll() {
    return Slot().Do("SecureStore delete all", [](KeyValueFile& file) { file.DeleteAll(); });
}

void SecureStore::Reload() {
    Slot().Close();
}

}  // namespace engine
