#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "devtools/inspector/IMark.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/types/Bounds.h"
#include "platform/engine/types/Color.h"

// Small classes registered for inspection by the devtools tests.
namespace fixtures {

struct Leaf {
    int value = 7;
};

struct Holder {
    int number = 1;
    std::shared_ptr<Leaf> leaf;
    std::optional<std::string> title;
    glm::vec3 position{1, 2, 3};
    engine::Color tint{0.5f, 0.5f, 0.5f, 1};
    engine::Bounds bounds;
};

struct Animal {
    int legs = 4;
    int hidden = 0;  // non-public
    static inline int population = 10;
    static inline int secret = 20;  // non-public
};

struct Cat : Animal {
    int age = 2;
    int claws = 10;
};

struct NoDefault {};

struct WithNoDefault {
    std::shared_ptr<NoDefault> missing;
};

enum class Flags { None = 0, A = 1, B = 2, C = 4 };
enum class Mood { Calm, Angry };

struct Values {
    uint8_t u8 = 1;
    int32_t i32 = 5;
    int64_t i64 = 9;
    uint32_t u32 = 3;
    char letter = 'q';
    Flags flags = static_cast<Flags>(3);
    Mood mood = Mood::Angry;
    int stamp = 0;  // marked as a Unix time stamp
    const int fixed = 5;
    int constructed = 6;  // read-only
};

struct BadMark {
    float notInt = 1;  // marked as a Unix time stamp, wrongly
};

struct StringList : std::vector<std::string> {};

struct Props {
    int field = 1;
    int Throwing() const { throw std::runtime_error("getter failed"); }
};

struct Odd {
    long double strange = 0;  // a primitive the editors do not know
};

class Probe : public engine::Component {
public:
    int count = 3;
    int stamp = 100;  // marked: engine objects ignore marks
    engine::Event<> onHit;
};

struct Bag {
    std::shared_ptr<std::vector<int>> numbers;
    std::shared_ptr<std::vector<std::string>> names;  // an array
    std::shared_ptr<std::map<std::string, int>> table;
    std::shared_ptr<std::map<Mood, int>> moods;
    std::shared_ptr<std::set<int>> set;
};

// A class browsed for its statics: ten fields and two properties.
struct Settings {
    static inline int values[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    static inline int hiddenValue = 42;  // non-public
};

// A class whose statics cannot be drawn.
struct Exploding {
    static inline long double boom = 0;
};

// A mark no visualizer is registered for.
struct OtherMark : DataInspector::IMark {};

// Registers the fixtures once.
void RegisterTestTypes();

}  // namespace fixtures
