// The house advert on a bare headless engine with input and the interface toolkit: its answers
// and their order, the ways it ends, and that nothing behind its card can be pressed.
#include "platform/ads/house_advert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_file.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"
#include "tests/support/input_schema.h"

namespace {

using namespace platform;

// The tests find these nodes by name, so a renamed node breaks them. The card covers the whole
// canvas, and its sort order of 100 puts it over the menu. Skip is the one control the selection
// can rest on, as the slider is not interactable. Caption and countdown are empty here because the
// advert writes them.
constexpr const char* kCard = R"({
  "canvas": {"name": "Advert", "sortOrder": 100},
  "strings": {"countdown": "{seconds} s LEFT"},
  "nodes": [{"name": "Card", "anchor": "stretch", "image": {"colour": "#000000"}, "children": [
    {"name": "Picture", "size": [800, 450], "image": {"touches": false}},
    {"name": "Caption", "position": [0, -300], "size": [800, 60], "text": {"text": ""}},
    {"name": "Countdown", "position": [0, -380], "size": [800, 40], "text": {"text": ""}},
    {"name": "Progress", "position": [0, -440], "size": [800, 20], "image": {}, "slider": {"interactable": false, "fill": "Fill"},
     "children": [{"name": "Fill", "anchor": "stretch", "image": {"touches": false}}]},
    {"name": "Skip", "anchor": "bottom-right", "pivot": "bottom-right", "position": [-40, 40], "size": [200, 80], "image": {}, "button": {}},
    {"name": "TestMark", "anchor": "top-right", "pivot": "top-right", "size": [200, 40], "text": {"text": "TEST"}}
  ]}]
})";

// Writes each answer down as one line of text, so that a test compares the answers and their order
// in one go. The wording of an error is dropped, which leaves the messages free to change.
struct Recorder : AdvertListener {
    std::vector<std::string> heard;
    void onAdvertReady(const std::string& placement) override { heard.push_back("ready " + placement); }
    void onAdvertError(const std::string&) override { heard.push_back("error"); }
    void onAdvertStarted(const std::string& placement) override { heard.push_back("started " + placement); }
    void onAdvertFinished(const std::string& placement, AdvertResult result) override {
        heard.push_back("finished " + placement + " " + advertResultName(result));
    }
};

class HouseAdvertTest : public ::testing::Test {
protected:
    // Input goes in first, then the interface, then the advert that is shown through both. An
    // advert lasts one second here to keep the tests short. The selected button behind the card
    // counts its clicks, which gives the tests something that must stay untouched and a selection
    // that must come back.
    void SetUp() override {
        setLogToStderr(false);
        InputOptions options;
        options.settings = &inputSettings;
        input = &installInput(engine, options);
        ui = &installUi(engine);
        advert = &installHouseAdvert(engine);
        advert->setSeconds(1.0f);
        engine.replaceSceneNow(1, "Menu", {});
        Object& canvas = scene().createObject("Canvas");
        canvas.addComponent<Canvas>();
        Object& o = scene().createObject("Behind", &canvas);
        o.addComponent<RectTransform>().place({0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 200.0f});
        o.addComponent<Image>();
        behind = &o.addComponent<Button>();
        behind->onClick.add([this] { ++behindClicks; });
        ui->setSelected(&o);
    }
    void TearDown() override { setLogToStderr(true); }

    Scene& scene() { return engine.scene(); }
    // Both slides share one empty picture, so only the captions FIRST and SECOND tell which is
    // showing.
    void giveCard() {
        UiLayoutLoad load = parseUiLayout(kCard, "card.json", {});
        ASSERT_TRUE(load.layout) << load.error;
        auto picture = std::make_shared<ImageData>();
        advert->setCard({load.layout, {{picture, "FIRST"}, {picture, "SECOND"}}});
    }
    // The events are handed over before the frame runs, so that this same frame sees them. Without
    // an argument the frame passes with no new input.
    void frame(const ScriptedInput& next = {}) {
        input->inject(next);
        engine.runFrame();
    }
    // The point where a touch hits the middle of a node. The layout is brought up to date first,
    // since a card just raised may not have been laid out. Layout heights count up from the bottom
    // and touch heights down from the top, hence the subtraction: on a screen 1080 high, 300
    // becomes 780.
    Vec2 at(const Object& o) {
        ui->layoutNow();
        Vec3 c = o.getComponent<RectTransform>()->centre();
        return Vec2{c.x, float(input->screenHeight()) - c.y};
    }
    // Press and release come in separate frames, so that the press is seen as held before it ends.
    void tap(Vec2 where) {
        frame(ScriptedInput{}.touchDown(1, where));
        frame(ScriptedInput{}.touchUp(1, where));
    }
    // Call this only while a card is up, because the card's root is used without a check.
    Object* cardNode(const char* path) { return findUiNode(*advert->cardRoot(), path); }

