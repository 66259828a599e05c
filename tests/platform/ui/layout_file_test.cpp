// Layout files: a broken file is refused with one line naming the file, the node and the field;
// a good one builds its canvas and named nodes with every part set as written.
#include <gtest/gtest.h>

#include "../../support/log_recorder.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout_file.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Takes layout JSON through its two stages. parseUiLayout turns text into a layout or an error,
// and buildUiLayout turns a layout into scene objects that are then looked up by slash-separated
// paths. The refusal tests need the first stage alone, while the LayoutBuild tests need a scene
// and so use UiFixture. The picture book made here holds a single one-pixel image named "dot",
// which is why the unknown-picture message lists just that name and why the good layout can refer
// to it.
UiPictureBook pictures() {
    auto dot = std::make_shared<ImageData>();
    dot->width = dot->height = 1;
    dot->rgba = {255, 255, 255, 255};
    return {{"dot", dot}};
}

// The error is the whole expected message, not a fragment, so a change to a field list or to any
// wording has to be repeated here.
struct BadLayout {
    const char* json;
    const char* error;
};

TEST(LayoutFile, RefusesABrokenFileWithOneLineNamingTheNodeAndField) {
    // Each message gives the file, then the place, then the problem. A nested node is named by its
    // path, as in "A/B", and one without a usable name shows as "?". The first text is 24
    // characters long, so its end is reported at column 25. Asking for "stretch" as a pivot is
    // refused though an anchor accepts it, since a pivot is a single point. In the last case the
    // newline and escape character in the field name must come out as \x0a and \x1b, not raw.
    const BadLayout cases[] = {
        {R"({"nodes": [{"name": "A",)",
         "bad.json: not valid JSON: parse error at line 1, column 25: syntax error while parsing object key - unexpected end of "
         "input; expected string literal"},
        {R"([1, 2])", "bad.json: expected an object, got [1,2]"},
        {R"({"canvas": {"name": "C"}})", "bad.json: missing required field \"nodes\""},
        {R"({"nodes": [], "colors": {}})",
         "bad.json: unknown field \"colors\" (known: canvas, colours, textStyles, buttonStyles, strings, nodes, templates)"},
        {R"({"canvas": {"sortOrder": 2}, "nodes": []})", "bad.json: canvas: missing required field \"name\""},
        {R"({"canvas": {"name": "C", "sortOrder": 1.5}, "nodes": []})",
         "bad.json: canvas.sortOrder: expected a whole number, got 1.5"},
        {R"({"canvas": {"name": "C", "scale": [1, 1, 1]}, "nodes": []})",
         "bad.json: canvas: size and scale are for a world canvas (\"space\": \"world\")"},
        {R"({"canvas": {"name": "C", "space": "air"}, "nodes": []})",
         "bad.json: canvas.space: expected one of screen, world, got \"air\""},
        {R"({"nodes": [{"size": [1, 2]}]})", "bad.json: node \"?\": missing required field \"name\""},
        {R"({"nodes": [{"name": "A/B"}]})", "bad.json: node \"?\": name: expected a name without \"/\", got \"A/B\""},
        {R"({"nodes": [{"name": "A", "colour": "#fff"}]})",
         "bad.json: node \"A\": unknown field \"colour\" (known: name, anchor, pivot, position, size, hidden, image, "
         "text, button, toggle, slider, scrollbar, joystick, group, children)"},
        {R"({"nodes": [{"name": "A", "children": [{"name": "B", "anchor": "middle"}]}]})",
         "bad.json: node \"A/B\": anchor: unknown anchor \"middle\" (known: bottom-left, bottom, bottom-right, left, "
         "center, right, top-left, top, top-right, stretch)"},
        {R"({"nodes": [{"name": "A", "pivot": "stretch"}]})",
         "bad.json: node \"A\": pivot: unknown pivot \"stretch\" (known: bottom-left, bottom, bottom-right, left, center, "
         "right, top-left, top, top-right)"},
        {R"({"nodes": [{"name": "A", "size": [10]}]})", "bad.json: node \"A\": size: expected two numbers [x, y], got [10]"},
        {R"({"nodes": [{"name": "A", "hidden": "yes"}]})", "bad.json: node \"A\": hidden: expected true or false, got \"yes\""},
        {R"({"nodes": [{"name": "A", "image": {"colour": "#12"}}]})",
         "bad.json: node \"A\": image.colour: bad colour \"#12\": expected \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b(, a)] in "
         "0..1 or a name from \"colours\""},
        {R"({"nodes": [{"name": "A", "image": {"colour": [1, 0, 2]}}]})",
         "bad.json: node \"A\": image.colour: bad colour [1,0,2]: expected \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b(, a)] in "
         "0..1 or a name from \"colours\""},
        {R"({"colours": {"ink": "white"}, "nodes": []})",
         "bad.json: colours.ink: bad colour \"white\": expected \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b(, a)] in 0..1 or a "
         "name from \"colours\""},
        {R"({"nodes": [{"name": "A", "image": {"picture": "star"}}]})",
         "bad.json: node \"A\": image.picture: unknown picture \"star\" (known: dot)"},
        {R"({"nodes": [{"name": "A", "text": {"size": "big"}}]})",
         "bad.json: node \"A\": text.size: expected a number, got \"big\""},
        {R"({"nodes": [{"name": "A", "text": {"size": 0}}]})", "bad.json: node \"A\": text.size: expected a size above 0, got 0"},
        {R"({"nodes": [{"name": "A", "text": {"font": "italic"}}]})",
         "bad.json: node \"A\": text.font: expected one of regular, bold, got \"italic\""},
        {R"({"nodes": [{"name": "A", "text": {"align": "middle"}}]})",
         "bad.json: node \"A\": text.align: expected one of left, center, right, got \"middle\""},
        {R"({"nodes": [{"name": "A", "text": {"style": "title"}}]})",
         "bad.json: node \"A\": text.style: unknown text style \"title\""},
        {R"({"nodes": [{"name": "A", "text": {"string": "greeting"}}]})",
         "bad.json: node \"A\": text.string: no \"greeting\" in \"strings\""},
        {R"({"nodes": [{"name": "A", "text": {"txt": "hi"}}]})",
         "bad.json: node \"A\": text: unknown field \"txt\" (known: text, string, font, size, colour, align, vertical, "
         "wrap, lineSpacing, touches)"},
        {R"({"nodes": [{"name": "A", "image": {}, "text": {}}]})",
         "bad.json: node \"A\": a node holds an image or a text, not both (put the text in a child)"},
        {R"({"nodes": [{"name": "A", "button": {}, "toggle": {}}]})",
         "bad.json: node \"A\": a node holds one of button, toggle, slider and scrollbar"},
        {R"({"nodes": [{"name": "A", "scrollbar": {"size": 0}}]})",
         "bad.json: node \"A\": scrollbar.size: expected a share in 0..1 above 0, got 0"},
        {R"({"nodes": [{"name": "A", "scrollbar": {"handle": "Grip"}}]})",
         "bad.json: node \"A\": scrollbar.handle: no node \"Grip\" under this one"},
        {R"({"nodes": [{"name": "A", "button": {"colours": {"hover": "#ffffff"}}}]})",
         "bad.json: node \"A\": button.colours: unknown field \"hover\" (known: normal, highlighted, pressed, selected, "
         "disabled)"},
        {R"({"nodes": [{"name": "A", "toggle": {"style": "menu"}}]})",
         "bad.json: node \"A\": toggle.style: unknown button style \"menu\""},
        {R"({"buttonStyles": {"menu": {"on": true}}, "nodes": []})",
         "bad.json: buttonStyles.menu: unknown field \"on\" (known: interactable, navigable, colours)"},
        {R"({"buttonStyles": {"menu": {"colours": {"selected": "red"}}}, "nodes": []})",
         "bad.json: buttonStyles.menu.colours.selected: bad colour \"red\": expected \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b(, a)] "
         "in "
         "0..1 or a name from \"colours\""},
        {R"({"nodes": [{"name": "A", "slider": {"min": 2, "max": 1}}]})", "bad.json: node \"A\": slider.max: below slider.min"},
        {R"({"nodes": [{"name": "A", "slider": {"fill": "Fill"}}]})",
         "bad.json: node \"A\": slider.fill: no node \"Fill\" under this one"},
        {R"({"nodes": [{"name": "A", "joystick": {"range": 5}}]})",
         "bad.json: node \"A\": joystick: missing required field \"knob\""},
        {R"({"nodes": [{"name": "A", "toggle": {"checkmark": "B/C"}, "children": [{"name": "B"}]}]})",
         "bad.json: node \"A\": toggle.checkmark: no node \"B/C\" under this one"},
        {R"({"nodes": [{"name": "A", "group": {"direction": "diagonal"}}]})",
         "bad.json: node \"A\": group.direction: expected one of horizontal, vertical, got \"diagonal\""},
        {R"({"nodes": [{"name": "A", "children": {"name": "B"}}]})",
         "bad.json: node \"A\": children: expected a list of nodes, got {\"name\":\"B\"}"},
        {R"({"nodes": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}]})",
         "bad.json: node \"A\": two nodes here are named \"B\""},
        {R"({"templates": {"Card": {"name": "Plate"}}})", "bad.json: templates.Card: the template's node is named \"Plate\""},
        {"{\"nodes\": [{\"name\": \"A\", \"sizes\\n\\u001b[2J\": 1}]}",
         "bad.json: node \"A\": unknown field \"sizes\\x0a\\x1b[2J\" (known: name, anchor, pivot, position, size, "
         "hidden, image, text, button, toggle, slider, scrollbar, joystick, group, children)"},
    };
    // Nesting is refused before the file is parsed, so neither the parser nor the reader recurses
    // without bound.
    const std::string deep = "{\"nodes\": " + std::string(100, '[') + std::string(100, ']') + "}";
    // The outer object and 100 arrays make 101 levels, well past 64. The brackets balance, so the
    // text is valid JSON and the depth is what gets reported.
    EXPECT_EQ(parseUiLayout(deep, "bad.json", pictures()).error, "bad.json: nested deeper than 64 levels of arrays and objects");
    for (const BadLayout& c : cases) {
        const UiLayoutLoad load = parseUiLayout(c.json, "bad.json", pictures());
        // A refused file yields no layout at all, not the part read before the problem; callers
        // can test the pointer and then show the error.
        EXPECT_EQ(load.layout, nullptr) << c.json;
        EXPECT_EQ(load.error, c.error) << c.json;
        EXPECT_EQ(load.error.find('\n'), std::string::npos) << c.json;
    }
}

