#pragma once

#include <string>
#include <vector>

#include "devtools/inspector/Inspector.h"
#include "devtools/inspector/VisualizerBase.h"

namespace DataInspector {

// Any object no other rule takes: its type's name, and under a foldout its fields (statics first with
// showStaticFields, non-public ones with showNonPublicFields, base classes before derived, all sorted by
// name with sortFields) and, with showProperties, its properties. A field's row writes its edits back into
// the field unless the field is read-only; property values are never written back.
class CompositeVisualizer : public VisualizerBase {
public:
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
    bool HasChildren() override { return true; }
    bool InspectChildren(Inspector& inspector, const std::string& path, reflect::Value& value,
                         const reflect::TypeInfo* type) override;

    static std::vector<const reflect::MemberInfo*> CollectFields(const reflect::TypeInfo& type,
                                                                 const Inspector::Options& options);
    // How a member row is drawn: an engine object's rows use the field's declared type and no mark, and
    // do not read obsolete properties.
    enum class MemberRow { Composite, EngineObject };

    static bool InspectField(Inspector& inspector, const std::string& path, const reflect::Value& owner,
                             const reflect::MemberInfo& field, const std::string& labelPrefix,
                             MemberRow row = MemberRow::Composite);
    static bool InspectProperty(Inspector& inspector, const std::string& path, const reflect::Value& owner,
                                const reflect::MemberInfo& property, MemberRow row = MemberRow::Composite);

private:
    static void AppendFields(const reflect::TypeInfo& type, unsigned flags, std::vector<const reflect::MemberInfo*>& fields);
};

}  // namespace DataInspector
