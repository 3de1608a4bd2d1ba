#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/json/Member.h"

namespace Mirelkit {

// A member table's entries: `first`, then `then`.
template <class T>
std::vector<engine::json::Member<T>> Joined(std::vector<engine::json::Member<T>> first,
                                            std::initializer_list<engine::json::Member<T>> then) {
    first.insert(first.end(), then);
    return first;
}

// Base of every plug-in configuration record.
struct PluginsInfoBase {
    virtual ~PluginsInfoBase() = default;

    // The record as a JSON object, through its type's member table.
    virtual engine::json::Json Write() const;

    // The members every record starts with, for record type T's table.
    template <class T>
    static std::vector<engine::json::Member<T>> BaseMembers() {
        return {{"pluginName", &T::pluginName}};
    }

    // Preset to the record type's configuration key.
    std::string pluginName;
};

// A record type Self over Base: pluginName preset to Self::kKey, written through Self::Members().
template <class Self, class Base = PluginsInfoBase>
struct PluginRecord : Base {
    PluginRecord() { this->pluginName = Self::kKey; }

    engine::json::Json Write() const override {
        return Self::Members().Write(static_cast<const Self&>(*this));
    }
};

}  // namespace Mirelkit