    // Declared before the engine, so it is built earlier and destroyed later: the input module is
    // given a pointer to it.
    Settings inputSettings{inputtest::inputSchema()};
    Engine engine{EngineOptions{}};
    InputModule* input = nullptr;
    UiModule* ui = nullptr;
    HouseAdvert* advert = nullptr;
    Button* behind = nullptr;
    int behindClicks = 0;
    Recorder listener;
};

// One advert is shown five times in a row, so each case also checks that the one before left
// nothing behind: the selection, the click count and the held keys must all be back where they
// started.
TEST_F(HouseAdvertTest, EndsFinishedWhenWatchedAndSkippedByTapKeysOrPadWithNothingBehindPressed) {
    struct Case {
        const char* name;
        ScriptedInput skip;  // empty: watched to the end
        const char* result;
    };
    const Case cases[] = {
        {"watched", {}, "finished"},
        {"return (submit)", ScriptedInput{}.keyDown("return"), "skipped"},
        {"pad B (cancel)", ScriptedInput{}.padAdded(1).padButton(1, PadButton::B, true), "skipped"},
        {"escape", ScriptedInput{}.keyDown("escape"), "skipped"},
        {"tap", {}, "skipped"},
    };
    giveCard();
    // The listener is added before the advert is initialised, or it could miss the ready answer.
    advert->addListener(listener);
    advert->initialize("house-test", true);
    EXPECT_TRUE(listener.heard.empty()) << "answers come in a later frame step, never inside the call";
    frame();
    // The ready answer carries an empty placement name, which leaves the space at the end.
    ASSERT_EQ(listener.heard, std::vector<std::string>{"ready "});
    EXPECT_TRUE(advert->isReady("rewardedVideo"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case compares only its own answers.
        listener.heard.clear();
        advert->show("rewardedVideo");
        ASSERT_TRUE(advert->isShowing());
        ASSERT_NE(advert->cardRoot(), nullptr);
        EXPECT_FALSE(advert->isReady("rewardedVideo")) << "one advert at a time";
        EXPECT_TRUE(cardNode("TestMark")->activeSelf()) << "test mode shows its mark";
        EXPECT_EQ(ui->selected(), cardNode("Skip")) << "keys and the pad reach the skip button";
        frame();
        EXPECT_EQ(listener.heard, std::vector<std::string>{"started rewardedVideo"});

        // Taps on the button behind the card, and keys moving the selection, reach nothing behind it.
        tap(at(behind->object()));
        frame(ScriptedInput{}.keyDown("up"));
        frame(ScriptedInput{}.keyUp("up"));
        EXPECT_EQ(behindClicks, 0);
        EXPECT_EQ(ui->selected(), cardNode("Skip"));
        // Only a few frames have passed, so the first slide must still be up.
        EXPECT_EQ(advert->slideShown(), 0);
        EXPECT_EQ(findUiNode(*advert->cardRoot(), "Caption")->getComponent<Text>()->text, "FIRST");

        // The tap has no events in its table row, because where the skip button lies is known only
        // once the card stands. The watched case has none either and simply runs on.
        if (std::string(c.name) == "tap") {
            tap(at(*cardNode("Skip")));
        } else if (!c.skip.events.empty()) {
            frame(c.skip);
        }
        int frames = 0;
        // The limit keeps an advert that never ends from hanging the test; the check after the
        // loop then fails.
        while (advert->isShowing() && frames < 120) {
            const float shownBefore = findUiNode(*advert->cardRoot(), "Progress")->getComponent<Slider>()->value();
            // Well into the second half of the advert the second slide is up. The countdown still
            // says 1 although less than a whole second is left.
            if (frames == 40) {
                EXPECT_EQ(findUiNode(*advert->cardRoot(), "Caption")->getComponent<Text>()->text, "SECOND");
                EXPECT_EQ(findUiNode(*advert->cardRoot(), "Countdown")->getComponent<Text>()->text, "1 s LEFT");
            }
            frame();
            ++frames;
            // The frame may have taken the card down, and then there is no progress bar left to
            // read.
            if (advert->isShowing()) {
                EXPECT_GE(findUiNode(*advert->cardRoot(), "Progress")->getComponent<Slider>()->value(), shownBefore);
            }
        }
        EXPECT_FALSE(advert->isShowing());
        // The card goes first and its answer follows in a later frame step, so one more frame is
        // needed to hear it.
        frame();
        EXPECT_EQ(listener.heard.back(), std::string("finished rewardedVideo ") + c.result);
        EXPECT_EQ(ui->selected(), &behind->object()) << "the selection from before comes back";
        tap(at(behind->object()));
        EXPECT_EQ(behindClicks, 1) << "the card is gone";
        behindClicks = 0;
        // Lets go of whatever the case pressed, so that the next case begins with nothing held
        // down.
        if (!c.skip.events.empty()) frame(ScriptedInput{}.keyUp("return").keyUp("escape").padButton(1, PadButton::B, false));
    }
}

// These slides bring a painting function in place of a picture. The counters show when each one
// runs, and that the result is kept: after two adverts both still stand at 1.
TEST_F(HouseAdvertTest, ASlidePaintedOnDemandIsPaintedOnceWhenItFirstShows) {
    UiLayoutLoad load = parseUiLayout(kCard, "card.json", {});
    ASSERT_TRUE(load.layout) << load.error;
    int painted[2] = {0, 0};
    // Two separate pictures, because the check below compares which object is shown and not what
    // is in it.
    std::shared_ptr<const ImageData> pictures[2] = {std::make_shared<ImageData>(), std::make_shared<ImageData>()};
    HouseAdvertCard card{load.layout, {}};
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value, as the loop variable is gone by the time the slide is
        // painted. The counters are captured by reference so that the test sees them change.
        card.slides.push_back({nullptr, "SLIDE", [&painted, &pictures, i] {
                                   ++painted[i];
                                   return pictures[i];
                               }});
    }
    advert->setCard(std::move(card));
    advert->initialize("", false);
    frame();
    EXPECT_EQ(painted[0] + painted[1], 0) << "a card given costs nothing until an advert shows";
    // The second round is the one that would catch a slide being painted again.
    for (int shown = 0; shown < 2; ++shown) {
        advert->show("rewardedVideo");
        ASSERT_TRUE(advert->isShowing());
        EXPECT_EQ(findUiNode(*advert->cardRoot(), "Picture")->getComponent<Image>()->picture, pictures[0]);
        if (shown == 0) {
            EXPECT_EQ(painted[1], 0) << "the second slide waits for its turn";
        }
        for (int frames = 0; advert->isShowing() && frames < 120; ++frames) frame();
        EXPECT_FALSE(advert->isShowing());
        EXPECT_EQ(painted[0], 1) << "advert " << shown;
        EXPECT_EQ(painted[1], 1) << "advert " << shown;
        // Lets the closing answers go out before the advert is shown again.
        frame();
    }
}

