/*
 * Fills a component from its template entry by running a shared list of readers over it, each of
 * which acts only if the component is of its class. The built-in readers are put in the list on
 * first use, and readers added by game code follow them. A reader usually passes the component's
 * current value as the fallback, so an absent field leaves the component as it was. Fields that
 * name other objects are handed to Link and assigned later, when the whole tree can be searched.
 */
#include "platform/assets/TemplateFieldReaders.h"

#include <vector>

#include "platform/assets/TemplateAssets.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Light.h"
#include "platform/engine/ReflectionProbe.h"
#include "platform/engine/Renderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Easing.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TweenAnimation.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

using Readers = std::vector<TemplateFieldReaders::Reader>;

// T is named by the caller, because it cannot be deduced from a lambda passed as a std::function.
// For adds the class test around the typed function.
template <class T>
void Reader(Readers& readers, std::function<void(T&, const TemplateContext&)> read) {
    readers.push_back(TemplateFieldReaders::For<T>(std::move(read)));
}

void ReadCanvas(Readers& r) {
    Reader<Canvas>(r, [](Canvas& c, const TemplateContext& f) {
        c.SetSortingOrder(f.Int("sortingOrder", c.SortingOrder()));
        c.SetOverrideSorting(f.Bool("overrideSorting", c.OverrideSorting()));
    });
    Reader<CanvasGroup>(
        r, [](CanvasGroup& c, const TemplateContext& f) { c.SetAlpha(f.Float("alpha", c.Alpha())); });
}

// Graphic and MaskableGraphic are registered before the concrete widgets, so the shared fields are
// set by the time a widget's own reader runs. A new base class reader belongs ahead of the readers
// for its derived classes.
void ReadGraphics(Readers& r) {
    Reader<Graphic>(r, [](Graphic& g, const TemplateContext& f) {
        g.SetColor(f.Vec4("color", g.Color()));
        g.SetRaycastTarget(f.Bool("raycastTarget", g.RaycastTarget()));
    });
    Reader<MaskableGraphic>(r, [](MaskableGraphic& g, const TemplateContext& f) {
        g.SetMaskable(f.Bool("maskable", g.Maskable()));
    });
    Reader<Text>(r, [](Text& t, const TemplateContext& f) { t.SetText(f.String("text", t.GetText())); });
    Reader<Image>(r, [](Image& i, const TemplateContext& f) {
        // Find keeps an absent field from starting a lookup and leaves the current sprite in
        // place. A name the loader does not know still reaches SetSprite, as null.
        if (f.Find("sprite")) i.SetSprite(TemplateAssets::LoadSprite(f.String("sprite", {})));
        i.SetFillAmount(f.Float("fillAmount", i.FillAmount()));
    });
    Reader<RawImage>(r, [](RawImage& i, const TemplateContext& f) {
        if (f.Find("texture")) i.SetTexture(TemplateAssets::LoadTexture(f.String("texture", {})));
        // Numbers gives an empty list when the field is absent, so no test is needed here.
        for (const auto& [name, value] : f.Numbers("materialFloats")) i.SetMaterialFloat(name, value);
    });
    Reader<StencilMask>(r, [](StencilMask& m, const TemplateContext& f) {
        m.setShowMaskGraphic(f.Bool("showMaskGraphic", m.showMaskGraphic()));
    });
}

// Selectable comes ahead of the single controls, so a control derived from it has its interactable
// flag before its own fields are read.
void ReadControls(Readers& r) {
    Reader<Selectable>(r, [](Selectable& s, const TemplateContext& f) {
        s.SetInteractable(f.Bool("interactable", s.Interactable()));
    });
    Reader<Toggle>(r, [](Toggle& t, const TemplateContext& f) {
        t.SetIsOnWithoutNotify(f.Bool("isOn", t.IsOn()));
        // The graphic may sit on an object that does not exist yet. The link outlives this call,
        // so it captures a Ref to the toggle and not the reference parameter.
        Ref<Toggle> self = Ref<Toggle>::From(&t);
        f.Link<Graphic>("graphic", [self](Ref<Graphic> graphic) { self->SetGraphic(graphic); });
    });
    Reader<Slider>(r, [](Slider& s, const TemplateContext& f) {
        // Both limits and the whole number mode go in before the value, so that the value meets
        // the slider's final range and not its default one.
        s.SetMinValue(f.Float("minValue", s.MinValue()));
        s.SetMaxValue(f.Float("maxValue", s.MaxValue()));
        s.SetWholeNumbers(f.Bool("wholeNumbers", s.WholeNumbers()));
        s.SetValueWithoutNotify(f.Float("value", s.Value()));
    });
    Reader<InputField>(r, [](InputField& i, const TemplateContext& f) {
        // The limit is set before the text, so the text arrives with the template's limit already
        // in force.
        i.SetCharacterLimit(f.Int("characterLimit", i.CharacterLimit()));
        i.SetTextWithoutNotify(f.String("text", i.GetText()));
        Ref<InputField> self = Ref<InputField>::From(&i);
        f.Link<Text>("textComponent", [self](Ref<Text> text) { self->SetTextComponent(text); });
    });
    Reader<ScrollRect>(r, [](ScrollRect& s, const TemplateContext& f) {
        s.horizontal = f.Bool("horizontal", s.horizontal);
        s.vertical = f.Bool("vertical", s.vertical);
        Ref<ScrollRect> self = Ref<ScrollRect>::From(&s);
        // A node's components are read before its children, so at this point a content or viewport
        // below this object has not been created. Both paths start at the ScrollRect's own object,
        // as in "Viewport/Content".
        f.Link<RectTransform>("content", [self](Ref<RectTransform> rect) { self->SetContent(rect); });
        f.Link<RectTransform>("viewport", [self](Ref<RectTransform> rect) { self->SetViewport(rect); });
    });
}

