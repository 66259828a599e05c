// Offscreen pictures of small fixture scenes, checked pixel by pixel.
#include "render_fixture.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "platform/render/gl_program.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/screen_effects.h"
#include "tests/support/showcase.h"

namespace rendertest {
namespace {

// Builds small scenes in a live engine, draws them offscreen and judges the result from the pixels
// read back, with a few checks of window events, shader errors and frame counters beside them.
// Most tests follow one path: scene() fills the world, frame() runs the engine and returns the
// picture, and at(), pixelAt(), brightness() or difference() turn it into numbers. Changes made
// between two frames go straight to live objects, so the order of edit and frame() is part of each
// check. Exact comparisons are used where the picture must not change at all, tolerances where
// blending or lighting rounds. Pixel positions assume the fixture's 160 by 120 picture unless a
// test resizes the window.
MaterialPtr red() { return makeMaterial({0.9f, 0.1f, 0.1f, 1.0f}); }

// An unlit checkered wall filling the view, for the screen effects to change.
void addCheckerWall(Scene& s) {
    // The wall has the picture's own 4:3 shape (40 by 30 for 160 by 120) and carries two colours
    // on purpose: on a single flat colour, an effect that only moves or blurs pixels would leave
    // nothing to measure.
    Object& wall = s.createObject("Wall");
    wall.setPosition({0.0f, 0.0f, 5.0f});
    MeshRenderer& r = wall.addComponent<MeshRenderer>();
    r.mesh = makeQuad(Vec2(40.0f, 30.0f));
    r.sharedMaterial =
        makeTexturedMaterial(makeCheckerTexture({0.9f, 0.9f, 0.9f, 1.0f}, {0.3f, 0.5f, 0.7f, 1.0f}, 64, 8), Vec4(1.0f), false);
}

}  // namespace

// The first picture proves colour and background, the second the direction of x. The expected
// values are loose because lighting scales the red, while its ratio to green (0.9 to 0.1 in the
// material) stays well above the factor of two asked for.
TEST_F(RenderTest, LitBoxShowsWhereTheCameraLooksAndNowhereElse) {
    scene([](Scene& s) {
        addSun(s, {30.0f, 20.0f, 0.0f}, false);
        addBox(s, {0.0f, 0.0f, 0.0f}, Vec3(2.0f), red());
    });
    const ImageData image = frame();
    // Asserted, not just expected: the later tests convert world points with a fixed 160 by 120
    // size, and a different picture would put every sample elsewhere.
    ASSERT_EQ(image.width, 160);
    const glm::ivec4 centre = at(image, 0.5f, 0.5f);
    EXPECT_GT(centre.x, 80) << "the lit box covers the middle";
    EXPECT_GT(centre.x, centre.y * 2) << "and it is red";
    EXPECT_EQ(brightness(at(image, 0.05f, 0.05f)), 0) << "the corner shows the black background";
    // x to the right: a box moved to +x shows on the right half.
    engine->scene().find("Box")->setPosition({3.0f, 0.0f, 0.0f});
    const ImageData moved = frame();
    EXPECT_GT(at(moved, 0.75f, 0.5f).x, 80);
    EXPECT_EQ(brightness(at(moved, 0.25f, 0.5f)), 0);
}

// The box is pure white and unlit, so the blend can be worked out by hand. With alpha 0.5, red is
// 0 * 0.5 + 1 * 0.5 = 0.5, about 128, and blue is 1 * 0.5 + 1 * 0.5 = 1, so 255. Over black, blue
// falls to 0.5 and red stays at 0.
TEST_F(RenderTest, TransparentQuadBlendsOverTheBox) {
    scene([](Scene& s) {
        addSun(s, {0.0f, 0.0f, 0.0f}, false);
        MaterialPtr box = makeMaterial({1.0f, 1.0f, 1.0f, 1.0f}, false);
        addBox(s, {0.0f, 0.0f, 0.0f}, Vec3(2.0f), box);
        Object& q = s.createObject("Glass");
        q.setPosition({0.0f, 0.0f, -2.0f});
        MeshRenderer& r = q.addComponent<MeshRenderer>();
        // Wide and flat by design: 14 units reach past the box's 2 on both sides, giving a sample
        // over black, and 0.6 units leave box showing above the strip for the untouched sample.
        // The y fraction given to at() counts from the top, so 0.45 lies above the middle.
        r.mesh = makeQuad(Vec2(14.0f, 0.6f));
        r.sharedMaterial = makeMaterial({0.0f, 0.0f, 1.0f, 0.5f}, false, BlendMode::Alpha);
    });
    const ImageData image = frame();
    const glm::ivec4 over = at(image, 0.5f, 0.5f);
    EXPECT_NEAR(over.x, 128, 12) << "half of the white box shows through";
    EXPECT_NEAR(over.z, 255, 12);
    const glm::ivec4 besideBox = at(image, 0.9f, 0.5f);
    EXPECT_NEAR(besideBox.z, 128, 12) << "over the black background the glass is half blue";
    EXPECT_LT(besideBox.x, 10);
    EXPECT_EQ(at(image, 0.5f, 0.45f), glm::ivec4(255, 255, 255, 255)) << "the box above the strip is untouched";
}

// Guards both sides of material sharing: an edit through the shared pointer must reach each user
// on the next frame, and an edit through material() must reach one renderer only.
TEST_F(RenderTest, SharedMaterialColourShowsOnEveryUserAndPrivateCopiesStayApart) {
    MaterialPtr shared = makeMaterial({1.0f, 0.0f, 0.0f, 1.0f}, false);
    scene([&](Scene& s) {
        addBox(s, {-3.0f, 0.0f, 0.0f}, Vec3(1.5f), shared).setName("Left");
        addBox(s, {3.0f, 0.0f, 0.0f}, Vec3(1.5f), shared).setName("Right");
    });
    EXPECT_EQ(at(frame(), 0.25f, 0.5f).x, 255);
    // Changed after a frame has already been drawn, so a renderer that kept the colour from the
    // first draw would still show red here.
    shared->color = {0.0f, 1.0f, 0.0f, 1.0f};
    ImageData image = frame();
    EXPECT_EQ(at(image, 0.25f, 0.5f), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(at(image, 0.75f, 0.5f), glm::ivec4(0, 255, 0, 255));

    // Calling material() is what separates this renderer from the shared material; writing to
    // sharedMaterial instead would turn the left box blue too.
    Material& own = engine->scene().find("Right")->getComponent<MeshRenderer>()->material();
    own.color = {0.0f, 0.0f, 1.0f, 1.0f};
    image = frame();
    EXPECT_EQ(at(image, 0.25f, 0.5f), glm::ivec4(0, 255, 0, 255)) << "the other user keeps the shared colour";
    EXPECT_EQ(at(image, 0.75f, 0.5f), glm::ivec4(0, 0, 255, 255));
}

// Two independent switches are tested, the object's and the component's. Each must be enough by
// itself to hide the box.
TEST_F(RenderTest, HiddenObjectsAndDisabledRenderersDrawNothing) {
    scene([](Scene& s) { addBox(s, {0.0f, 0.0f, 0.0f}, Vec3(2.0f), makeMaterial(Vec4(1.0f), false)); });
    Object& box = *engine->scene().find("Box");
    EXPECT_GT(brightness(at(frame(), 0.5f, 0.5f)), 0);
    box.setActive(false);
    EXPECT_EQ(brightness(at(frame(), 0.5f, 0.5f)), 0);
    // The object is switched back on first, so the last black picture can only come from the
    // disabled renderer.
    box.setActive(true);
    box.getComponent<MeshRenderer>()->setEnabled(false);
    EXPECT_EQ(brightness(at(frame(), 0.5f, 0.5f)), 0);
}

// The part itself is never moved: only its bone is, so the picture changes only if the renderer
// takes its placement from the bone at draw time.
TEST_F(RenderTest, SkinnedPartFollowsItsBoneAndTakesASwappedMesh) {
    scene([](Scene& s) {
        Object& bone = s.createObject("Bone");
        Object& part = s.createObject("Torso");
        SkinnedMeshRenderer& r = part.addComponent<SkinnedMeshRenderer>();
        r.sharedMesh = makeBox(Vec3(0.5f));
        r.sharedMaterial = makeMaterial(Vec4(1.0f), false);
        r.bone = &bone;
    });
    EXPECT_GT(brightness(at(frame(), 0.5f, 0.5f)), 0);
    // Shows that the upper part of the picture is empty beforehand; without it, finding the part
    // there after the bone rises would prove little.
    EXPECT_EQ(brightness(at(frame(), 0.5f, 0.3f)), 0);
    engine->scene().find("Bone")->setPosition({0.0f, 2.0f, 0.0f});
    EXPECT_GT(brightness(at(frame(), 0.5f, 0.33f)), 0) << "the part moved with its bone";
    // The mesh is replaced after frames have been drawn with the old one. The new box is 6 units
    // wide against 0.5, so the sample left of the middle, at 0.35, is covered only by the new
    // mesh, and it is still raised by the bone.
    engine->scene().find("Torso")->getComponent<SkinnedMeshRenderer>()->sharedMesh = makeBox(Vec3(6.0f, 0.5f, 0.5f));
    EXPECT_GT(brightness(at(frame(), 0.35f, 0.33f)), 0) << "the wide shirt replaced the small torso";
}

// Each effect changes the picture while on and leaves it exactly as it was while off.
TEST_F(RenderTest, EachScreenEffectChangesThePictureOnlyWhenOn) {
    // The effects are added switched off, so the first picture is a clean baseline even though the
    // components are already on the camera.
    scene([](Scene& s) {
        addCheckerWall(s);
        Object& cam = *s.find("Camera");
        cam.addComponent<Vignette>().setEnabled(false);
        cam.addComponent<PhotoFilter>().setEnabled(false);
        cam.addComponent<Frost>().setEnabled(false);
        cam.addComponent<LensDistortionBlur>().setEnabled(false);
    });
    const ImageData plain = frame();
    Object& cam = *engine->scene().find("Camera");
    // Held as the common Component base so one loop can switch them all; the name goes into the
    // failure message to tell which effect failed.
    const std::vector<std::pair<const char*, Component*>> effects = {
        {"vignette", cam.getComponent<Vignette>()},
        {"photo filter", cam.getComponent<PhotoFilter>()},
        {"frost", cam.getComponent<Frost>()},
        {"lens distortion blur", cam.getComponent<LensDistortionBlur>()},
    };
    const long pixels = static_cast<long>(plain.width) * plain.height;
    // Each effect is switched off again before the next one starts, so each picture has at most
    // one effect in it and a leftover is blamed on the effect that caused it.
    for (const auto& [name, effect] : effects) {
        effect->setEnabled(true);
        const ImageData on = frame();
        // The threshold grows with the picture: 160 * 120 = 19200 pixels, so the summed difference
        // must pass 57600. A change in a handful of pixels does not count.
        EXPECT_GT(difference(plain, on), pixels * 3) << name << " changes the picture when on";
        effect->setEnabled(false);
        EXPECT_EQ(difference(plain, frame()), 0) << name << " leaves no trace when off";
    }
}

// Under the frost a black vignette is drawn into the frost's overlay once; the picture is what
// working it out for every pixel gives (a vignette of a colour next to black is worked out so).
TEST_F(RenderTest, AVignetteFoldedIntoTheFrostLooksAsWorkedOutPerPixel) {
    scene([](Scene& s) {
        addCheckerWall(s);
        Object& cam = *s.find("Camera");
        cam.addComponent<Vignette>().intensity = 0.8f;
        cam.addComponent<PhotoFilter>();
        cam.addComponent<Frost>().amount = 0.5f;
    });
    Vignette& vignette = *engine->scene().find("Camera")->getComponent<Vignette>();
    const ImageData folded = frame();
    // Close enough to black to look the same (1e-6 * 255 is far below one colour step) yet not
    // equal to it, which is what sends the vignette down the per-pixel path.
    vignette.color = Vec3(1e-6f);
    const ImageData perPixel = frame();
    int largest = 0;
    // The largest single channel difference is taken rather than a sum, so one visibly wrong pixel
    // fails while rounding of up to two steps, spread over the whole picture, passes.
    for (size_t i = 0; i < folded.rgba.size(); ++i)
        largest = std::max(largest, std::abs(int(folded.rgba[i]) - int(perPixel.rgba[i])));
    EXPECT_LE(largest, 2);
    // Only the vignette goes off; the photo filter and the frost stay, so the corner and middle
    // comparisons measure the vignette alone.
    vignette.setEnabled(false);
    const ImageData without = frame();
    EXPECT_LT(brightness(at(folded, 0.03f, 0.03f)) + 30, brightness(at(without, 0.03f, 0.03f))) << "the corners are darkened";
    EXPECT_EQ(at(folded, 0.5f, 0.5f), at(without, 0.5f, 0.5f)) << "the middle is not";
}

// A scene loaded in the background has its camera's frost drawn while the loading frames still
// show (as if on: a scene may switch it on in its first frame); the frost it then shows is the
// one it would have drawn for itself.
TEST_F(RenderTest, ASceneLoadedBehindShowsTheFrostItWouldDrawItself) {
    // An empty scene to draw from while the other one loads; frame() needs something active to
    // show.
    scene([](Scene&) {});
    engine->registerScene(2, "Frosted", {[](Scene& s) {
                              addCheckerWall(s);
                              Object& cam = s.createObject("Camera");
                              cam.setPosition({0.0f, 0.0f, -10.0f});
                              cam.addComponent<Camera>();
                              cam.addComponent<Vignette>().setEnabled(false);
                              cam.addComponent<Frost>().setEnabled(false);
                          }});
    engine->loadSceneAsync(2);
    // The loading advances as frames run. The limit of ten turns a load that never finishes into a
    // failed assertion below instead of an endless loop.
    for (int i = 0; i < 10 && engine->activeSceneIndex() != 2; ++i) frame();
    ASSERT_EQ(engine->activeSceneIndex(), 2);
    const ImageData plain = frame();
    // Looked up only after the switch, because engine->scene() refers to the active scene and
    // would have given the old camera before it.
    Object& cam = *engine->scene().find("Camera");
    cam.getComponent<Vignette>()->setEnabled(true);
    Frost& frost = *cam.getComponent<Frost>();
    frost.setEnabled(true);
    const ImageData prepared = frame();
    // The draw count is the evidence here, since the picture would look the same either way: an
    // overlay made in this frame would be a third call, as the count of 3 further down shows. The
    // stats describe the last frame, so they must be read before another one is drawn.
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 2) << "the wall and the screen pass: the frost's overlay was ready";
    EXPECT_GT(difference(plain, prepared), long(plain.width) * plain.height * 3) << "the frost and the vignette show";
    frost.amount += 0.1f;  // drawn again for another amount, then for this one
    frame();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3) << "the overlay drawn again";
    frost.amount -= 0.1f;
    EXPECT_EQ(difference(prepared, frame()), 0) << "the overlay drawn ahead is the one the frame draws";
}

