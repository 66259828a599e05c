/*
 * Converts between an element's local units and the output space with the matrix and size from the
 * latest layout pass; hit tests apply the matrix backwards.
 */
#include "platform/ui/rect_transform.h"

namespace platform {

std::array<Vec3, 4> RectTransform::corners() const {
    Vec2 lo = rectMin(), hi = rectMax();
    auto out = [&](float x, float y) { return Vec3(toOutput_ * Vec4{x, y, 0.0f, 1.0f}); };
    return {out(lo.x, hi.y), out(hi.x, hi.y), out(hi.x, lo.y), out(lo.x, lo.y)};
}

Vec3 RectTransform::centre() const {
    Vec2 mid = (rectMin() + rectMax()) * 0.5f;
    return Vec3(toOutput_ * Vec4{mid.x, mid.y, 0.0f, 1.0f});
}

Vec2 RectTransform::toLocal(Vec2 outputPoint) const {
    // Screen elements only turn about z, so the 2D part of the matrix is enough.
    const Mat4& m = toOutput_;
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    // A zero scale leaves no inverse; this far point lies outside rectangles of ordinary size, so
    // contains() returns false.
    if (det == 0.0f) return Vec2{1e30f};
    Vec2 p = outputPoint - Vec2{m[3][0], m[3][1]};
    return Vec2{(d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det};
}

bool RectTransform::contains(Vec2 outputPoint) const {
    Vec2 local = toLocal(outputPoint);
    Vec2 lo = rectMin(), hi = rectMax();
    // Edges count as inside, so two touching elements both contain a point on their shared edge.
    return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

}  // namespace platform
