/*
 * Maps C++ types at compile time onto the registry's run-time TypeInfo records, and moves members
 * and elements in and out of Value. TypeOf strips references and const, then picks a TypeOfImpl:
 * the primary one only looks a type up, while those for vectors, maps, sets and events create and
 * bind a record on first use. ValueTraits supplies the matching Read and Write. The callbacks
 * stored in a collection's TypeInfo capture nothing; they recover the C++ container from the Value
 * they are given and pass that Value on as the owner of what they read.
 */
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "devtools/inspector/reflect/TypeRegistry.h"
#include "platform/engine/Event.h"

namespace reflect {

// TypeOf<T>(): the registered type of a C++ type. Containers map onto the generic collections
// (std::vector onto "List`1", maps onto "Dictionary`2", sets onto "HashSet`1"), std::shared_ptr<T>,
// engine::Ref<T> and std::optional<std::string> onto what they hold, engine::Event onto a delegate.
// Every other type must be registered.
template <class T>
struct TypeOfImpl {
    // Looked up on each call instead of being cached, so a type bound later is found by the next
    // call. Until then Required throws.
    static const TypeInfo& Get() { return TypeRegistry::Instance().Required(typeid(T)); }
};

template <class T>
const TypeInfo& TypeOf() {
    return TypeOfImpl<std::remove_cvref_t<T>>::Get();
}

// Inheriting Get() makes the pointer and its target share one TypeInfo:
// TypeOf<std::shared_ptr<std::vector<int>>>() is the same record as TypeOf<std::vector<int>>().
template <class T>
struct TypeOfImpl<std::shared_ptr<T>> : TypeOfImpl<T> {};
template <class T>
struct TypeOfImpl<engine::Ref<T>> : TypeOfImpl<T> {};
template <>
struct TypeOfImpl<std::optional<std::string>> : TypeOfImpl<std::string> {};

// Reading a C++ member or element as a Value and writing one back. `owner` is the value holding it.
template <class M, class = void>
struct ValueTraits {
    // Value types: a boxed copy; an absent value writes the default.
    static Value Read(const M& member, const Value&) {
        // The box holds its own copy, so changing the boxed object leaves the member as it was
        // until Write is called.
        return Value::Box(TypeOf<M>(), std::make_shared<M>(member));
    }
    static void Write(M& member, const Value& value) {
        member = value ? value.As<M>(TypeOf<M>()) : M{};
    }
};

template <>
struct ValueTraits<std::string> {
    static Value Read(const std::string& member, const Value&) { return Value::Text(member); }
    static void Write(std::string& member, const Value& value) {
        member = value ? value.As<std::string>(TypeOf<std::string>()) : std::string();
    }
};

// An empty optional reads as an absent value while an empty string reads as a present text, so the
// two stay distinct in both directions. The plain std::string traits turn an absent value into ""
// instead.
template <>
struct ValueTraits<std::optional<std::string>> {
    static Value Read(const std::optional<std::string>& member, const Value&) {
        return member ? Value::Text(*member) : Value();
    }
    static void Write(std::optional<std::string>& member, const Value& value) {
        if (value) member = value.As<std::string>(TypeOf<std::string>());
        else member.reset();
    }
};

// A value as a Value of its registered type (value types boxed).
template <class T>
Value Box(const T& value) {
    // No owner is passed. That suits traits that copy or share, but an engine::Event read this way
    // only points at `value` and must not outlive it.
    return ValueTraits<T>::Read(value, Value());
}

// The registered type of the object itself, when it is a registered subclass of T.
template <class T>
const TypeInfo& RuntimeTypeOf(const T& object) {
    // typeid yields the dynamic type only for polymorphic classes. Only an exact match is searched
    // for: if C derives from B and B from T, and C is not registered, the result is T's type even
    // when B is registered.
    if constexpr (std::is_polymorphic_v<T>) {
        if (const TypeInfo* found = TypeRegistry::Instance().Find(typeid(object))) return *found;
    }
    return TypeOf<T>();
}

template <class T>
struct ValueTraits<std::shared_ptr<T>> {
    static Value Read(const std::shared_ptr<T>& member, const Value&) {
        if (!member) return Value();
        // The dynamic type's record needs the address of the whole object, which can differ from
        // the T part under multiple inheritance. dynamic_cast<void*> gives that address, and the
        // aliasing constructor keeps sharing ownership with `member`.
        if constexpr (std::is_polymorphic_v<T>) {
            if (const TypeInfo* found = TypeRegistry::Instance().Find(typeid(*member)))
                return Value::Object(*found, std::shared_ptr<void>(member, dynamic_cast<void*>(member.get())));
        }
        return Value::Object(TypeOf<T>(), member);
    }
    static void Write(std::shared_ptr<T>& member, const Value& value) {
        if (!value) {
            member.reset();
            return;
        }
        // Shares ownership with the value but points at its T part, which may be a base inside a
        // larger object. The conversion runs before the assignment, so if it throws, `member`
        // keeps its old object.
        member = std::shared_ptr<T>(value.Shared(), &value.As<T>(TypeOf<T>()));
    }
};

template <class T>
struct ValueTraits<engine::Ref<T>> {
    static Value Read(const engine::Ref<T>& member, const Value&) {
        return Value::EngineObject(engine::Ref<engine::Object>(member));
    }
    static void Write(engine::Ref<T>& member, const Value& value) {
        // The pointer is null for an absent value and also for a value that holds something other
        // than an engine object, so both clear the reference.
        engine::Object* object = value.EngineObjectPointer();
        member = object == nullptr ? engine::Ref<T>() : engine::Ref<engine::Object>::From(object).template As<T>();
    }
};

// A plain pointer to an object that someone else owns and keeps alive (a game subsystem's records): shown
// in place, never written.
template <class T>
struct TypeOfImpl<T*> : TypeOfImpl<std::remove_const_t<T>> {};
template <class T>
struct ValueTraits<T*> {
    static Value Read(T* member, const Value&) {
        // The value has no share in the record's lifetime and must not be used after its owner
        // drops it. A null pointer reads as absent.
        return member ? Value::Borrowed(TypeOf<T>(), const_cast<std::remove_const_t<T>*>(member)) : Value();
    }
    // The empty body lets generic code such as FillSequence compile for pointer elements; setting
    // one leaves it unchanged.
    static void Write(T*&, const Value&) {}
};

// Events are shown in place: the value aliases the member and keeps its owner alive.
template <class... A>
struct ValueTraits<engine::Event<A...>> {
    static Value Read(const engine::Event<A...>& member, const Value& owner) {
        // The owner contributes only its control block, and the stored address is the event's. If
        // the owner is itself borrowed there is no control block, so the event value keeps nothing
        // alive either.
        auto* event = const_cast<engine::Event<A...>*>(&member);
        return Value::Object(TypeOf<engine::Event<A...>>(), std::shared_ptr<void>(owner.Shared(), event));
    }
    static void Write(engine::Event<A...>&, const Value&) {}
};

namespace detail {

// Asking for the name of a container or event type registers that type first if needed.
template <class T>
const std::string& ElementName() {
    return TypeOf<T>().fullName;
}

// Adds the non-generic dictionary interface.
void FillDictionary(TypeInfo& dictionary);

// Returns the index unchanged so that it can sit inside a subscript. With 3 items, 0 to 2 pass,
// while -1 and 3 throw.
template <class T>
int CheckedIndex(const std::vector<T>& items, int index) {
    if (index < 0 || index >= static_cast<int>(items.size()))
        throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
    return index;
}

// Element access of a std::vector<T> seen as the type `Self()` (a list or an array).
template <class T, const TypeInfo& (*Self)()>
void FillSequence(TypeInfo& type) {
    using Items = std::vector<T>;
    // Lists and arrays both store a std::vector<T> but have different TypeInfo records, so Self
    // names the one that As must check against. As a template argument it needs no capture.
    type.collection.count = [](const Value& items) { return static_cast<int>(items.As<Items>(Self()).size()); };
    type.collection.getAt = [](const Value& items, int index) {
        const Items& list = items.As<Items>(Self());
        // The collection is passed as owner so that an element shown in place, such as an event,
        // can keep it alive.
        return ValueTraits<T>::Read(list[CheckedIndex(list, index)], items);
    };
    type.collection.setAt = [](const Value& items, int index, const Value& value) {
        Items& list = items.As<Items>(Self());
        ValueTraits<T>::Write(list[CheckedIndex(list, index)], value);
    };
}

}  // namespace detail

template <class T>
struct TypeOfImpl<std::vector<T>> {
    static const TypeInfo& Get() {
        // The static caches the registry's answer. TypeOf<T>() is evaluated as an argument, so the
        // element type exists before the list's name is built from it. The callbacks may call
        // TypeOf for the list itself because they run later; calling it directly in the fill
        // function would re-enter this static while it is being initialized.
        static const TypeInfo& type = TypeRegistry::Instance().Instantiate(
            typeid(std::vector<T>), TypeRegistry::Instance().ListDefinition(), {&TypeOf<T>()}, [](TypeInfo& list) {
                detail::FillSequence<T, &TypeOf<std::vector<T>>>(list);
                list.create = [] { return Value::Object(TypeOf<std::vector<T>>(), std::make_shared<std::vector<T>>()); };
                list.collection.resize = [](const Value& items, int size) {
                    // A negative size is raised to 0 first, since -1 cast to size_t would ask for
                    // an enormous vector.
                    items.As<std::vector<T>>(TypeOf<std::vector<T>>()).resize(static_cast<size_t>(std::max(size, 0)));
                };
            });
        return type;
    }
};

// The array of T: a std::vector<T> that is resized only by replacement.
template <class T>
const TypeInfo& ArrayOf();

template <class T>
const TypeInfo& ArrayOf() {
    // The array type is not bound to a C++ type, because typeid(std::vector<T>) already stands for
    // the list. The registry finds it by its element type instead.
    static const TypeInfo& type = TypeRegistry::Instance().ArrayOf(TypeOf<T>(), [](TypeInfo& array) {
        detail::FillSequence<T, &ArrayOf<T>>(array);
        array.create = [] { return Value::Object(ArrayOf<T>(), std::make_shared<std::vector<T>>()); };
        array.collection.make = [](int size) {
            // Makes a new array of `size` value-initialized elements; -1 gives an empty one.
            return Value::Object(ArrayOf<T>(), std::make_shared<std::vector<T>>(static_cast<size_t>(std::max(size, 0))));
        };
    });
    return type;
}

template <class Map>
struct MapTypeOf {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    static const TypeInfo& Get() {
        static const TypeInfo& type = TypeRegistry::Instance().Instantiate(
            typeid(Map), TypeRegistry::Instance().DictionaryDefinition(), {&TypeOf<K>(), &TypeOf<V>()},
            [](TypeInfo& dictionary) {
                detail::FillDictionary(dictionary);
                dictionary.create = [] { return Value::Object(TypeOf<Map>(), std::make_shared<Map>()); };
                dictionary.collection.count = [](const Value& map) {
                    return static_cast<int>(map.As<Map>(TypeOf<Map>()).size());
                };
                dictionary.collection.keys = [](const Value& map) {
                    std::vector<Value> keys;
                    for (const auto& entry : map.As<Map>(TypeOf<Map>())) keys.push_back(ValueTraits<K>::Read(entry.first, map));
                    return keys;
                };
                dictionary.collection.getKey = [](const Value& map, const Value& key) {
                    // The key is converted by the same rules as a member, so an absent key for a
                    // std::string map looks up "".
                    K cppKey{};
                    ValueTraits<K>::Write(cppKey, key);
                    const Map& entries = map.As<Map>(TypeOf<Map>());
                    // Uses find so that reading a missing key does not insert it.
                    const auto found = entries.find(cppKey);
                    if (found == entries.end()) throw std::out_of_range("The given key was not present in the dictionary.");
                    return ValueTraits<V>::Read(found->second, map);
                };
                dictionary.collection.setKey = [](const Value& map, const Value& key, const Value& value) {
                    K cppKey{};
                    ValueTraits<K>::Write(cppKey, key);
                    // operator[] inserts a default V for a new key before Write fills it, so V
                    // must be default-constructible. An existing entry is overwritten in place.
                    ValueTraits<V>::Write(map.As<Map>(TypeOf<Map>())[cppKey], value);
                };
            });
        return type;
    }
};

template <class K, class V, class C, class A>
struct TypeOfImpl<std::map<K, V, C, A>> : MapTypeOf<std::map<K, V, C, A>> {};

template <class T, class C, class A>
struct TypeOfImpl<std::set<T, C, A>> {
    using Set = std::set<T, C, A>;
    static const TypeInfo& Get() {
        static const TypeInfo& type = TypeRegistry::Instance().Instantiate(
            typeid(Set), TypeRegistry::Instance().HashSetDefinition(), {&TypeOf<T>()}, [](TypeInfo& set) {
                set.create = [] { return Value::Object(TypeOf<Set>(), std::make_shared<Set>()); };
                set.collection.count = [](const Value& items) { return static_cast<int>(items.As<Set>(TypeOf<Set>()).size()); };
                // Elements come out in the set's own order. No setter is installed, as std::set
                // keeps its elements const because their values decide their position.
                set.collection.elements = [](const Value& items) {
                    std::vector<Value> elements;
                    for (const T& element : items.As<Set>(TypeOf<Set>())) elements.push_back(ValueTraits<T>::Read(element, items));
                    return elements;
                };
                MemberInfo count;
                count.name = "Count";
                // The address stays valid because the registry holds each TypeInfo through a
                // unique_ptr.
                count.declaringType = &set;
                count.type = &TypeOf<int32_t>();
                count.isProperty = true;
                count.getter = [](const Value& items) {
                    return ValueTraits<int32_t>::Read(static_cast<int32_t>(items.As<Set>(TypeOf<Set>()).size()), items);
                };
                set.properties.push_back(std::move(count));
            });
        return type;
    }
};

template <class... A>
struct TypeOfImpl<engine::Event<A...>> {
    using Event = engine::Event<A...>;
    static const TypeInfo& Get() {
        static const TypeInfo& type = []() -> const TypeInfo& {
            TypeRegistry& registry = TypeRegistry::Instance();
            // An event type that is already bound is reused, since Add throws when a full name is
            // registered twice.
            if (const TypeInfo* known = registry.Find(typeid(Event))) return *known;
            // For Event<int32_t, std::string> the suffix is "`2" and the arguments become
            // "System.Int32,System.String", giving "Engine.Event`2[System.Int32,System.String]"
            // with the short name "Event`2". Event<> is plain "Engine.Event".
            const std::string arity = sizeof...(A) == 0 ? "" : "`" + std::to_string(sizeof...(A));
            std::string arguments;
            ((arguments += (arguments.empty() ? "" : ",") + detail::ElementName<A>()), ...);
            TypeInfo& event = registry.Add("Engine.Event" + arity + (arguments.empty() ? "" : "[" + arguments + "]"),
                                           "Event" + arity, TypeKind::Delegate, &registry.MulticastDelegate());
            registry.Bind(typeid(Event), event);
            // Runs only when listeners are requested, by which time the enclosing static is set
            // and TypeOf<Event>() can return it.
            event.listeners = [](const Value& value) {
                std::vector<DelegateListener> listeners;
                for (const auto& view : value.As<Event>(TypeOf<Event>()).Listeners()) listeners.push_back({view.method, view.owner});
                return listeners;
            };
            return event;
        }();
        return type;
    }
};

}  // namespace reflect
