#pragma once

namespace forcegraph {

// The module's one random generator, created on first use. Main thread only.
class Util {
public:
    // The generator's next double in [0, 1), as a float.
    static float Random();
};

}  // namespace forcegraph
