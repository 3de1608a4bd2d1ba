#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/assets/AssetLoadRequest.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/Template.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"

// The name a decoration asset type shows in log lines; one specialisation per type that may be asked for.
template <class T>
struct DecoAssetTypeName;
template <>
struct DecoAssetTypeName<engine::Sprite> {
    static constexpr const char* value = "Sprite";
};
template <>
struct DecoAssetTypeName<engine::Template> {
    static constexpr const char* value = "Template";
};

// The asset type T of a request, for code that is not a template: its name, whether an object is a T,
// and the typed asynchronous load of a bundle's asset.
struct DecoAssetType {
    std::string name;
    std::function<bool(const engine::Object&)> matches;
    std::function<std::shared_ptr<engine::AssetLoadRequest>(engine::Bundle&, const std::string&)> loadAsync;

    template <class T>
    static DecoAssetType Of() {
        return {DecoAssetTypeName<T>::value,
                [](const engine::Object& object) { return dynamic_cast<const T*>(&object) != nullptr; },
                [](engine::Bundle& bundle, const std::string& name) { return bundle.LoadAssetAsync<T>(name); }};
    }
};
