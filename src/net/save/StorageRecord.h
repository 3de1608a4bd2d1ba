#pragma once

#include <memory>
#include <string>
#include <utility>

#include "net/save/StorageBase.h"
#include "net/save/StorageChange.h"
#include "net/save/StorageMemberTable.h"

namespace MirelSDK {

// The common part of every save record T (which names itself in `static constexpr const char* kTypeName`):
// StorageBase's operations over T's member table, and the setters' rule (an unchanged value does nothing; a
// change stores, then marks or marks and forces).
template <class T>
class StorageRecord : public StorageBase {
public:
    void Clear() override { T::Table().Clear(Derived()); }
    const std::string& TypeName() const override {
        static const std::string name(T::kTypeName);
        return name;
    }
    void AppendJson(std::string& out, const engine::json::WriteOptions& options) const override {
        T::Table().Append(out, Derived(), options);
    }
    std::unique_ptr<StorageBase> Converted(const engine::json::Json& json) const override {
        auto converted = std::make_unique<T>();
        T::Table().Seed(Derived(), *converted);
        T::Table().Read(json, *converted);
        return converted;
    }
    void MergeConverted(StorageBase& converted) override {
        T::Table().Merge(static_cast<T&>(converted), Derived());
    }

protected:
    enum class OnChange { Mark, MarkAndForce };

    template <class V>
    static void Assign(V& member, V value, OnChange onChange) {
        if (member == value) return;
        member = std::move(value);
        StorageChange::Mark(onChange == OnChange::MarkAndForce);
    }

private:
    T& Derived() { return static_cast<T&>(*this); }
    const T& Derived() const { return static_cast<const T&>(*this); }
};

}  // namespace MirelSDK
