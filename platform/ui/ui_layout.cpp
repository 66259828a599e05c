// Laying the canvases out (anchors, pivots, layout groups) and drawing them into the draw list.
#include "platform/ui/ui_module.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {
namespace {

Vec4 tintFor(const Selectable& s, SelectableState state) {
    switch (state) {
        case SelectableState::Highlighted: return s.colors.highlighted;
        case SelectableState::Pressed: return s.colors.pressed;
        case SelectableState::Selected: return s.colors.selected;
        case SelectableState::Disabled: return s.colors.disabled;
        case SelectableState::Normal: break;
    }
    return s.colors.normal;
}

}  // namespace

// Refreshes rectangles, hits and selectables without touching the draw list.
void UiModule::layoutNow() { layout(false); }

// Keeps the results of the dynamic casts for each object, so a layout pass repeats them only when
// the object's component version changes. A version of 0 counts as not yet filled.
const UiModule::NodeParts& UiModule::partsOf(Object& node) {
    NodeParts& parts = parts_[&node];
    // A freed object's address may come back for a new one: its handle tells them apart.
    if (parts.object == node.handleId() && parts.version == node.componentsVersion() && parts.version != 0) return parts;
    parts = NodeParts{};
    parts.object = node.handleId();
    parts.version = node.componentsVersion();
    for (const auto& c : node.components()) {
        // The first rectangle found is the one used.
        if (parts.rect == nullptr) parts.rect = dynamic_cast<RectTransform*>(c.get());
        if (auto* selectable = dynamic_cast<Selectable*>(c.get())) parts.selectables.emplace_back(c.get(), selectable);
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        auto* group = dynamic_cast<LayoutGroup*>(c.get());
        if (graphic != nullptr || group != nullptr) parts.drawnOrGrouping.push_back({c.get(), graphic, group});
    }
    return parts;
}

void UiModule::sceneUnloading(Scene& /*scene*/) { parts_.clear(); }

// The entry holds raw component pointers, so it must go with its object.
void UiModule::objectDestroyed(Object& object) { parts_.erase(&object); }