// Uses two lights that both point straight down, one with shadows and one without, and never
// lights the scene with both at once. The same two floor points are then compared under each.
TEST_F(RenderTest, ShadowsFallOnlyWithTheSun) {
    Object* sunObject = nullptr;
    Object* fillObject = nullptr;
    scene([&](Scene& s) {
        addBox(s, {0.0f, -2.0f, 0.0f}, Vec3(12.0f, 0.2f, 12.0f), makeMaterial(Vec4(0.8f, 0.8f, 0.8f, 1.0f))).setName("Floor");
        addBox(s, {0.0f, 0.5f, 0.0f}, Vec3(1.5f), makeMaterial(Vec4(0.8f, 0.2f, 0.2f, 1.0f))).setName("Caster");
        // Straight down: the shadow lands right under the box.
        Light& sun = addSun(s, {90.0f, 0.0f, 0.0f}, true);
        sun.shadowStrength = 1.0f;
        sunObject = &sun.object();
        fillObject = &s.createObject("Fill");
        fillObject->setEulerAngles({90.0f, 0.0f, 0.0f});
        Light& fill = fillObject->addComponent<Light>();
        fill.type = LightType::Directional;
        // The fill starts off so that it cannot brighten the sun's shadow in the first picture.
        fillObject->setActive(false);
        s.find("Camera")->setPosition({0.0f, 4.0f, -10.0f});
        s.find("Camera")->setEulerAngles({30.0f, 0.0f, 0.0f});
    });
    Camera& camera = *engine->scene().find("Camera")->getComponent<Camera>();
    const Vec2 size(160.0f, 120.0f);
    // A floor point in the box's shadow (just in front of the box's foot, seen past it) and one in the open.
    const Vec3 shaded = camera.worldToScreenPoint({0.6f, -1.9f, -0.6f}, size);
    // The floor is 0.2 thick around y = -2, so its top is at -1.9. The caster is 1.5 wide,
    // covering x and z from -0.75 to 0.75: the first point, at 0.6 and -0.6, is under it, and this
    // one at x = 4 is clear of it but still on the floor, which reaches 6.
    const Vec3 open = camera.worldToScreenPoint({4.0f, -1.9f, -0.6f}, size);
    // The camera does not move during the test, so the two screen points are worked out once and
    // reused for both pictures.
    auto floorPixels = [&](const ImageData& image) {
        return std::pair{brightness(pixelAt(image, int(shaded.x), int(shaded.y))),
                         brightness(pixelAt(image, int(open.x), int(open.y)))};
    };
    const auto [inShadow, inLight] = floorPixels(frame());
    EXPECT_TRUE(renderer->lastFrameStats().shadowPass);
    EXPECT_LT(inShadow * 2, inLight) << "the sun's shadow darkens the floor under the box";

    sunObject->setActive(false);
    fillObject->setActive(true);
    const auto [underFill, openFill] = floorPixels(frame());
    // The pass must be skipped altogether, not merely leave no visible shadow.
    EXPECT_FALSE(renderer->lastFrameStats().shadowPass);
    EXPECT_NEAR(underFill, openFill, 6) << "the fill light casts no shadow";
    // Keeps the comparison above from passing on two equally black pixels, which is what an unlit
    // floor would give.
    EXPECT_GT(openFill, 0);
}

