// The side indicators: a white flash at the left or right screen edge that rises to its peak
// and fades out, frame by frame. Each flash keeps its own alpha, so two on one side overlap and
// the later to end leaves the indicator clear.
#include "match/MasterScript.h"
#include "platform/ui/image.h"

namespace match {

void MasterScript::EnemyIndicatorFadeVariablesAdditioned() {
    fadeLengthL = fadeLength;
    fadeLengthR = fadeLength;
    fadePeakL = fadePeak;
    fadePeakR = fadePeak;
}

platform::Sequence MasterScript::MiddleEnemyIndicatorLeft() { return indicatorFlash(leftEnemyIndicator, fadeLengthL, fadePeakL); }

platform::Sequence MasterScript::MiddleEnemyIndicatorRight() {
    return indicatorFlash(rightEnemyIndicator, fadeLengthR, fadePeakR);
}

platform::Sequence MasterScript::indicatorFlash(platform::Ref<platform::Image> indicator, float length, float peak) {
    float a = 0.0f;
    for (int i = 0; float(i) < length; ++i) {
        if (float(i) < peak) a += 1.0f / peak;
        if (float(i) > peak) a -= 1.0f / (length - peak);
        if (platform::Image* image = indicator.get()) image->color = platform::Vec4(1.0f, 1.0f, 1.0f, a);
        co_await platform::nextFrame();
    }
    if (platform::Image* image = indicator.get()) image->color = platform::Vec4(0.0f);
}

}  // namespace match
