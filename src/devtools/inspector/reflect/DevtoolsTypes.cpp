/*
 * Fills the type registry with the descriptions the inspector uses to show dates, engine values,
 * engine objects, settings, game classes and its own options. Registrations chain builder calls
 * that bind a member name to a member pointer or a lambda, and add a text function where a value
 * has a one-line form. RegisterDevtoolsTypes is the entry point and runs the groups in a fixed
 * order.
 */
#include "devtools/inspector/reflect/DevtoolsTypes.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "devtools/inspector/IMark.h"
#include "devtools/inspector/Inspector.h"
#include "devtools/inspector/reflect/RoomManagerFields.h"
#include "devtools/inspector/reflect/TypeBuilder.h"
#include "devtools/inspector/visualizers/ValueTexts.h"
#include "framework/text/DateTime.h"
#include "framework/text/DotNetFormat.h"
#include "framework/Main.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Light.h"
#include "platform/engine/LightmapSettings.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/Rect.h"
#include "platform/engine/ReflectionProbe.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/types/AnimationCurve.h"
#include "platform/engine/types/Bounds.h"
#include "platform/engine/types/Color.h"

namespace reflect {

namespace {

// Uses the invariant culture, so engine values read the same whatever the user's culture; with the
// default format 1.5 becomes "1.50".
std::string Fixed(float value, const char* format = "F2") {
    return DotNetFormat::FormatNumber(Culture::Invariant(), static_cast<double>(value), format);
}

// Shared by the Vector3 and Bounds texts, so both write (1, 2.5, 0) as "(1.00, 2.50, 0.00)".
std::string VectorText(const glm::vec3& v) {
    return "(" + Fixed(v.x) + ", " + Fixed(v.y) + ", " + Fixed(v.z) + ")";
}

void RegisterTimeTypes() {
    // Registered ahead of DateTime, whose Kind property returns this enum.
    RegisterEnum<DateTimeKind>("System.DateTimeKind", {{"Utc", DateTimeKind::Utc}, {"Local", DateTimeKind::Local}});
    // The builder is kept in a variable because the comparison hooks are set on the type info
    // directly, outside the chain.
    auto date = TypeBuilder<DateTime>::Struct("System.DateTime");
    // Dates compare by ticks, whatever their kind.
    date.Info().equals = [](const void* a, const void* b) {
        return static_cast<const DateTime*>(a)->Ticks() == static_cast<const DateTime*>(b)->Ticks();
    };
    date.Info().compare = [](const void* a, const void* b) {
        const int64_t left = static_cast<const DateTime*>(a)->Ticks();
        const int64_t right = static_cast<const DateTime*>(b)->Ticks();
        // Compared rather than subtracted, since the difference of two 64-bit tick counts need not
        // fit the int result.
        return left < right ? -1 : (left > right ? 1 : 0);
    };
    // Dates follow the current culture, unlike the engine values below.
    date.Text([](const DateTime& value) { return DotNetFormat::FormatDateTime(Culture::Current(), value, "G"); })
        .Property("Ticks", [](const DateTime& value) { return value.Ticks(); })
        .Property("Kind", [](const DateTime& value) { return value.Kind(); });
    TypeBuilder<TimeSpan>::Struct("System.TimeSpan")
        .Text([](const TimeSpan& value) { return DataInspector::ValueTexts::TimeSpanConstant(value); })
        .Property("Ticks", [](const TimeSpan& value) { return value.Ticks(); });
}

void RegisterEngineValueTypes() {
    TypeBuilder<engine::Color>::Struct("Engine.Color")
        .Field("r", &engine::Color::r)
        .Field("g", &engine::Color::g)
        .Field("b", &engine::Color::b)
        .Field("a", &engine::Color::a)
        .Text([](const engine::Color& c) {
            // Colours use three decimals instead of the default two: opaque red reads "RGBA(1.000,
            // 0.000, 0.000, 1.000)".
            return "RGBA(" + Fixed(c.r, "F3") + ", " + Fixed(c.g, "F3") + ", " + Fixed(c.b, "F3") + ", " + Fixed(c.a, "F3") + ")";
        });
    TypeBuilder<glm::vec2>::Struct("Engine.Vector2")
        .Field("x", &glm::vec2::x)
        .Field("y", &glm::vec2::y)
        .Text([](const glm::vec2& v) { return "(" + Fixed(v.x) + ", " + Fixed(v.y) + ")"; });
    TypeBuilder<glm::vec3>::Struct("Engine.Vector3")
        .Field("x", &glm::vec3::x)
        .Field("y", &glm::vec3::y)
        .Field("z", &glm::vec3::z)
        .Text(VectorText);
    TypeBuilder<glm::vec4>::Struct("Engine.Vector4")
        .Field("x", &glm::vec4::x)
        .Field("y", &glm::vec4::y)
        .Field("z", &glm::vec4::z)
        .Field("w", &glm::vec4::w)
        .Text([](const glm::vec4& v) {
            return "(" + Fixed(v.x) + ", " + Fixed(v.y) + ", " + Fixed(v.z) + ", " + Fixed(v.w) + ")";
        });
    TypeBuilder<engine::Rect>::Struct("Engine.Rect")
        .Field("x", &engine::Rect::x)
        .Field("y", &engine::Rect::y)
        .Field("width", &engine::Rect::width)
        .Field("height", &engine::Rect::height)
        .Text([](const engine::Rect& r) {
            // A rect at the origin, 10 wide and 5 high, reads "(x:0.00, y:0.00, width:10.00,
            // height:5.00)".
            return "(x:" + Fixed(r.x) + ", y:" + Fixed(r.y) + ", width:" + Fixed(r.width) + ", height:" + Fixed(r.height) + ")";
        });
    // The two fields are registered as non-public and reached through BoundsParts; the properties
    // use the public accessors and are given no setter.
    TypeBuilder<engine::Bounds>::Struct("Engine.Bounds")
        .Field("m_Center", &engine::BoundsParts::Center, {.isPublic = false})
        .Field("m_Extents", &engine::BoundsParts::Extents, {.isPublic = false})
        .Property("center", [](const engine::Bounds& b) { return b.center(); })
        .Property("extents", [](const engine::Bounds& b) { return b.extents(); })
        .Property("size", [](const engine::Bounds& b) { return b.size(); })
        .Property("min", [](const engine::Bounds& b) { return b.min(); })
        .Property("max", [](const engine::Bounds& b) { return b.max(); })
        .Text([](const engine::Bounds& b) { return "Center: " + VectorText(b.center()) + ", Extents: " + VectorText(b.extents()); });
    TypeBuilder<engine::Keyframe>::Struct("Engine.Keyframe")
        .Field("time", &engine::Keyframe::time)
        .Field("value", &engine::Keyframe::value);
    TypeBuilder<engine::AnimationCurve>::Class("Engine.AnimationCurve")
        .Creatable()
        .Property("keys", [](const engine::AnimationCurve& curve) { return curve.keys(); })
        .Property("length", [](const engine::AnimationCurve& curve) { return curve.length(); });
}

// The order runs from base to derived: Object, then SceneObject and Component, then the classes
// built on Component. A new class belongs after its base. No property here is given a setter.
void RegisterEngineClasses() {
    TypeBuilder<engine::Object>::EngineClass("Engine.Object")
        .Property("name", [](const engine::Object& object) { return object.Name(); });
    TypeBuilder<engine::SceneObject>::EngineClass("Engine.SceneObject")
        .Base<engine::Object>()
        .Property("activeSelf", [](const engine::SceneObject& object) { return object.ActiveSelf(); })
        .Property("activeInHierarchy", [](const engine::SceneObject& object) { return object.ActiveInHierarchy(); })
        .Property("layer", [](const engine::SceneObject& object) { return object.Layer(); })
        .Property("tag", [](const engine::SceneObject& object) { return object.Tag(); });
    TypeBuilder<engine::Component>::EngineClass("Engine.Component")
        .Base<engine::Object>()
        .Property("enabled", [](const engine::Component& component) { return component.Enabled(); });
    TypeBuilder<engine::Transform>::EngineClass("Engine.Transform")
        .Base<engine::Component>()
        .Property("localPosition", [](const engine::Transform& transform) { return transform.LocalPosition(); })
        .Property("localScale", [](const engine::Transform& transform) { return transform.LocalScale(); });
    // These three add no members of their own; registering them gives each a name and its link to
    // Component.
    TypeBuilder<engine::Camera>::EngineClass("Engine.Camera").Base<engine::Component>();
    TypeBuilder<engine::Light>::EngineClass("Engine.Light").Base<engine::Component>();
    TypeBuilder<engine::ReflectionProbe>::EngineClass("Engine.ReflectionProbe").Base<engine::Component>();
}

// InspectionPass shows the two settings classes by type descriptor, without an instance, so their
// members are static properties. StaticVisualizer lists such properties only while showProperties
// is on.
void RegisterEngineSettings() {
    TypeBuilder<engine::QualitySettings>::Class("Engine.QualitySettings")
        .StaticProperty("names", [] {
            // A new vector is built on each read, so changing the result does not rename a quality
            // level.
            std::vector<std::string> names;
            for (const auto& level : engine::QualitySettings::Levels()) names.push_back(level.name);
            return names;
        })
        .StaticProperty("qualityLevel", [] { return engine::QualitySettings::GetQualityLevel(); },
                        [](int level) { engine::QualitySettings::SetQualityLevel(level); })
        .StaticProperty("vSyncCount", [] { return engine::QualitySettings::vSyncCount(); },
                        [](int count) { engine::QualitySettings::setVSyncCount(count); });
    // Registered by name only, with no fields, properties or text.
    TypeBuilder<engine::LightmapData>::Struct("Engine.LightmapData");
    TypeBuilder<engine::LightmapSettings>::Class("Engine.LightmapSettings")
        .StaticProperty("lightmaps", [] { return engine::LightmapSettings::Lightmaps(); });
}

void RegisterGameClasses() {
    // The module tag lets InspectionPass::FindClass find Main in its first lookup, limited to the
    // game's module. "Framework.Main" is also the name both hosts start with, so renaming it here
    // would leave their initial row without a type.
    TypeBuilder<Main>::EngineClass("Framework.Main").Base<engine::Component>().Module(TypeRegistry::kGameModule);
    RoomManagerFields::Register();
}

void RegisterInspectorTypes() {
    using DataInspector::Inspector;
    TypeRegistry& registry = TypeRegistry::Instance();
    // The interface is added to the registry by hand and then bound to its C++ type. It must come
    // before the attribute below, which takes this reference as its interface.
    TypeInfo& mark = registry.Add("DataInspector.IMark", "IMark", TypeKind::Interface, nullptr);
    registry.Bind(typeid(DataInspector::IMark), mark);
    TypeBuilder<DataInspector::UnixTimestampAttribute>::Class("DataInspector.UnixTimestampAttribute")
        .BaseType(registry.AttributeBase())
        .Interface(mark)
        .Creatable();
    // InspectionPass boxes the inspector's options as its first row, so a new option needs a Field
    // line here to be listed there.
    TypeBuilder<Inspector::Options>::Class("DataInspector.Inspector+Options")
        .Creatable()
        .Field("labelWidth", &Inspector::Options::labelWidth)
        .Field("indentOffset", &Inspector::Options::indentOffset)
        .Field("listBucketSize", &Inspector::Options::listBucketSize)
        .Field("showSearchAtSize", &Inspector::Options::showSearchAtSize)
        .Field("showNonPublicFields", &Inspector::Options::showNonPublicFields)
        .Field("showStaticFields", &Inspector::Options::showStaticFields)
        .Field("showProperties", &Inspector::Options::showProperties)
        .Field("sortFields", &Inspector::Options::sortFields);
}

}  // namespace

// Engine classes go in before game classes because Main names engine::Component as its base, and
// value types go in before the classes whose properties return them, as Transform does with its
// vectors.
void RegisterDevtoolsTypes() {
    RegisterTimeTypes();
    RegisterEngineValueTypes();
    RegisterEngineClasses();
    RegisterEngineSettings();
    RegisterGameClasses();
    RegisterInspectorTypes();
}

}  // namespace reflect