// Each box's lamps are its own: the left one has one, the right one two alike (twice the light),
// the middle one none, and it looks exactly as with no lamp in the scene at all.
TEST_F(RenderTest, LampsLightOnlyWhatTheyReachAndEachAddsItsOwn) {
    std::vector<Object*> lamps;
    scene([&](Scene& s) {
        const MaterialPtr grey = makeMaterial(Vec4(0.5f, 0.5f, 0.5f, 1.0f));
        // The three boxes share one material, so any difference between them comes from the lamps
        // alone.
        for (float x : {-3.0f, 0.0f, 3.0f}) addBox(s, {x, 0.0f, 0.0f}, Vec3(1.5f), grey);
        for (float x : {-3.0f, 3.0f, 3.0f}) {
            Object& o = s.createObject("Lamp");
            o.setPosition({x, 0.0f, -1.5f});
            Light& l = o.addComponent<Light>();
            l.type = LightType::Point;
            // Chosen to stop short of the middle box: its nearest side is at x = -0.75, which is
            // 2.25 from the lamp at x = -3. Each lamp is only 0.75 in front of its own box's face.
            l.range = 2.0f;
            // Kept low, on a mid grey, so that two lamps do not reach full brightness; a clipped
            // channel would break the doubling checked below.
            l.intensity = 0.5f;
            lamps.push_back(&o);
        }
    });
    Camera& camera = *engine->scene().find("Camera")->getComponent<Camera>();
    auto face = [&](const ImageData& image, float x) {
        // A box is 1.5 deep around z = 0, so -0.75 is the face turned to the camera, and the
        // sample is its middle.
        const Vec3 p = camera.worldToScreenPoint({x, 0.0f, -0.75f}, Vec2(160.0f, 120.0f));
        return pixelAt(image, int(p.x), int(p.y));
    };
    const ImageData lit = frame();
    const int oneLamp = brightness(face(lit, -3.0f)), twoLamps = brightness(face(lit, 3.0f));
    const int none = brightness(face(lit, 0.0f));
    EXPECT_GT(oneLamp, none + 30) << "the lamp lights the box it reaches";
    EXPECT_GT(twoLamps, oneLamp + 30) << "two lamps give more light than one";
    // The unlit brightness is taken off both sides first, because it is counted once per box
    // however many lamps there are. The margin of 6 covers rounding.
    EXPECT_NEAR(twoLamps - none, 2 * (oneLamp - none), 6) << "each lamp adds its own light";
    for (Object* lamp : lamps) lamp->setActive(false);
    const ImageData dark = frame();
    EXPECT_EQ(face(lit, 0.0f), face(dark, 0.0f)) << "a box no lamp reaches takes nothing from the others' lamps";
    // With the lamps off, the left box must match the middle one exactly, since both have the same
    // material and the same remaining light.
    EXPECT_EQ(brightness(face(dark, -3.0f)), none);
}

