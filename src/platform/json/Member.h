#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/json/Codec.h"

namespace engine::json {

// One entry of a MemberTable: a JSON member name bound to a field of T, or to a getter and a setter.
template <class T>
class Member {
public:
    // A field: {"count", &Row::count}. Reading sets the field directly.
    template <class V, class Owner>
    requires(!std::is_function_v<V> && std::is_base_of_v<Owner, T>) Member(std::string name, V Owner::*field)
        : _name(std::move(name)),
          _read([field](const Json& json, T& record) { Codec<V>::Read(json, record.*field); }),
          _write([field](const T& record, const WriteOptions& options) {
              return Codec<V>::Write(record.*field, options);
          }),
          _append([field](std::string& out, const T& record, const WriteOptions& options) {
              AppendValue(out, record.*field, options);
          }) {}

    // A property: {"Name", &Row::GetName, &Row::SetName}, or any callables of the same shape.
    // Reading starts from the getter's value, so a nested record keeps what the JSON leaves out.
    template <class Getter, class Setter>
    Member(std::string name, Getter getter, Setter setter)
        : _name(std::move(name)),
          _read([getter, setter](const Json& json, T& record) {
              using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
              V value = std::invoke(getter, std::as_const(record));
              Codec<V>::Read(json, value);
              std::invoke(setter, record, std::move(value));
          }),
          _write([getter](const T& record, const WriteOptions& options) {
              using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
              return Codec<V>::Write(std::invoke(getter, record), options);
          }),
          _append([getter](std::string& out, const T& record, const WriteOptions& options) {
              AppendValue(out, std::invoke(getter, record), options);
          }) {}

    const std::string& Name() const { return _name; }

    // Throws JsonError with this member's name at the front of its path.
    void Read(const Json& json, T& record) const {
        try {
            _read(json, record);
        } catch (const JsonError& e) {
            throw e.Within(_name);
        }
    }

    Json Write(const T& record, const WriteOptions& options) const { return _write(record, options); }
    // Appends the compact text of Write(record, options).
    void Append(std::string& out, const T& record, const WriteOptions& options) const {
        _append(out, record, options);
    }

private:
    std::string _name;
    std::function<void(const Json&, T&)> _read;
    std::function<Json(const T&, const WriteOptions&)> _write;
    std::function<void(std::string&, const T&, const WriteOptions&)> _append;
};

}  // namespace engine::json
