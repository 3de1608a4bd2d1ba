/*
 * Gives readers typed access to the JSON fields of a template entry and holds back references
 * between objects until the tree is there to search. The getters look a field up with Find, check
 * its type with Require and report trouble through Fail, which puts the entry's place in front of
 * the message. TemplateLinks keeps the delayed work as functions and walks the paths they hold.
 */
#include "platform/assets/TemplateContext.h"

#include <cmath>

namespace engine {

// Fixes run in the order they were added. A fix must not add another, as that would change the
// vector during the loop. If one throws, the rest do not run and the list is not cleared.
void TemplateLinks::ResolveAll() {
    for (const auto& fix : fixes_) fix();
    fixes_.clear();
}

Ref<Transform> TemplateLinks::Resolve(const Transform& from, const std::string& path) {
    Ref<Transform> at = Ref<Transform>::From(const_cast<Transform*>(&from));
    size_t start = 0;
    // For "../Label" the first round takes ".." and moves start to 3, the second takes "Label" and
    // moves it to 9, past the size of 8. An empty path makes one round with an empty step and
    // stays at `from`.
    while (at && start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string step = path.substr(start, slash - start);
        if (step == "..") {
            at = at->Parent();
        } else if (!step.empty()) {
            at = at->Find(step);
        }
        start = slash + 1;
    }
    return at;
}

// A field written as null counts as absent, so the getters answer it with their fallback.
const json::Json* TemplateContext::Find(const std::string& key) const {
    const auto found = fields_.find(key);
    return found == fields_.end() || found->is_null() ? nullptr : &*found;
}

bool TemplateContext::Bool(const std::string& key, bool fallback) const {
    return Find(key) ? Require(key, &json::Json::is_boolean, "a boolean").get<bool>() : fallback;
}

int TemplateContext::Int(const std::string& key, int fallback) const {
    if (!Find(key)) return fallback;
    const json::Json& value = Require(key, &json::Json::is_number_integer, "a whole number");
    // Read as long long first, so that 3000000000 is reported as out of range instead of wrapping
    // to a negative int.
    const auto number = value.get<long long>();
    if (number < INT32_MIN || number > INT32_MAX) Fail(key, "out of range");
    return static_cast<int>(number);
}

float TemplateContext::Float(const std::string& key, float fallback) const {
    return Find(key) ? Require(key, &json::Json::is_number, "a number").get<float>() : fallback;
}

std::string TemplateContext::String(const std::string& key, const std::string& fallback) const {
    return Find(key) ? Require(key, &json::Json::is_string, "a text").get<std::string>() : fallback;
}

glm::vec2 TemplateContext::Vec2(const std::string& key, const glm::vec2& fallback) const {
    return Vector<glm::vec2, 2>(key, fallback);
}

glm::vec3 TemplateContext::Vec3(const std::string& key, const glm::vec3& fallback) const {
    return Vector<glm::vec3, 3>(key, fallback);
}

glm::vec4 TemplateContext::Vec4(const std::string& key, const glm::vec4& fallback) const {
    return Vector<glm::vec4, 4>(key, fallback);
}

std::vector<std::pair<std::string, float>> TemplateContext::Numbers(const std::string& key) const {
    std::vector<std::pair<std::string, float>> numbers;
    if (!Find(key)) return numbers;
    for (const auto& [name, value] : Require(key, &json::Json::is_object, "an object").items()) {
        if (!value.is_number()) Fail(key + "." + name, "expected a number");
        numbers.emplace_back(name, value.get<float>());
    }
    return numbers;
}

void TemplateContext::Fail(const std::string& key, const std::string& reason) const {
    throw TemplateError(where_ + "." + key + ": " + reason);
}

// Precondition: Find(key) is not null, since the result is dereferenced at once. The getters test
// that first.
const json::Json& TemplateContext::Require(const std::string& key, bool (json::Json::*test)() const noexcept,
                                           const char* expected) const {
    const json::Json& value = *Find(key);
    if (!(value.*test)()) Fail(key, std::string("expected ") + expected + ", got " + value.type_name());
    return value;
}

float TemplateContext::Component(const json::Json& array, size_t index, const std::string& key) const {
    if (!array[index].is_number()) Fail(key, "expected numbers");
    // A number such as 1e39 fits JSON's double but becomes infinite as a float, so the check
    // follows the conversion.
    const float value = array[index].get<float>();
    if (!std::isfinite(value)) Fail(key, "expected finite numbers");
    return value;
}

template <class V, int N>
V TemplateContext::Vector(const std::string& key, const V& fallback) const {
    if (!Find(key)) return fallback;
    const json::Json& array = Require(key, &json::Json::is_array, "an array");
    if (array.size() != N) Fail(key, "expected " + std::to_string(N) + " numbers");
    V vector;
    for (int i = 0; i < N; ++i) vector[i] = Component(array, static_cast<size_t>(i), key);
    return vector;
}

}  // namespace engine