// Lifetime and size use equal lower and upper bounds, which removes the spread and lets the moment
// of disappearance be predicted. Only the speed varies.
TEST_F(RenderTest, ParticleBurstShowsForItsLifetimeThenGoes) {
    ParticleSystem* burst = nullptr;
    scene([&](Scene& s) {
        Object& o = s.createObject("Burst");
        ParticleSystem& p = o.addComponent<ParticleSystem>();
        // Playback must wait for play(), or the picture taken as the empty reference would already
        // contain particles.
        p.playOnAwake = false;
        p.bursts = {{0.0f, 30}};
        p.startLifetime = {0.5f, 0.5f};
        p.startSpeed = {0.5f, 1.0f};
        p.startSize = {0.6f, 0.6f};
        p.startColor = {1.0f, 0.8f, 0.3f, 1.0f};
        p.colorOverLifetimeEnd = Vec4(1.0f);
        burst = &p;
    });
    const ImageData before = frame();
    EXPECT_EQ(difference(before, before), 0);
    burst->play();
    const long pixels = 160L * 120L;
    EXPECT_GT(difference(before, frame()), pixels) << "the burst shows at once";
    EXPECT_GT(difference(before, frame(20)), pixels / 4) << "still there before its lifetime ends (1/3 s)";
    // The frames add up across the calls: 1 + 20 = 21 frames are about 0.35 s at 60 a second,
    // still inside the 0.5 s lifetime, and 12 more make 33, about 0.55 s, just past it. Adding a
    // frame() call in between would shift these times.
    EXPECT_EQ(difference(before, frame(12)), 0) << "gone once its lifetime has passed";
    // The picture alone could hide particles that are invisible but still alive; the count shows
    // they were removed.
    EXPECT_EQ(burst->particleCount(), 0u);
}

