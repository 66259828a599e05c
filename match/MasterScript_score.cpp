// Score and the score pop-ups of the match director: the score shown rounded up every frame,
// the count-up that every award goes through, and the "+n" that rises and fades at a hit.
#include <charconv>
#include <cmath>
#include <string>

#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace match {

using platform::Object;
using platform::Ref;
using platform::Vec3;

void MasterScript::showScore() {
    score = std::ceil(score);
    if (platform::Text* text = scoreText.get()) text->text = platform::wholeNumberText(score);
}

void MasterScript::addToScore(float points) {
    score += points;
    // A running count-up writes base + i every frame; without this it would write the points
    // away again on its next frame.
    addScore += points;
}

platform::Sequence MasterScript::AddScore(int scoreRetrieved) {
    // One base shared by every count-up: awards of the same frame rise by the largest only.
    addScore = score;
    for (int i = 0; i <= scoreRetrieved; ++i) {
        score = addScore + float(i);
        co_await platform::nextFrame();
    }
}

platform::Sequence MasterScript::SpawnFlyingScore(int flyScore, Vec3 scorePosition) {
    const Object* source = flyingScore.get();
    if (source == nullptr) co_return;
    Object& copy = scene().instantiate(*source, scorePosition, platform::kQuatIdentity, FlyScoreCanvas.get());
    copy.setPosition(scorePosition);
    // Mirrored on x; the level's canvas is mirrored too, so the text reads right.
    copy.setLocalScale({-1.0f, 1.0f, 1.0f});
    const Ref<Object> popUp(copy);
    const Ref<platform::Text> text(copy.getComponent<platform::Text>());
    if (platform::Text* t = text.get()) {
        char digits[16] = "+";
        const auto end = std::to_chars(digits + 1, digits + sizeof digits, flyScore).ptr;
        t->text.assign(digits, end);
    }
    float a = 1.0f;
    for (int i = 0; i < 100; ++i) {
        Object* shown = popUp.get();
        if (shown == nullptr) co_return;
        shown->setPosition(scorePosition + Vec3(0.0f, float(i) / 100.0f, 0.0f));
        a -= float(i) / 700.0f;
        // Components above 1 draw as full white.
        if (platform::Text* t = text.get()) t->color = platform::Vec4(100.0f, 100.0f, 100.0f, a);
        co_await platform::nextFrame();
    }
    if (Object* shown = popUp.get()) scene().destroy(*shown);
}

}  // namespace match