TEST(LayoutFile, AFileThatCannotBeReadIsNamed) {
    // The message starts with the path as it was passed in, where parseUiLayout uses the name
    // given as its second argument.
    const UiLayoutLoad load = loadUiLayout("/no/such/folder/hud.json", pictures());
    EXPECT_EQ(load.layout, nullptr);
    EXPECT_EQ(load.error, "/no/such/folder/hud.json: cannot be read");
}

TEST(LayoutFile, AButtonStyleGivesItsFieldsAndTheWidgetsOwnFieldsWin) {
    // Start takes the style unchanged, Exit overrides two of its fields, and Sound uses the same
    // style for a toggle. The style itself names the colour "red", so names from "colours" must be
    // resolved inside styles too.
    const UiLayoutLoad load = parseUiLayout(R"({
      "colours": {"red": "#FF0000"},
      "buttonStyles": {"menu": {"navigable": false, "colours": {"normal": "#202020", "selected": "red"}}},
      "nodes": [
        {"name": "Start", "image": {}, "button": {"style": "menu"}},
        {"name": "Exit", "image": {}, "button": {"style": "menu", "navigable": true, "colours": {"normal": "#FFFFFF"}}},
        {"name": "Sound", "image": {}, "toggle": {"style": "menu"}}
      ]})",
                                            "menu.json", pictures());
    // Fatal, because the lines below follow the pointer; the parser's message is printed when it
    // fails.
    ASSERT_NE(load.layout, nullptr) << load.error;
    const auto& nodes = load.layout->nodes;
    ASSERT_EQ(nodes.size(), 3u);
    // Comparing with an optional holding false demands that the field is set. An unset optional
    // would not match, and that difference is what lets a widget's own field win over the style's.
    EXPECT_EQ(nodes[0].button->navigable, std::optional<bool>(false));
    // "#202020" gives 0x20, or 32, per channel: 32 / 255 is about 0.125.
    EXPECT_FLOAT_EQ(nodes[0].button->colors.normal.r, float(0x20) / 255.0f);
    EXPECT_FLOAT_EQ(nodes[0].button->colors.selected.r, 1.0f);
    EXPECT_EQ(nodes[1].button->navigable, std::optional<bool>(true));
    EXPECT_FLOAT_EQ(nodes[1].button->colors.normal.g, 1.0f);
    // Exit changes "normal" alone, so its "selected" must still be the style's red, whose green is
    // 0. Replacing the whole colour set instead of merging it field by field would lose that.
    EXPECT_FLOAT_EQ(nodes[1].button->colors.selected.g, 0.0f) << "the style's other colours stay";
    // A toggle keeps its colours in its selectable part, and the button style has to reach them
    // there.
    EXPECT_FLOAT_EQ(nodes[2].toggle->selectable.colors.selected.r, 1.0f);
}

