/*
 * Computes how many columns fit the content's width, counts the active children and sets the
 * height that their rows need.
 */
#include "ui/widgets/FitGridHight.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

void FitGridHight::SetGridSize() {
    const engine::Ref<engine::SceneObject> content = GetSceneObject();
    const engine::Ref<engine::GridLayoutGroup> grid = content->GetComponent<engine::GridLayoutGroup>();
    const engine::Ref<engine::RectTransform> rect = engine::RectTransform::Of(content);
    if (!grid) return;
    const float width = rect->Size().x;
    // n cells need n widths and n - 1 gaps, hence the extra spacing on top: width 320, cell 100
    // and spacing 10 give 330 / 110 = 3. A width too small for one cell still gives 1, which also
    // keeps the row division from dividing by zero.
    const int columns =
        std::max(1, static_cast<int>((grid->spacing.x + width) / (grid->spacing.x + grid->cellSize.x)));
    int count = 0;
    const engine::Ref<engine::Transform> transform = content->GetTransform();
    for (int index = 0; index < transform->ChildCount(); ++index) {
        if (transform->GetChild(index)->GetSceneObject()->ActiveSelf()) ++count;
    }
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const float height = grid->cellSize.y * static_cast<float>(rows) + grid->spacing.y * static_cast<float>(rows - 1) +
                         grid->padding.top + grid->padding.bottom;
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
    grid->SetEnabled(false);
    grid->SetEnabled(true);
}