TEST_F(RenderTest, LineJoinsItsTwoPoints) {
    LineRenderer* line = nullptr;
    scene([&](Scene& s) {
        LineRenderer& l = s.createObject("Laser").addComponent<LineRenderer>();
        l.setPositions({-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f});
        l.startWidth = l.endWidth = 0.3f;
        l.material = makeMaterial({1.0f, 0.0f, 0.0f, 1.0f}, false, BlendMode::Alpha);
        line = &l;
    });
    Camera& camera = *engine->scene().find("Camera")->getComponent<Camera>();
    const Vec2 size(160.0f, 120.0f);
    const ImageData image = frame();
    // Samples near both ends as well as the middle, so a line that is drawn but too short fails.
    for (float x : {-2.5f, 0.0f, 2.5f}) {
        const Vec3 p = camera.worldToScreenPoint({x, 0.0f, 0.0f}, size);
        EXPECT_GT(pixelAt(image, int(p.x), int(p.y)).x, 200) << "on the line at x = " << x;
    }
    // The first two points lie 0.6 beyond the ends and the third 0.6 above, four times the half
    // width of 0.15, so they stay clear of the line's soft or rounded edges.
    for (const Vec3& off : {Vec3(-3.6f, 0.0f, 0.0f), Vec3(3.6f, 0.0f, 0.0f), Vec3(0.0f, 0.6f, 0.0f)}) {
        const Vec3 p = camera.worldToScreenPoint(off, size);
        EXPECT_EQ(brightness(pixelAt(image, int(p.x), int(p.y))), 0) << "off the line at " << off.x << ", " << off.y;
    }
    // A new texture every frame: the laser's animated frames.
    line->material->mainTexture = makeSolidTexture({0.0f, 1.0f, 0.0f, 1.0f});
    const Vec3 mid = camera.worldToScreenPoint(Vec3(0.0f), size);
    // Texture and colour are multiplied per channel: (1, 0, 0) * (0, 1, 0) = (0, 0, 0), with alpha
    // 1 * 1 = 1. Black here therefore proves that the new texture was picked up, as the old
    // picture was red at this point.
    EXPECT_EQ(pixelAt(frame(), int(mid.x), int(mid.y)), glm::ivec4(0, 0, 0, 255)) << "red times green is black";
    line->material->color = Vec4(1.0f);
    EXPECT_GT(pixelAt(frame(), int(mid.x), int(mid.y)).y, 200);
}