// Goes through the refusals in order: not initialised, no card, and another advert already up.
// Then come a scene change and a removed listener. A request that fails still gets a finished
// answer after its error, so whoever asked for the advert is not left waiting.
TEST_F(HouseAdvertTest, AdvertsThatCannotBeShownOrAreCutOffFail) {
    advert->addListener(listener);
    advert->show("rewardedVideo");  // before it was initialised
    frame();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"error", "finished rewardedVideo failed"}));

    listener.heard.clear();
    advert->initialize("", false);
    advert->show("rewardedVideo");  // with no card to show
    frame();
    // Answers come in the order they were caused: the ready of the initialising call is heard
    // before the error of the show after it, though both arrive in one frame.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"ready ", "error", "finished rewardedVideo failed"}));

    giveCard();
    listener.heard.clear();
    advert->show("rewardedVideo");
    EXPECT_FALSE(findUiNode(*advert->cardRoot(), "TestMark")->activeSelf()) << "no mark without test mode";
    advert->show("other");  // while one shows
    frame();
    // The refusal names the second placement only, and the advert already up carries on.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started rewardedVideo", "error", "finished other failed"}));
    EXPECT_TRUE(advert->isShowing());

    listener.heard.clear();
    engine.replaceSceneNow(1, "Elsewhere", {});  // the scene changes under the card
    frame();
    // The card went with the old scene, and the advert notices this in the next frame and ends as
    // failed.
    EXPECT_FALSE(advert->isShowing());
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"error", "finished rewardedVideo failed"}));
    // Nothing modal may be left over, or the new scene could not be pressed.
    EXPECT_EQ(ui->modalRoot(), nullptr);

    // A listener removed hears nothing more, even of answers already waiting.
    listener.heard.clear();
    advert->show("rewardedVideo");
    // Removed between the call and the frame that would hand over the started answer.
    advert->removeListener(listener);
    frame();
    EXPECT_TRUE(listener.heard.empty());
}

}  // namespace
