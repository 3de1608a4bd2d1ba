#pragma once

#include <string>
#include <utility>

#include "platform/engine/Object.h"

namespace engine {

// A sound known by name and length (headless: no samples are kept).
class AudioClip : public Object {
public:
    AudioClip(std::string name, float lengthSeconds) : Object(std::move(name)), length_(lengthSeconds) {}

    float Length() const { return length_; }

private:
    float length_;
};

}  // namespace engine
