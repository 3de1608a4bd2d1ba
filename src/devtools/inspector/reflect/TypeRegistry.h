#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "devtools/inspector/reflect/TypeInfo.h"

namespace reflect {

// Every type the inspector can see, by C++ type and by full name, in registration order. It starts with
// the runtime's own types (the root object, primitives, text, type descriptors, delegates, attributes,
// the collection definitions); the devtools layer registers the rest (see DevtoolsTypes.h). Generic
// instances and arrays are made on first use. Main thread only.
class TypeRegistry {
public:
    // The module of the game's own classes.
    static constexpr const char* kGameModule = "Game";

    static TypeRegistry& Instance();

    TypeInfo& Add(std::string fullName, std::string name, TypeKind kind, const TypeInfo* baseType);
    void Bind(std::type_index cppType, const TypeInfo& type);
    const TypeInfo* Find(std::type_index cppType) const;
    // Throws std::logic_error for an unregistered C++ type.
    const TypeInfo& Required(std::type_index cppType) const;
    const TypeInfo* FindByName(const std::string& fullName) const;
    // The type of that name in `module` only.
    const TypeInfo* FindByName(const std::string& fullName, const std::string& module) const;
    const std::deque<std::unique_ptr<TypeInfo>>& All() const { return types_; }

    // The instance of `definition` over `arguments` bound to `cppType`, made and filled on first use.
    const TypeInfo& Instantiate(std::type_index cppType, const TypeInfo& definition,
                                std::vector<const TypeInfo*> arguments, const std::function<void(TypeInfo&)>& fill);
    // The one-dimensional array of `element`, made and filled on first use.
    const TypeInfo& ArrayOf(const TypeInfo& element, const std::function<void(TypeInfo&)>& fill);

    const TypeInfo& ObjectType() const { return *object_; }
    const TypeInfo& ValueTypeBase() const { return *valueType_; }
    const TypeInfo& EnumBase() const { return *enum_; }
    const TypeInfo& TextType() const { return *text_; }
    const TypeInfo& TypeDescriptor() const { return *typeDescriptor_; }
    const TypeInfo& RuntimeTypeDescriptor() const { return *runtimeType_; }
    const TypeInfo& MulticastDelegate() const { return *multicastDelegate_; }
    const TypeInfo& EventListener() const { return *eventListener_; }
    const TypeInfo& ArrayBase() const { return *array_; }
    const TypeInfo& AttributeBase() const { return *attribute_; }
    const TypeInfo& FlagsAttribute() const { return *flags_; }
    const TypeInfo& ObsoleteAttribute() const { return *obsolete_; }
    const TypeInfo& NonGenericDictionary() const { return *dictionaryInterface_; }
    const TypeInfo& ListDefinition() const { return *listDefinition_; }
    const TypeInfo& DictionaryDefinition() const { return *dictionaryDefinition_; }
    const TypeInfo& HashSetDefinition() const { return *hashSetDefinition_; }

private:
    TypeRegistry();
    void AddPrimitives();
    void AddRuntimeTypes();

    std::deque<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::type_index, const TypeInfo*> byCppType_;
    std::map<std::string, const TypeInfo*> byName_;
    std::map<const TypeInfo*, const TypeInfo*> arrays_;
    const TypeInfo* object_ = nullptr;
    const TypeInfo* valueType_ = nullptr;
    const TypeInfo* enum_ = nullptr;
    const TypeInfo* text_ = nullptr;
    const TypeInfo* typeDescriptor_ = nullptr;
    const TypeInfo* runtimeType_ = nullptr;
    const TypeInfo* multicastDelegate_ = nullptr;
    const TypeInfo* eventListener_ = nullptr;
    const TypeInfo* array_ = nullptr;
    const TypeInfo* attribute_ = nullptr;
    const TypeInfo* flags_ = nullptr;
    const TypeInfo* obsolete_ = nullptr;
    const TypeInfo* dictionaryInterface_ = nullptr;
    const TypeInfo* listDefinition_ = nullptr;
    const TypeInfo* dictionaryDefinition_ = nullptr;
    const TypeInfo* hashSetDefinition_ = nullptr;
};

}  // namespace reflect