void UiModule::layout(bool draw) {
    if (input_ == nullptr) input_ = engine_.service<InputModule>();
    if (input_ != nullptr) screen_ = input_->screenSize();
    // Both lists are rebuilt on each pass in tree order, parents before children, so a later hit
    // belongs to something drawn later.
    hits_.clear();
    selectables_.clear();
    laidOut_ = true;
    if (draw) {
        fonts_.beginFrame();
        // The renderer (when there is one) draws its own list; without it the list stays here.
        Renderer* renderer = engine_.service<Renderer>();
        target_ = renderer != nullptr ? &renderer->uiDrawList() : &ownList_;
        target_->clear();
    }
    // Drops canvases that no longer exist, as the loop below uses each reference without a null
    // check.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& c) { return !c; }), canvases_.end());

    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* canvas = ref.get();
        Object& object = canvas->object();
        if (!canvas->enabled() || !object.activeInHierarchy() || object.isBeingDestroyed()) continue;
        // A canvas below another one is reached through its ancestor's tree; starting it here as
        // well would lay it out and draw it twice.
        bool nested = false;
        for (Object* up = object.parent(); up != nullptr && !nested; up = up->parent())
            nested = up->getComponent<Canvas>() != nullptr;
        if (!nested) roots.push_back(canvas);
    }
    // Stable, so canvases with the same sortOrder keep the order in which they were added.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

    for (Canvas* canvas : roots) {
        Object& object = canvas->object();
        RectTransform* rect = object.getComponent<RectTransform>();
        if (rect == nullptr) continue;
        if (canvas->space == CanvasSpace::Screen) {
            // At least 1 each way, which keeps the divisions and logarithms below finite.
            Vec2 ref = glm::max(canvas->referenceResolution, Vec2{1.0f});
            float logW = std::log2(std::max(screen_.x, 1.0f) / ref.x);
            float logH = std::log2(std::max(screen_.y, 1.0f) / ref.y);
            float match = std::clamp(canvas->matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms makes doubling and halving cancel out. With a reference of 1000
            // x 1000 and a screen of 2000 x 500, logW is 1 and logH is -1: match 0 gives scale 2,
            // match 1 gives 0.5, and 0.5 gives 1.
            float scale = std::exp2(logW + (logH - logW) * match);
            // The smaller ratio lets the whole reference fit: 0.5 in that example, for a canvas of
            // 4000 x 1000 units.
            if (canvas->fitReference) scale = std::exp2(std::min(logW, logH));
            canvas->scale_ = scale;
            canvas->size_ = screen_ / scale;
            rect->pivot = Vec2{0.5f};
            rect->size_ = canvas->size_;
            Mat4 m{1.0f};
            // Canvas units have y up from a centred pivot, while the output has y down from the
            // top left. The last translation applies first, so the canvas's origin lands in the
            // middle of the screen.
            m = glm::translate(m, Vec3{0.0f, screen_.y, 0.0f});
            m = glm::scale(m, Vec3{scale, -scale, 1.0f});
            m = glm::translate(m, Vec3{canvas->size_ * 0.5f, 0.0f});
            rect->toOutput_ = m;
        } else {
            canvas->scale_ = 1.0f;
            // A world canvas has no screen to fit, so its size is its own sizeDelta and one unit
            // stays one unit.
            canvas->size_ = rect->sizeDelta;
            rect->size_ = rect->sizeDelta;
            rect->toOutput_ = glm::translate(object.localToWorld(), Vec3{rect->anchoredPosition, 0.0f});
        }
        rect->laidOut_ = true;
        UiCanvasBatch* batch = draw ? &target_->beginCanvas(canvas->space, canvas->sortOrder) : nullptr;
        layoutNode(object, nullptr, *canvas, draw, batch, nullptr);
    }
}

