/*
 * Computes each child's pivot position in two passes: the first sums sizes and spacing, the second
 * walks a cursor along the main axis from the aligned start.
 */
#include "platform/ui/layout_group.h"

#include <vector>

#include "platform/ui/rect_transform.h"

namespace platform {

void LayoutGroup::arrange(const std::vector<RectTransform*>& children, Vec2 lo, Vec2 hi, std::vector<Vec2>& places) const {
    places.clear();
    int main = direction == LayoutDirection::Horizontal ? 0 : 1;
    int cross = 1 - main;
    float total = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) total += children[i]->sizeDelta[main] + (i > 0 ? spacing : 0.0f);
    Vec2 innerLo{lo.x + padding.x, lo.y + padding.w};
    Vec2 innerHi{hi.x - padding.y, hi.y - padding.z};
    // Negative when the children overflow; the run then spills past the padding, split between the
    // ends by the alignment.
    float free = (innerHi[main] - innerLo[main]) - total;
    // Rows run left to right; columns run top to bottom.
    float align = main == 0 ? childAlignment.x : 1.0f - childAlignment.y;
    // With 300 units inside and two 100-unit children spaced by 20, free is 80, so centring starts
    // at 40.
    float cursor = free * align;
    for (RectTransform* child : children) {
        Vec2 size = child->sizeDelta;
        Vec2 place;
        if (main == 0) {
            place[main] = innerLo.x + cursor + child->pivot.x * size.x;
        } else {
            // Y points up, so the cursor is subtracted from the top edge.
            place[main] = innerHi.y - cursor - (1.0f - child->pivot.y) * size.y;
        }
        float crossFree = (innerHi[cross] - innerLo[cross]) - size[cross];
        place[cross] = innerLo[cross] + crossFree * childAlignment[cross] + child->pivot[cross] * size[cross];
        places.push_back(place);
        cursor += size[main] + spacing;
    }
}

}  // namespace platform
