#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

enum class StencilOp { Keep, Zero, Replace };
enum class CompareFunction { Always, Equal, NotEqual };

// Colour write masks.
constexpr int kColorWriteNone = 0;
constexpr int kColorWriteAll = 15;

struct StencilState {
    int reference = 0;
    StencilOp operation = StencilOp::Keep;
    CompareFunction comparison = CompareFunction::Always;
    int colorWriteMask = kColorWriteAll;
    int readMask = 255;
    int writeMask = 255;

    bool operator==(const StencilState&) const = default;
};

// What a UI graphic draws with (headless: a record of the shader inputs that matter to the game).
struct Material {
    std::string name = "Default UI Material";
    std::map<std::string, float> floats;
    std::optional<StencilState> stencil;

    bool operator==(const Material&) const = default;

    // A copy of `base` drawing with `stencil`.
    static Material WithStencil(const Material& base, const StencilState& stencil) {
        Material material = base;
        material.stencil = stencil;
        return material;
    }
};

}  // namespace engine