// Lays out one node, draws it if asked and then goes on to its children. The parent's size and
// matrix must be final before the call, since the child's are built from them. A non-null placed
// is the position a layout group chose.
void UiModule::layoutNode(Object& node, RectTransform* parentRect, Canvas& canvas, bool draw, UiCanvasBatch* batch,
                          const Vec2* placed) {
    if (!node.activeSelf() || node.isBeingDestroyed()) return;
    bool screen = canvas.space == CanvasSpace::Screen;
    const NodeParts& parts = partsOf(node);
    RectTransform* rect = parts.rect;
    // The canvas's root arrives without a parent rectangle and keeps what layout() gave it.
    if (rect != nullptr && parentRect != nullptr) {
        if (screen) {
            Vec2 pLo = parentRect->rectMin(), pSize = parentRect->size_;
            Vec2 aMin = pLo + rect->anchorMin * pSize;
            Vec2 aMax = pLo + rect->anchorMax * pSize;
            // sizeDelta is added to the span between the anchors: with a parent 400 wide, anchors
            // at 0.25 and 0.75 and a sizeDelta of -20, the width is 200 - 20 = 180. With equal
            // anchors it is the whole size.
            Vec2 size = (aMax - aMin) + rect->sizeDelta;
            Vec3 local = node.localPosition();
            Vec2 position;
            if (placed != nullptr) {
                // In a group the anchors and anchoredPosition play no part, but the local position
                // still shifts the node.
                size = rect->sizeDelta;
                position = *placed + Vec2{local.x, local.y};
            } else {
                position = aMin + (aMax - aMin) * rect->pivot + rect->anchoredPosition + Vec2{local.x, local.y};
            }
            Vec3 scale = node.localScale();
            // Most nodes are not turned: their angle needs no Euler conversion, which cost more
            // than the rest of a node's layout.
            const Quat& turn = node.localRotation();
            const bool turned = turn.x != 0.0f || turn.y != 0.0f || turn.z != 0.0f;
            float angle = turned ? node.localEulerAngles().z * kDegToRad : 0.0f;
            // Translation, then rotation, then scale, so a node turns and scales about its own
            // pivot. Children start from this matrix and inherit both.
            Mat4 m = glm::translate(parentRect->toOutput_, Vec3{position, 0.0f});
            if (angle != 0.0f) m = glm::rotate(m, angle, Vec3{0.0f, 0.0f, 1.0f});
            m = glm::scale(m, Vec3{scale.x, scale.y, 1.0f});
            rect->toOutput_ = m;
            rect->size_ = size;
        } else {
            // In a world canvas the object's own transform places the node, so anchors have no
            // effect on its position or size.
            rect->toOutput_ = glm::translate(node.localToWorld(), Vec3{rect->anchoredPosition, 0.0f});
            rect->size_ = rect->sizeDelta;
        }
        rect->laidOut_ = true;
    }
    // A node without a rectangle passes its parent's on, so its graphics and children still have
    // an area.
    RectTransform* area = rect != nullptr ? rect : parentRect;
    if (area == nullptr) return;

    // Widgets first: they set their fills and handles and tint their images before drawing.
    for (const auto& [component, selectable] : parts.selectables) {
        if (!component->enabled()) continue;
        selectable->refreshVisuals();
        if (screen) selectables_.push_back(selectable);
        if (Image* image = selectable->image()) {
            image->setTint(tintFor(*selectable, selectable->state(selected_.get() == &node)));
        }
    }
    LayoutGroup* group = nullptr;
    for (const NodeParts::Piece& piece : parts.drawnOrGrouping) {
        if (!piece.component->enabled()) continue;
        // With several enabled groups on one node, the last one arranges the children.
        if (piece.group != nullptr) group = piece.group;
        Graphic* graphic = piece.graphic;
        if (graphic == nullptr) continue;
        if (draw) {
            UiDrawContext context;
            context.batch = batch;
            context.fonts = &fonts_;
            // The length of the matrix's x column is the canvas scale times the node scales down
            // to here: 2 for a canvas at 2 and a node at 1, and 1 if that node is scaled by 0.5.
            // World canvases pass 0, which text takes as having no fixed pixel size.
            context.pixelsPerUnit = screen ? glm::length(Vec3(area->toOutput_[0])) : 0.0f;
            graphic->draw(*area, context);
        }
        // Collected even when not drawing, because the pass before input is one that does not
        // draw.
        if (screen && graphic->raycastTarget) hits_.push_back(Hit{graphic, area, &node});
    }

    if (group == nullptr) {
        for (Object* child : node.children()) layoutNode(*child, area, canvas, draw, batch, nullptr);
        return;
    }
    std::vector<Object*> placedChildren;
    std::vector<RectTransform*> rects;
    for (Object* child : node.children()) {
        // The same test that layoutNode begins with, so a hidden child leaves no gap in the group.
        if (!child->activeSelf() || child->isBeingDestroyed()) continue;
        if (RectTransform* r = partsOf(*child).rect) {
            placedChildren.push_back(child);
            rects.push_back(r);
        }
    }
    std::vector<Vec2> places;
    // The places are looked up below by a child's index in rects, so arrange must give one for
    // each rectangle, in the same order.
    group->arrange(rects, area->rectMin(), area->rectMax(), places);
    // Walks the full child list again rather than only the placed ones, so that children without a
    // rectangle are laid out too and drawing keeps the child order.
    for (Object* child : node.children()) {
        auto it = std::find(placedChildren.begin(), placedChildren.end(), child);
        if (it == placedChildren.end()) {
            layoutNode(*child, area, canvas, draw, batch, nullptr);
            continue;
        }
        layoutNode(*child, area, canvas, draw, batch, &places[size_t(it - placedChildren.begin())]);
    }
}

}  // namespace platform