// The text must equal one of the nine names exactly, including case: "upperleft" fails the build
// and does not fall back. The fallback serves an absent field only.
TextAnchor Alignment(const TemplateContext& f, TextAnchor fallback) {
    using A = TextAnchor;
    return f.Enum<A>("childAlignment", fallback,
                     {{"UpperLeft", A::UpperLeft},
                      {"UpperCenter", A::UpperCenter},
                      {"UpperRight", A::UpperRight},
                      {"MiddleLeft", A::MiddleLeft},
                      {"MiddleCenter", A::MiddleCenter},
                      {"MiddleRight", A::MiddleRight},
                      {"LowerLeft", A::LowerLeft},
                      {"LowerCenter", A::LowerCenter},
                      {"LowerRight", A::LowerRight}});
}

void ReadLayout(Readers& r) {
    Reader<LayoutGroup>(r, [](LayoutGroup& g, const TemplateContext& f) {
        // The sides are packed as left, right, top, bottom, and the braces below rely on the
        // padding type declaring them in that order. Vec4 wants all four numbers, so [8, 8] fails
        // and one side cannot be given alone.
        const glm::vec4 p =
            f.Vec4("padding", {g.padding.left, g.padding.right, g.padding.top, g.padding.bottom});
        g.padding = {p.x, p.y, p.z, p.w};
        g.childAlignment = Alignment(f, g.childAlignment);
    });
    Reader<VerticalLayoutGroup>(r, [](VerticalLayoutGroup& g, const TemplateContext& f) {
        g.spacing = f.Float("spacing", g.spacing);
        g.childControlWidth = f.Bool("childControlWidth", g.childControlWidth);
        g.childControlHeight = f.Bool("childControlHeight", g.childControlHeight);
        g.childForceExpandWidth = f.Bool("childForceExpandWidth", g.childForceExpandWidth);
    });
    Reader<GridLayoutGroup>(r, [](GridLayoutGroup& g, const TemplateContext& f) {
        using C = GridLayoutGroup::Constraint;
        g.cellSize = f.Vec2("cellSize", g.cellSize);
        // The grid takes a pair here, while VerticalLayoutGroup reads the same key as a single
        // number. "spacing": 10 therefore fits a vertical group but fails on a grid with "expected
        // an array".
        g.spacing = f.Vec2("spacing", g.spacing);
        g.constraint = f.Enum<C>("constraint", g.constraint,
                                 {{"Flexible", C::Flexible},
                                  {"FixedColumnCount", C::FixedColumnCount},
                                  {"FixedRowCount", C::FixedRowCount}});
        g.constraintCount = f.Int("constraintCount", g.constraintCount);
    });
    Reader<LayoutElement>(r, [](LayoutElement& e, const TemplateContext& f) {
        e.ignoreLayout = f.Bool("ignoreLayout", e.ignoreLayout);
        e.minWidth = f.Float("minWidth", e.minWidth);
        e.minHeight = f.Float("minHeight", e.minHeight);
        e.preferredWidth = f.Float("preferredWidth", e.preferredWidth);
        e.preferredHeight = f.Float("preferredHeight", e.preferredHeight);
        e.flexibleWidth = f.Float("flexibleWidth", e.flexibleWidth);
        e.flexibleHeight = f.Float("flexibleHeight", e.flexibleHeight);
        e.layoutPriority = f.Int("layoutPriority", e.layoutPriority);
    });
    Reader<ContentSizeFitter>(r, [](ContentSizeFitter& c, const TemplateContext& f) {
        using M = ContentSizeFitter::FitMode;
        c.verticalFit = f.Enum<M>("verticalFit", c.verticalFit,
                                  {{"Unconstrained", M::Unconstrained},
                                   {"MinSize", M::MinSize},
                                   {"PreferredSize", M::PreferredSize}});
    });
}