TEST_F(RenderTest, ScreenCanvasQuadsDrawOverEverythingInWindowPixels) {
    scene([](Scene& s) { addBox(s, Vec3(0.0f), Vec3(4.0f), makeMaterial(Vec4(1.0f), false)); });
    // The batch is filled before frame() because the draw list is read while the frame is drawn.
    UiCanvasBatch& canvas = renderer->uiDrawList().beginCanvas(CanvasSpace::Screen, 0);
    UiQuad q;
    // The corners go round the rectangle in order, 40 by 20 pixels in all; swapping two neighbours
    // would cross its edges.
    q.corners[0] = {10.0f, 10.0f, 0.0f};
    q.corners[1] = {50.0f, 10.0f, 0.0f};
    q.corners[2] = {50.0f, 30.0f, 0.0f};
    q.corners[3] = {10.0f, 30.0f, 0.0f};
    q.color = {0.0f, 1.0f, 0.0f, 1.0f};
    canvas.quads.push_back(q);
    const ImageData image = frame();
    EXPECT_EQ(pixelAt(image, 20, 20), glm::ivec4(0, 255, 0, 255));
    // Ten pixels past the right edge here and ten past the lower edge below, both clear of the box
    // in the middle, so black means the quad kept its size in pixels.
    EXPECT_EQ(brightness(pixelAt(image, 60, 20)), 0);
    EXPECT_EQ(brightness(pixelAt(image, 20, 40)), 0);
}

