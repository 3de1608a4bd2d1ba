/*
 * Describes the fixture structs to the process-wide reflection registry, so that the inspector can
 * find their fields, properties and enum names at run time. RegisterTestTypes is the way in from
 * outside and runs Register at most once. Register builds the entries one after another, mostly
 * through TypeBuilder, and goes to the registry directly for a type that needs a hand-made entry.
 * The entries hold pointers to members and to static variables, so edits made through them land in
 * the fixtures themselves.
 */
#include "devtools/TestTypes.h"

#include "devtools/inspector/IMark.h"
#include "devtools/inspector/reflect/TypeBuilder.h"

namespace fixtures {

using reflect::TypeBuilder;

namespace {

// Builds a new attribute object on each call, so the marked fields do not share one.
reflect::Value UnixMark() {
    return reflect::Value::Object(reflect::TypeOf<DataInspector::UnixTimestampAttribute>(),
                                  std::make_shared<DataInspector::UnixTimestampAttribute>());
}

void Register() {
    TypeBuilder<Leaf>::Class("Fixtures.Leaf").Creatable().Field("value", &Leaf::value);
    TypeBuilder<Holder>::Class("Fixtures.Holder")
        .Creatable()
        .Field("number", &Holder::number)
        .Field("leaf", &Holder::leaf)
        .Field("title", &Holder::title)
        .Field("position", &Holder::position)
        .Field("tint", &Holder::tint)
        .Field("bounds", &Holder::bounds);
    TypeBuilder<Animal>::Class("Fixtures.Animal")
        .Creatable()
        .Field("legs", &Animal::legs)
        .Field("hidden", &Animal::hidden, {.isPublic = false})
        .StaticField("population", &Animal::population)
        .StaticField("secret", &Animal::secret, {.isPublic = false});
    // The fields are registered as claws, then age, the reverse of their order in the struct, so
    // the two orders can be told apart.
    TypeBuilder<Cat>::Class("Fixtures.Cat").Base<Animal>().Creatable().Field("claws", &Cat::claws).Field("age", &Cat::age);
    TypeBuilder<NoDefault>::Class("Fixtures.NoDefault");
    TypeBuilder<WithNoDefault>::Class("Fixtures.WithNoDefault").Field("missing", &WithNoDefault::missing);
    // The final true sets Flags apart from Mood: its values combine as bits, so the 3 that Values
    // starts with is A (1) plus B (2).
    reflect::RegisterEnum<Flags>("Fixtures.Flags", {{"None", Flags::None}, {"A", Flags::A}, {"B", Flags::B}, {"C", Flags::C}}, true);
    reflect::RegisterEnum<Mood>("Fixtures.Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    TypeBuilder<Values>::Class("Fixtures.Values")
        .Field("u8", &Values::u8)
        .Field("i32", &Values::i32)
        .Field("i64", &Values::i64)
        .Field("u32", &Values::u32)
        .Field("letter", &Values::letter)
        .Field("flags", &Values::flags)
        .Field("mood", &Values::mood)
        .Field("stamp", &Values::stamp, {.attributes = {UnixMark()}})
        .Field("fixed", &Values::fixed, {.isConst = true})
        .Field("constructed", &Values::constructed, {.readOnly = true});
    TypeBuilder<BadMark>::Class("Fixtures.BadMark").Field("notInt", &BadMark::notInt, {.attributes = {UnixMark()}});
    TypeBuilder<StringList>::Class("Fixtures.StringList").Base<std::vector<std::string>>().Creatable();
    // WriteOnly stores into field, so a write through it can be seen by reading "field".
    TypeBuilder<Props>::Class("Fixtures.Props")
        .Field("field", &Props::field)
        .Property("Throwing", [](const Props& props) { return props.Throwing(); })
        .WriteOnlyProperty<int>("WriteOnly", [](Props& props, int value) { props.field = value; });
    // The entry must be held by reference, because its primitive kind is set after it was added.
    // Binding long double to it comes before Odd, whose field has that type.
    auto& odd = reflect::TypeRegistry::Instance().Add("Fixtures.Strange", "Strange", reflect::TypeKind::Primitive,
                                                     &reflect::TypeRegistry::Instance().ValueTypeBase());
    odd.primitive = reflect::PrimitiveKind::Other;
    reflect::TypeRegistry::Instance().Bind(typeid(long double), odd);
    TypeBuilder<Odd>::Class("Fixtures.Odd").Field("strange", &Odd::strange);
    TypeBuilder<Exploding>::Class("Fixtures.Exploding").StaticField("boom", &Exploding::boom);
    TypeBuilder<Bag>::Class("Fixtures.Bag")
        .Field("numbers", &Bag::numbers)
        .ArrayField("names", &Bag::names)
        .Field("table", &Bag::table)
        .Field("moods", &Bag::moods)
        .Field("set", &Bag::set);
    auto settings = TypeBuilder<Settings>::Class("Fixtures.Settings");
    // Registers value0 to value9, each pointing at its own element of the static array.
    for (int i = 0; i < 10; ++i) settings.StaticField("value" + std::to_string(i), &Settings::values[i]);
    // Broken needs the written return type: its body only throws, so the lambda would otherwise
    // return void.
    settings.StaticField("hiddenValue", &Settings::hiddenValue, {.isPublic = false})
        .StaticProperty("Answer", [] { return 42; })
        .StaticProperty("Broken", []() -> int { throw std::runtime_error("no answer"); });
    TypeBuilder<OtherMark>::Class("Fixtures.OtherMark")
        .BaseType(reflect::TypeRegistry::Instance().AttributeBase())
        .Interface(reflect::TypeOf<DataInspector::IMark>());
    TypeBuilder<Probe>::EngineClass("Fixtures.Probe")
        .Base<engine::Component>()
        .Field("count", &Probe::count)
        .Field("stamp", &Probe::stamp, {.attributes = {UnixMark()}})
        .Field("onHit", &Probe::onHit)
        .Property("legacy", [](const Probe& probe) { return probe.count; },
                  {.attributes = {reflect::Value::Object(reflect::TypeRegistry::Instance().ObsoleteAttribute(),
                                                         std::make_shared<int>(0))}});
}

}  // namespace

void RegisterTestTypes() {
    // A local static is initialized once, even with several threads calling. The comma operator is
    // there because Register returns void and the variable needs a value.
    static const bool registered = (Register(), true);
    (void)registered;
}

}  // namespace fixtures