// One layout that uses every kind of part, so the build test can check them all from a single
// load. Part references such as "Area/Fill" are paths below the node that holds the part. The name
// "Knob" occurs twice, under Volume/Area and under Pad, which is allowed because names have to
// differ among siblings and not across the file.
const char* const kGoodLayout = R"({
  "canvas": {"name": "Menu", "sortOrder": 4},
  "colours": {"ink": "#FF8000", "glass": [1, 1, 1, 0.5]},
  "textStyles": {"title": {"font": "bold", "size": 60, "colour": "ink", "align": "center", "vertical": "middle"}},
  "strings": {"options.title": "OPTIONS"},
  "nodes": [
    {"name": "Backdrop", "anchor": "stretch", "image": {"colour": "#102030C0", "touches": false}},
    {"name": "Options", "anchor": "top-right", "pivot": "top-left", "position": [-10, -20], "size": [800, 600], "hidden": true,
     "image": {"colour": "glass"},
     "children": [
       {"name": "Title", "anchor": "top", "size": [700, 90], "text": {"style": "title", "string": "options.title", "size": 72}},
       {"name": "Shadows", "position": [0, 100], "size": [80, 80], "image": {"picture": "dot"},
        "toggle": {"on": false, "checkmark": "Tick"},
        "children": [{"name": "Tick", "anchor": "stretch", "size": [-10, -10], "image": {"colour": "ink", "touches": false}}]},
       {"name": "Volume", "size": [500, 40], "slider": {"min": 0, "max": 10, "value": 4, "wholeNumbers": true, "fill": "Area/Fill", "handle": "Area/Knob"},
        "children": [{"name": "Area", "anchor": "stretch", "children": [
          {"name": "Fill", "anchor": "stretch", "image": {"touches": false}},
          {"name": "Knob", "size": [30, 50], "image": {}}]}]},
       {"name": "Back", "anchor": "bottom", "position": [0, 60], "size": [300, 90], "image": {},
        "button": {"navigable": false, "colours": {"disabled": [1, 1, 1, 1]}},
        "children": [{"name": "Label", "size": [300, 90], "text": {"text": "BACK", "wrap": true, "lineSpacing": 1.2}}]},
       {"name": "Pad", "anchor": "bottom-left", "position": [200, 200], "size": [300, 300], "image": {},
        "joystick": {"knob": "Knob", "range": 120, "deadZone": 0.2},
        "children": [{"name": "Knob", "size": [100, 100], "image": {"touches": false}}]},
       {"name": "Scroll", "size": [20, 400], "image": {}, "scrollbar": {"size": 0.25, "value": 0.5, "handle": "Grip"},
        "children": [{"name": "Grip", "anchor": "stretch", "image": {"touches": false}}]},
       {"name": "Row", "size": [600, 100], "group": {"direction": "vertical", "spacing": 12, "padding": [1, 2, 3, 4], "alignment": [0, 1]}}
     ]}
  ],
  "templates": {"Card": {"name": "Card", "size": [400, 500], "image": {}, "button": {},
                         "children": [{"name": "Name", "text": {"text": "?"}}]}}
})";