void ReadAnimation(Readers& r) {
    Reader<Animator>(r, [](Animator& a, const TemplateContext& f) {
        // The state is played first and the parameters follow, so they are set on an animator that
        // already has its starting state. Without the field, Play is not called at all.
        if (f.Find("state")) a.Play(f.String("state", {}));
        if (const json::Json* bools = f.Find("bools")) {
            for (const auto& [name, value] : bools->items()) {
                // Adding the member's name makes the message point at the single entry, such as
                // "bools.open", and not just at the list. Entries before a bad one have been set
                // by then, but the exception ends the build.
                if (!value.is_boolean()) f.Fail("bools." + name, "expected a boolean");
                a.SetBool(name, value.get<bool>());
            }
        }
        if (const json::Json* ints = f.Find("ints")) {
            for (const auto& [name, value] : ints->items()) {
                // 2.0 is refused here, since JSON holds it as a floating point number; such a
                // value belongs under "floats".
                if (!value.is_number_integer()) f.Fail("ints." + name, "expected a whole number");
                a.SetInteger(name, value.get<int>());
            }
        }
        // Numbers checks the whole list before returning it, so no float is set if one entry is
        // bad. Whole numbers are accepted too.
        for (const auto& [name, value] : f.Numbers("floats")) a.SetFloat(name, value);
    });
    Reader<TweenAnimation>(r, [](TweenAnimation& t, const TemplateContext& f) {
        using K = TweenAnimation::Kind;
        t.kind = f.Enum<K>("kind", t.kind, {{"LocalMove", K::LocalMove}, {"Scale", K::Scale}});
        t.endValue = f.Vec3("endValue", t.endValue);
        t.duration = f.Float("duration", t.duration);
        t.delay = f.Float("delay", t.delay);
        t.autoPlay = f.Bool("autoPlay", t.autoPlay);
        if (f.Find("ease")) {
            const std::string name = f.String("ease", {});
            const auto ease = Easing::FromName(name);
            // Fail does not return, so the dereference below is reached only with a known ease.
            if (!ease) f.Fail("ease", "unknown ease \"" + name + "\"");
            t.ease = *ease;
        }
    });
}

// These readers cover parts of 3D objects and follow the same pattern: each setter is called even
// for an absent field, with the value its getter just gave.
void ReadModelParts(Readers& r) {
    Reader<BoxCollider>(r, [](BoxCollider& b, const TemplateContext& f) {
        b.SetCenter(f.Vec3("center", b.Center()));
        b.SetSize(f.Vec3("size", b.Size()));
    });
    Reader<Renderer>(r, [](Renderer& m, const TemplateContext& f) {
        m.SetLightmapIndex(f.Int("lightmapIndex", m.LightmapIndex()));
        m.SetLightmapScaleOffset(f.Vec4("lightmapScaleOffset", m.LightmapScaleOffset()));
    });
    Reader<Light>(r, [](Light& l, const TemplateContext& f) { l.SetEnabled(f.Bool("enabled", l.Enabled())); });
    Reader<ReflectionProbe>(
        r, [](ReflectionProbe& p, const TemplateContext& f) { p.SetEnabled(f.Bool("enabled", p.Enabled())); });
}

// The calls below fix the order in which the built-in readers run. The list is returned by
// reference because Add appends to it, and building it on first use means an early Add still lands
// behind the built-in readers.
Readers& AllReaders() {
    static Readers readers = [] {
        Readers built;
        ReadCanvas(built);
        ReadGraphics(built);
        ReadControls(built);
        ReadLayout(built);
        ReadAnimation(built);
        ReadModelParts(built);
        return built;
    }();
    return readers;
}

}  // namespace

// Each reader is tried on each component, and those for other classes do nothing. A reader must
// not register another while this loop runs, because push_back may move the vector's storage.
void TemplateFieldReaders::Apply(Component& component, const TemplateContext& context) {
    for (const auto& reader : AllReaders()) reader(component, context);
}

// An added reader runs after the built-in ones, so for a field that both set, its value is the one
// that stays.
void TemplateFieldReaders::Add(Reader reader) {
    AllReaders().push_back(std::move(reader));
}

}  // namespace engine
