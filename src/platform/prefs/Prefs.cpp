/*
 * Turns typed settings calls into operations on one shared key-value file. Setters widen their
 * value to a storable type, and getters ask for exactly that type and otherwise give the caller's
 * default. All of them end in the slot, which locks for the whole operation, opens the file when
 * needed and turns a failure into a log line and a neutral result.
 */
#include "platform/prefs/Prefs.h"

#include <limits>
#include <vector>

#include "platform/prefs/StoreSlot.h"

namespace engine {
namespace {

StoreSlot& Slot() {
    // Built on the first call, which C++ makes safe between threads; the file itself opens only
    // when an operation needs it.
    static StoreSlot slot(Prefs::FileName, {.ownerOnly = true, .syncEachWrite = false},
                          "the save, the payment and credit journals among the stored settings");
    return slot;
}

template <class V>
std::optional<V> GetAs(std::string_view key) {
    // A missing key, a value of another type and a failed read all come back as nullopt.
    return Slot().Run("Prefs read", std::optional<V>(),
                      [&](KeyValueFile& file) { return file.GetAs<V>(key); });
}

void Put(std::string_view key, SqliteArg value) {
    Slot().Do("Prefs write", [&](KeyValueFile& file) { file.Put(key, value); });
}

}  // namespace

void Prefs::SetString(std::string_view key, std::string_view value) {
    Put(key, value);
}

void Prefs::SetStrings(std::span<const std::pair<std::string_view, std::string_view>> entries) {
    // Only views are rewrapped here, so the caller's texts must stay alive until PutAll returns.
    const std::vector<std::pair<std::string_view, SqliteArg>> values(entries.begin(), entries.end());
    Slot().Do("Prefs write", [&](KeyValueFile& file) { file.PutAll(values); });
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return GetAs<std::string>(key).value_or(std::string(defaultValue));
}

void Prefs::SetInt(std::string_view key, int value) {
    Put(key, static_cast<int64_t>(value));
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const std::optional<int64_t> value = GetAs<int64_t>(key);
    // The store holds 64 bits: a stored 3000000000 does not fit a 32-bit int and gives the default
    // instead of a truncated number.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(*value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    Put(key, static_cast<double>(value));
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    // Every float fits a double exactly, so narrowing gives back the value that was set. A key
    // last set with SetInt holds an integer and gives the default.
    return static_cast<float>(GetAs<double>(key).value_or(defaultValue));
}

bool Prefs::HasKey(std::string_view key) {
    return Slot().Run("Prefs read", false, [&](KeyValueFile& file) { return file.Get(key).has_value(); });
}

void Prefs::DeleteKey(std::string_view key) {
    Slot().Do("Prefs delete", [&](KeyValueFile& file) { file.Delete(key); });
}

void Prefs::DeleteAll() {
    Slot().Do("Prefs delete all", [](KeyValueFile& file) { file.DeleteAll(); });
}

void Prefs::Save() {
    Slot().Do("Prefs save", [](KeyValueFile& file) { file.Flush(); });
}

void Prefs::Reload() {
    Slot().Close();
}

}  // namespace engine