class LayoutBuild : public UiFixture {};

TEST_F(LayoutBuild, AGoodFileBuildsItsCanvasAndNamedNodesAsWritten) {
    const UiLayoutLoad load = parseUiLayout(kGoodLayout, "menu.json", pictures());
    ASSERT_NE(load.layout, nullptr) << load.error;
    // Recording starts before the build, so the empty-log check further down covers both the
    // building and the lookups made up to that point.
    test_support::LogRecorder log;
    // Lookup paths begin at the layout's top nodes: it is "Backdrop", not "Menu/Backdrop", because
    // the canvas is the root and not part of the path.
    const UiNodes nodes = buildUiLayout(scene(), *load.layout);

    ASSERT_NE(nodes.root(), nullptr);
    EXPECT_EQ(nodes.root()->name(), "Menu");
    EXPECT_EQ(nodes.root()->getComponent<Canvas>()->sortOrder, 4);

    Image* backdrop = nodes.get<Image>("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    // "#102030C0" has red 0x10 = 16 and alpha 0xC0 = 192, each divided by 255.
    EXPECT_NEAR(backdrop->color.r, 16.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(backdrop->color.a, 192.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(backdrop->raycastTarget);
    // "stretch" reaches the parent's far corner, so the upper anchor is 1 on both axes.
    EXPECT_EQ(backdrop->object().getComponent<RectTransform>()->anchorMax, Vec2(1.0f));

    Object* options = nodes.node("Options");
    ASSERT_NE(options, nullptr);
    // A hidden node is built and can be found like the others; it just starts inactive.
    EXPECT_FALSE(options->activeSelf()) << "hidden at start";
    const RectTransform& rect = *options->getComponent<RectTransform>();
    // "top-right" becomes (1, 1), and the "top-left" pivot below becomes (0, 1), so y grows
    // upwards.
    EXPECT_EQ(rect.anchorMin, Vec2(1.0f, 1.0f));
    EXPECT_EQ(rect.pivot, Vec2(0.0f, 1.0f));
    EXPECT_EQ(rect.anchoredPosition, Vec2(-10.0f, -20.0f));
    EXPECT_EQ(rect.sizeDelta, Vec2(800.0f, 600.0f));
    // A colour given as a list is taken as fractions, with no division by 255, and its fourth
    // number is the alpha.
    EXPECT_EQ(options->getComponent<Image>()->color, Vec4(1.0f, 1.0f, 1.0f, 0.5f));

    Text* title = nodes.get<Text>("Options/Title");
    ASSERT_NE(title, nullptr);
    // The text comes from the "strings" table through the key "options.title"; the key itself must
    // not be shown.
    EXPECT_EQ(title->text, "OPTIONS");
    EXPECT_EQ(title->font, FontStyle::Bold);
    EXPECT_EQ(title->fontSize, 72.0f) << "the node's own size wins over its style's";
    // The style's colour is the name "ink", so two lookups lead to "#FF8000": red 255, green 0x80
    // = 128, blue 0, and full alpha because none was written.
    EXPECT_EQ(title->color, Vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(title->horizontal, HorizontalAlign::Center);
    EXPECT_EQ(title->vertical, VerticalAlign::Middle);

    Toggle* shadows = nodes.get<Toggle>("Options/Shadows");
    ASSERT_NE(shadows, nullptr);
    EXPECT_FALSE(shadows->isOn());
    // The checkmark was written as a bare "Tick", and must resolve to the child of this very
    // toggle.
    EXPECT_EQ(shadows->checkmark.get(), nodes.node("Options/Shadows/Tick"));
    EXPECT_NE(nodes.get<Image>("Options/Shadows")->picture, nullptr);

    Slider* volume = nodes.get<Slider>("Options/Volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->maxValue, 10.0f);
    EXPECT_EQ(volume->value(), 4.0f);
    EXPECT_TRUE(volume->wholeNumbers);
    // The file says nothing about navigation for the slider, so this checks the value a layout
    // gives when the field is left out. The scrollbar below gets the same check.
    EXPECT_FALSE(volume->navigable);
    // The reference "Area/Fill" starts at the slider's node, while the lookup on the right starts
    // at the layout's top. Both must end at the same object.
    EXPECT_EQ(&volume->fillRect->object(), nodes.node("Options/Volume/Area/Fill"));
    EXPECT_EQ(&volume->handleRect->object(), nodes.node("Options/Volume/Area/Knob"));

    Scrollbar* scroll = nodes.get<Scrollbar>("Options/Scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->size, 0.25f);
    EXPECT_EQ(scroll->value(), 0.5f);
    // No direction was written, so this is the value a layout scrollbar gets by default. It also
    // decides that the handle moves along y below.
    EXPECT_EQ(scroll->direction, SliderDirection::BottomToTop);
    EXPECT_FALSE(scroll->navigable);
    EXPECT_EQ(&scroll->handleRect->object(), nodes.node("Options/Scroll/Grip"));
    // A handle of size 0.25 leaves 0.75 of the track free, and value 0.5 puts its lower edge at
    // 0.5 x 0.75 = 0.375. The build has to place it, since no frame has run since.
    EXPECT_NEAR(scroll->handleRect->anchorMin.y, 0.375f, 1e-6f) << "the handle stands where the value puts it";

    Button* back = nodes.get<Button>("Options/Back");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->navigable);
    // The file gives a button colour as a list here and not in hex, so both ways of writing one
    // must work in widget colours.
    EXPECT_EQ(back->colors.disabled, Vec4(1.0f));
    EXPECT_TRUE(nodes.get<Text>("Options/Back/Label")->wrap);
    EXPECT_EQ(nodes.get<Text>("Options/Back/Label")->lineSpacing, 1.2f);

    OnScreenJoystick* pad = nodes.get<OnScreenJoystick>("Options/Pad");
    ASSERT_NE(pad, nullptr);
    // This "Knob" is the pad's own child, not the slider's handle of the same name.
    EXPECT_EQ(&pad->knob->object(), nodes.node("Options/Pad/Knob"));
    EXPECT_EQ(pad->range, 120.0f);
    EXPECT_EQ(pad->deadZone, 0.2f);

    LayoutGroup* row = nodes.get<LayoutGroup>("Options/Row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->direction, LayoutDirection::Vertical);
    // The four padding numbers keep the order in which the file lists them; distinct values make a
    // swapped pair visible.
    EXPECT_EQ(row->padding, Vec4(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(row->childAlignment, Vec2(0.0f, 1.0f));
    // All the lookups so far found both the node and its part, so nothing may have been reported.
    EXPECT_TRUE(log.lines.empty());

    // A template is built apart from the layout's nodes, and its root takes the name given here
    // instead of "Card".
    const UiNodes card = buildUiTemplate(scene(), *load.layout, "Card", "Syringe");
    ASSERT_NE(card.root(), nullptr);
    EXPECT_EQ(card.root()->name(), "Syringe");
    EXPECT_EQ(scene().find("Syringe"), nullptr) << "a template is never found";
    // Copies are what enter the scene: the template's root serves as the source, and the copy is
    // placed under the fixture's canvas.
    Object& copy = scene().instantiate(*card.root(), canvas);
    // The names inside the template survive copying, so a child can be found starting from the
    // copy itself.
    EXPECT_EQ(findUiNode(copy, "Name")->getComponent<Text>()->text, "?");
}

TEST_F(LayoutBuild, ANodeOrPartTheGameNeedsAndTheFileLacksIsLoggedOnceAndComesBackNull) {
    // The parser cannot know which nodes the game will ask for, so this layout loads without an
    // error and the gaps show up at lookup.
    const UiLayoutLoad load =
        parseUiLayout(R"({"nodes": [{"name": "Card", "children": [{"name": "Title"}]}]})", "panel.json", pictures());
    ASSERT_NE(load.layout, nullptr) << load.error;
    test_support::LogRecorder log;
    const UiNodes nodes = buildUiLayout(scene(), *load.layout, canvas);
    EXPECT_EQ(nodes.root(), canvas) << "a layout without a canvas hangs under the parent given";
    EXPECT_NE(nodes.node("Card/Title"), nullptr);
    // The node exists but holds no text, which is reported differently from a missing node: the
    // first expected line names the lacking part, the second the lacking node.
    EXPECT_EQ(nodes.get<Text>("Card/Title"), nullptr);
    EXPECT_EQ(nodes.node("Card/Subtitle"), nullptr);
    // Lookups through under("Card") start at that node, yet the message still gives the full path
    // "Card/Close". The missing node accounts for one line; the missing button adds no second one.
    EXPECT_EQ(nodes.under("Card").get<Button>("Close"), nullptr);
    // A missing string comes back empty, so the caller has something to show, and the gap is
    // logged like the others.
    EXPECT_EQ(load.layout->string("title"), "");
    // Four misses give four lines, in the order of the calls above. The successful lookups of the
    // root and of "Card/Title" add none, and comparing the whole list would catch a repeated line.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "panel.json: node \"Card/Title\": has no text, and the game needs one",
                             "panel.json: node \"Card/Subtitle\": not in the layout, and the game needs it",
                             "panel.json: node \"Card/Close\": not in the layout, and the game needs it",
                             "panel.json: strings: no \"title\"",
                         }));
}

}  // namespace
}  // namespace ui_test
