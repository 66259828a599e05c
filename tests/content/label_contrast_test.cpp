// Every label of a button in the HUD and the panels reads against its button: a contrast ratio
// of at least 4.5 to 1 between the label's colour and the button's, computed from the layout
// files. A HUD button is see-through, so its colour is taken over a black and over a white
// backdrop (anything the level shows behind it lies between); the focus button's picture is
// white or the hitman's grey while focus runs, and both must read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/ui_layouts.h"
#include "platform/ui/layout_file.h"

namespace {

using platform::Vec3;
using platform::Vec4;

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(Vec3 c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }
float contrast(Vec3 a, Vec3 b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Vec3 over(Vec4 top, Vec3 below) { return Vec3(top) * top.a + below * (1.0f - top.a); }

struct Found {
    std::string where;
    float ratio;
};

// The labels directly under a button, against the button's picture tinted as at rest, pointed
// at and selected.
void checkButtons(const std::string& file, const platform::UiNodeDesc& node, const std::string& path,
                  const std::vector<Vec4>& pictures, std::vector<Found>& found) {
    const std::string here = path.empty() ? node.name : path + "/" + node.name;
    if (node.button && node.image) {
        const bool focus = node.name == "FocusButton";
        const std::vector<Vec4> colours = focus ? pictures : std::vector<Vec4>{node.image->color};
        const platform::ColorBlock& tints = node.button->colors;
        for (const Vec4& picture : colours) {
            for (const Vec4& tint : {tints.normal, tints.highlighted, tints.selected}) {
                const Vec4 fill = picture * tint;
                for (const platform::UiNodeDesc& child : node.children) {
                    if (!child.text) continue;
                    for (const Vec3 backdrop : {Vec3(0.0f), Vec3(1.0f)}) {
                        const Vec3 button = over(fill, backdrop);
                        const Vec3 label = over(child.text->color, button);
                        found.push_back({file + ": " + here + "/" + child.name +
                                             (focus && picture.r < 0.9f ? " (focus running)" : "") +
                                             (backdrop.r > 0.5f ? " over white" : " over black"),
                                         contrast(label, button)});
                    }
                }
            }
        }
    }
    for (const platform::UiNodeDesc& child : node.children) checkButtons(file, child, here, pictures, found);
}

TEST(LabelContrast, EveryButtonLabelReadsAtFourAndAHalfToOne) {
    // The focus button's picture as the hitman colours it: white, or grey while focus runs.
    const std::vector<Vec4> focusPictures = {Vec4(1.0f), Vec4(0.5f, 0.5f, 0.5f, 1.0f)};
    std::vector<Found> found;
    for (const char* file : {"hud", "tally", "shop", "verdict"}) {
        const platform::UiLayout* layout = content::gameLayout(file);
        ASSERT_NE(layout, nullptr) << file;
        for (const auto& node : layout->nodes) checkButtons(file, node, "", focusPictures, found);
        for (const auto& [name, node] : layout->templates) checkButtons(file, node, "", focusPictures, found);
    }
    ASSERT_GE(found.size(), 10u) << "the HUD's five buttons, the panels' buttons";
    for (const Found& f : found) {
        std::printf("contrast %5.2f : 1  %s\n", f.ratio, f.where.c_str());
        EXPECT_GE(f.ratio, 4.5f) << f.where;
    }
}

}  // namespace