TEST_F(RenderTest, ShowcaseDrawsWithoutGlErrorsAndTheScreenshotIsAPng) {
    // Resized before the scene and the interface are built, so that the interface laid out for 320
    // by 180 matches the picture that is saved.
    renderer->window().resize(320, 180);
    engine->replaceSceneNow(1, "Showcase", {[](Scene& s) { test_support::buildShowcase(s, {}); }});
    test_support::fillShowcaseHud(renderer->uiDrawList(), 320, 180, 0.0f);
    frame(3);
    EXPECT_EQ(renderer->lastFrameStats().glError, 0u);
    EXPECT_TRUE(renderer->lastFrameStats().shadowPass);
    const std::string path = ::testing::TempDir() + "ostrel_showcase.png";
    // saveScreenshot returns an error text on failure and nothing on success, hence the reversed
    // check.
    ASSERT_FALSE(renderer->saveScreenshot(path).has_value());
    std::string error;
    // Reading the file back through the texture loader checks that it is a valid image with the
    // right size, beyond its mere existence.
    TexturePtr back = loadTexture(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 320);
    EXPECT_EQ(back->height, 180);
    std::remove(path.c_str());
    const auto failed = renderer->saveScreenshot("/nonexistent-folder/shot.png");
    ASSERT_TRUE(failed.has_value());
    // The message must name the path, so that a player or a log reader can tell which file could
    // not be written.
    EXPECT_NE(failed->find("/nonexistent-folder/shot.png"), std::string::npos);
}

