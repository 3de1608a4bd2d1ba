#pragma once

#include <functional>

#include "platform/assets/TemplateContext.h"
#include "platform/engine/Component.h"

namespace engine {

// How the fields of a template's component entry fill the component. A reader is registered for a class
// and runs for every component of that class or a class derived from it, base readers first (so a class
// derived from Image gets the Graphic and Image fields). The toolkit's widgets, BoxCollider and Renderer
// are built in; game classes may add theirs.
class TemplateFieldReaders {
public:
    using Reader = std::function<void(Component&, const TemplateContext&)>;

    // A reader of T's fields that passes over components of other classes.
    template <class T>
    static Reader For(std::function<void(T&, const TemplateContext&)> read) {
        return [read = std::move(read)](Component& component, const TemplateContext& context) {
            if (auto* typed = dynamic_cast<T*>(&component)) read(*typed, context);
        };
    }

    template <class T>
    static void Register(std::function<void(T&, const TemplateContext&)> read) {
        Add(For<T>(std::move(read)));
    }

    // Runs every reader that fits `component`, in registration order.
    static void Apply(Component& component, const TemplateContext& context);

private:
    static void Add(Reader reader);
};

}  // namespace engine
