#pragma once

#include <google/protobuf/descriptor.h>

#include <any>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/EventToken.h"

// Listeners of the command facade's results by request type. Registering a listener twice makes it run
// twice; one UnRegister takes one registration away, and a type's entry stays once made. Main thread only.
class CMDDelegate {
public:
    using Args = std::vector<std::any>;
    using DeleGateProte = std::function<void(const std::any& serverData, const Args& args)>;

    static CMDDelegate& Instance();

    // A null listener is ignored (and gets a token that removes nothing).
    template <class T>
    engine::EventToken Register(DeleGateProte listener) {
        return _Register(T::descriptor(), std::move(listener));
    }
    template <class T>
    void UnRegister(engine::EventToken token) {
        _UnRegister(T::descriptor(), token);
    }

    // Calls the type's listeners in registration order; a listener may change the registrations.
    void Invoke(const google::protobuf::Descriptor* requestType, const std::any& serverData,
                const Args& args);

private:
    struct Registration {
        engine::EventToken token;
        DeleGateProte listener;
    };

    engine::EventToken _Register(const google::protobuf::Descriptor* requestType, DeleGateProte listener);
    void _UnRegister(const google::protobuf::Descriptor* requestType, engine::EventToken token);

    std::unordered_map<const google::protobuf::Descriptor*, std::vector<Registration>> _dicDeleGate;
};
