#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/cache/RoomSolution.h"
#include "platform/engine/Event.h"

// The designs the server sent, by record id (replaced, never removed), and the record ids of the player's
// own committed and finished designs in reply order. Lives for the whole run. Main thread only.
class CachedDataAllFinishedSolution {
public:
    using OnMySolutionUpdated = engine::Event<const std::vector<std::string>&>;

    static CachedDataAllFinishedSolution& Instance();

    std::shared_ptr<RoomSolution> GetSolution(const std::string& id) const;
    void Add(std::shared_ptr<RoomSolution> solution);
    const std::unordered_map<std::string, std::shared_ptr<RoomSolution>>& GetAllSolution() const {
        return _dicSolution;
    }
    const std::vector<std::string>& GetMySolution() const { return _mySolution; }
    int32_t GetFinishedCount() const { return static_cast<int32_t>(_mySolution.size()); }
    // Takes the new own-design list; the listeners hear of it only when the number of ids changed. Then
    // the pictures of the own designs are queued for download.
    void UpdateMySolution(std::vector<std::string> solutionIds);

    engine::EventToken RegisterOnMySolutionUpdate(OnMySolutionUpdated::Listener listener) {
        return _onMySolutionUpdated.Add(std::move(listener));
    }
    void UnRegisterOnMySolutionUpdate(engine::EventToken token) { _onMySolutionUpdated.Remove(token); }

private:
    std::unordered_map<std::string, std::shared_ptr<RoomSolution>> _dicSolution;
    std::vector<std::string> _mySolution;
    OnMySolutionUpdated _onMySolutionUpdated;
};
