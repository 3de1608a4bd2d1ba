#pragma once

#include <memory>
#include <string>

#include "framework/GlobalSystem.h"
#include "framework/IUpdatable.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeName.h"

namespace engine {
class Sprite;
}
class ResObject;

// Asks the server to render a committed design's picture again, at most once per 90 s of frame time;
// downloads the new picture, bypassing the picture cache, when the server names its address and once more
// when the 90 s are over, and hands each download to the listeners. A request accepted clears the address
// of an earlier one. Main thread only.
class ReRenderRoomRequester : public GlobalSystem<ReRenderRoomRequester>, public IUpdatable {
public:
    static constexpr float CooldownTime = 90.0f;
    using _OnDownLoadFunc = engine::Event<bool, const std::shared_ptr<engine::Sprite>&>;

    void Request(const std::string& recordId);
    engine::EventToken Register(_OnDownLoadFunc::Listener callback) {
        return _onDownLoad.Add(std::move(callback));
    }
    void UnRegister(engine::EventToken token) { _onDownLoad.Remove(token); }
    float Cooldown() const { return _cooldown; }
    void Update(float deltaTime) override;

private:
    void _DownLoad();

    float _cooldown = 0.0f;
    _OnDownLoadFunc _onDownLoad;
    std::string _newUrl;
    std::shared_ptr<ResObject> _picture;
};

ENGINE_TYPE_NAME(ReRenderRoomRequester, "ReRenderRoomRequester")