// Frames without meshes (a menu's) build the scene's programs and warm them, so the first
// frame that draws the scene finds them ready.
TEST_F(RenderTest, LightFramesMakeTheScenesProgramsReady) {
    Object* box = nullptr;
    scene([&](Scene& s) {
        box = &addBox(s, {0.0f, 0.0f, 0.0f}, Vec3(3.0f), makeMaterial(Vec4(0.8f, 0.2f, 0.2f, 1.0f), false));
        // The box exists but is inactive, which keeps these frames free of meshes while the scene
        // still has one to show later.
        box->setActive(false);
    });
    // Warming is spread over several frames, so the number needed is not fixed; the cap of 200
    // makes a renderer that never gets ready fail below rather than hang.
    for (int i = 0; i < 200 && !renderer->warmedUp(); ++i) frame();
    EXPECT_TRUE(renderer->warmedUp());
    box->setActive(true);
    EXPECT_GT(brightness(at(frame(), 0.5f, 0.5f)), 0) << "the box is drawn with its ready program";
}

TEST_F(RenderTest, BrokenShaderNamesItselfAndTheLine) {
    GLuint program = 0;
    // The vertex shader is valid so that the error can only come from the fragment one. There the
    // undeclared name stands on the fifth line, counting the version line as the first, which is
    // where the 0:5 checked below comes from.
    ShaderSource broken{"laser", "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n",
                        "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() {\n  c = colr;\n}\n"};
    const auto error = buildProgram(broken, &program);
    ASSERT_TRUE(error.has_value());
    // A failed build must leave the caller's handle at zero, so no half-built program can be used
    // by mistake.
    EXPECT_EQ(program, 0u);
    EXPECT_NE(error->find("shader \"laser\" (fragment) does not compile"), std::string::npos) << *error;
    EXPECT_NE(error->find("0:5"), std::string::npos) << "the driver's line number: " << *error;
    EXPECT_NE(error->find("colr"), std::string::npos) << *error;
    // Driver logs often run over several lines; the message is held to one so that it stays a
    // single log entry.
    EXPECT_EQ(error->find('\n'), std::string::npos) << "one line";
}

TEST_F(RenderTest, MinimisedWindowSkipsDrawing) {
    scene([](Scene&) {});
    frame();
    // Taken after a first frame so that the counter is known to reflect normal drawing before the
    // window is minimised.
    const uint64_t drawn = renderer->framesDrawn();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(renderer->window().sdlWindow());
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // False although the window reacts to the event: only keys meant for the window are consumed,
    // and state changes are still passed on.
    EXPECT_FALSE(handleWindowEvent(&renderer->window(), event));
    // Runs the engine directly, because the check is that it keeps going without drawing, and no
    // picture is wanted from these frames.
    engine->runFrames(3);
    EXPECT_EQ(renderer->framesDrawn(), drawn);
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    renderer->window().handleEvent(event);
    engine->runFrames(1);
    // Exactly one more: drawing resumes with the first frame after the restore, and the three
    // skipped frames are not made up for.
    EXPECT_EQ(renderer->framesDrawn(), drawn + 1);
}

// The return value tells the caller whether to keep the event from the game. The one event is
// altered step by step, so each check depends on the fields set before it.
TEST_F(RenderTest, WindowKeysAreConsumedAndOtherKeysPassOn) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    EXPECT_TRUE(handleWindowEvent(&renderer->window(), key));
    key.key.keysym.sym = SDLK_RETURN;
    key.key.keysym.mod = KMOD_LALT;
    EXPECT_TRUE(handleWindowEvent(&renderer->window(), key));
    // Same key with the modifier cleared, which shows that it is the combination with Alt that is
    // consumed and not Enter itself.
    key.key.keysym.mod = KMOD_NONE;
    EXPECT_FALSE(handleWindowEvent(&renderer->window(), key)) << "Enter alone is the game's";
    // Without a window nothing can be consumed, so the call must accept null and let the key
    // through.
    EXPECT_FALSE(handleWindowEvent(nullptr, key));
}

}  // namespace rendertest
