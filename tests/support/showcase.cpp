/*
 * Builds a night-time fight in a windowed room from primitive shapes and flat colours, and
 * separately fills a HUD to go over it. buildShowcase sets up lighting, camera and sun, then room,
 * rain, figures and last the effects, and hands back the main objects in a ShowcaseScene. One Dice
 * seeded from the options runs through the whole build, so equal seeds and options place things
 * alike, while an added or removed draw shifts whatever is placed after it. Materials and box
 * meshes are shared through static caches of weak pointers, which do not keep them alive.
 * fillShowcaseHud needs no scene.
 */
#include "tests/support/showcase.h"

#include <cmath>
#include <map>

#include "content/effect_presets.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/effects.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/screen_effects.h"

namespace test_support {

using namespace platform;
using namespace content;

namespace {

// Shifts, xors and odd multiplications can each be undone, so different inputs give different
// outputs. Zero maps to zero, which is why Dice adds something before each call. Unsigned overflow
// wraps by definition, so results are the same on every machine.
uint32_t mixSeed(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// A small repeatable number source. It keeps its own state instead of using a standard
// distribution, whose results may differ between library implementations.
class Dice {
public:
    // The added 1 keeps seed 0 from starting at state 0, as mixSeed(0) is 0.
    explicit Dice(uint32_t seed) : state_(mixSeed(seed + 1)) {}
    float next() {
        // The constant is added before mixing so that state 0 moves on; mixing alone would return
        // 0 for ever.
        state_ = mixSeed(state_ + 0x9e3779b9u);
        // The low 24 bits fit a float exactly. Both ends can come up: 0 gives 0.0 and 0xffffff
        // gives 1.0.
        return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0xffffff);
    }
    // Takes exactly one draw, and can return b itself as well as a.
    float range(float a, float b) { return a + (b - a) * next(); }

private:
    uint32_t state_;
};

// One material per colour: parts of the same colour share it, as the game's models do.
MaterialPtr paint(const Vec4& color, float emission = 0.0f, bool lit = true, BlendMode blend = BlendMode::Opaque) {
    // The weak pointers let a material go with its last user; the next call with that key then
    // finds an expired entry and fills it again. The key compares floats exactly, so a colour must
    // be written the same way to be shared. Changing a returned material changes every part
    // painted with that key. The map has no lock, so calls belong on one thread.
    static std::map<std::tuple<float, float, float, float, float, bool, int>, std::weak_ptr<Material>> cache;
    const auto key = std::make_tuple(color.x, color.y, color.z, color.w, emission, lit, static_cast<int>(blend));
    if (MaterialPtr existing = cache[key].lock()) return existing;
    MaterialPtr m = makeMaterial(color, lit, blend);
    m->emission = emission;
    cache[key] = m;
    return m;
}

// Sizes fit the joint distances in buildFigure: the upper arm is 0.32 long, for instance, and the
// elbow hangs 0.3 below the shoulder, so neighbouring parts overlap a little and leave no gap at
// the joint.
struct FigureMeshes {
    MeshPtr hips = makeBox({0.34f, 0.16f, 0.2f});
    MeshPtr belly = makeBox({0.31f, 0.2f, 0.19f});
    MeshPtr chest = makeBox({0.42f, 0.32f, 0.23f});
    MeshPtr chestBulky = makeBox({0.5f, 0.34f, 0.27f});
    MeshPtr head = makeSphere(0.13f, 8, 6);
    MeshPtr headBlock = makeBox({0.22f, 0.25f, 0.24f});
    MeshPtr cap = makeFrustum(0.14f, 0.12f, 0.09f, 8);
    MeshPtr upperArm = makeCapsule(0.06f, 0.32f, 6, 1);
    MeshPtr lowerArm = makeCapsule(0.05f, 0.3f, 6, 1);
    MeshPtr upperLeg = makeCapsule(0.08f, 0.48f, 6, 1);
    MeshPtr lowerLeg = makeCapsule(0.065f, 0.45f, 6, 1);
    MeshPtr foot = makeBox({0.1f, 0.07f, 0.25f});
    MeshPtr gun = makeBox({0.045f, 0.24f, 0.06f});
    MeshPtr tie = makeBox({0.05f, 0.22f, 0.02f});
};

// One set is made on the first call and kept until the program ends, so every figure uses the same
// mesh objects however many are built.
const FigureMeshes& figureMeshes() {
    static const FigureMeshes meshes;
    return meshes;
}

// The position is relative to the parent joint, so turning a parent carries the whole chain below
// it.
Object& bone(Scene& scene, const char* name, Object* parent, const Vec3& at) {
    Object& o = scene.createObject(name, parent);
    o.setLocalPosition(at);
    return o;
}

// The offset moves the mesh away from the joint, so a limb hangs from its bone and swings about
// its end instead of its middle. The renderer type matters to buildShowcase, which counts
// SkinnedMeshRenderer components to get partCount.
void part(Object& bone, const MeshPtr& mesh, const MaterialPtr& material, const Vec3& offset = Vec3(0.0f)) {
    SkinnedMeshRenderer& r = bone.addComponent<SkinnedMeshRenderer>();
    r.sharedMesh = mesh;
    r.sharedMaterial = material;
    r.offset = offset;
}

// Standing figures breathe and aim a little, so their transforms change every frame.
class FigureSway : public ComponentOf<FigureSway> {
public:
    // Set by buildFigure after the component is added. An empty or dead reference is skipped in
    // onUpdate, so a figure without one of them still runs.
    Ref<Object> chest;
    Ref<Object> aimArm;
    // In radians, added to the clock so that figures built with different palettes do not move in
    // step.
    float phase = 0.0f;
    void onUpdate() override {
        const float t = static_cast<float>(time().time()) * 1.7f + phase;
        // These write the whole local rotation every frame, so any other pose given to the chest
        // or the aiming arm is lost while this is enabled. The chest rocks 2 degrees each way and
        // the arm runs from -85 to -79, around the -82 that buildFigure starts it at.
        if (Object* c = chest.get()) c->setLocalEulerAngles({2.0f * std::sin(t), 0.0f, 0.0f});
        if (Object* a = aimArm.get()) a->setLocalEulerAngles({-82.0f + 3.0f * std::sin(t * 1.3f), 0.0f, 0.0f});
    }
};

// The centre is a world position even when a parent is given, unlike in bone. The parent must
// therefore already be in place, since moving it later takes the box along.
Object& box(Scene& scene, const char* name, const Vec3& centre, const Vec3& size, const MaterialPtr& material,
            Object* parent = nullptr) {
    Object& o = scene.createObject(name, parent);
    o.setPosition(centre);
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    // Boxes of exactly equal size share one mesh, held weakly as in paint, so repeated posts,
    // steps and balusters add objects but no new geometry.
    static std::map<std::tuple<float, float, float>, std::weak_ptr<Mesh>> meshes;
    auto& slot = meshes[{size.x, size.y, size.z}];
    MeshPtr mesh = slot.lock();
    if (!mesh) {
        mesh = makeBox(size);
        slot = mesh;
    }
    r.mesh = mesh;
    r.sharedMaterial = material;
    return o;
}

// The point given is the shade's centre, and the cord rises from it by its full length. The shade,
// bulb, beam and light hang at offsets from the root, so moving the root moves the whole lamp.
void lamp(Scene& scene, const Vec3& at, float cord) {
    static const MeshPtr shade = makeFrustum(0.45f, 0.12f, 0.32f, 10, false);
    static const MeshPtr bulb = makeSphere(0.11f, 8, 5);
    static const MeshPtr beam = makeFrustum(2.6f, 0.35f, 5.6f, 14, false, Shading::Smooth);
    Object& root = scene.createObject("Lamp");
    root.setPosition(at);
    // A box is placed by its middle, so half the cord's length is added: at y 6.7 with a cord of
    // 1.8 the centre is 7.6 and the top 8.5.
    box(scene, "Cord", at + Vec3(0.0f, cord * 0.5f, 0.0f), {0.025f, cord, 0.025f}, paint({0.05f, 0.05f, 0.05f, 1.0f}), &root);
    Object& s = scene.createObject("Shade", &root);
    s.setLocalPosition({0.0f, 0.0f, 0.0f});
    MeshRenderer& sr = s.addComponent<MeshRenderer>();
    sr.mesh = shade;
    MaterialPtr metal = paint({0.12f, 0.1f, 0.09f, 1.0f});
    // Shows the inside of the shade from below. The flag is not part of paint's key, so it would
    // also reach any other part painted in this exact colour.
    metal->twoSided = true;
    sr.sharedMaterial = metal;
    Object& b = scene.createObject("Bulb", &root);
    b.setLocalPosition({0.0f, -0.12f, 0.0f});
    MeshRenderer& br = b.addComponent<MeshRenderer>();
    br.mesh = bulb;
    br.sharedMaterial = paint({1.0f, 0.85f, 0.55f, 1.0f}, 1.6f, false);
    // The bulb and the beam sit close around the lamp's light, so neither may throw a shadow.
    br.castShadows = false;
    Object& cone = scene.createObject("Beam", &root);
    cone.setLocalPosition({0.0f, -2.9f, 0.0f});
    MeshRenderer& cr = cone.addComponent<MeshRenderer>();
    cr.mesh = beam;
    // Additive and almost clear, so the cone brightens what lies behind it and hides nothing.
    cr.sharedMaterial = paint({1.0f, 0.7f, 0.35f, 0.06f}, 0.0f, false, BlendMode::Additive);
    cr.castShadows = false;
    Object& light = scene.createObject("LampLight", &root);
    light.setLocalPosition({0.0f, -0.5f, 0.0f});
    Light& l = light.addComponent<Light>();
    l.type = LightType::Point;
    l.color = {1.0f, 0.66f, 0.36f};
    l.intensity = 1.7f;
    l.range = 8.5f;
}

// The floor's top is y 0 and runs from x -22 to 22 and z -3 to 5, with the camera on the negative
// z side and the back wall at z 4.6. Draws are taken in a set order, three for the crates and then
// those of the towers, and buildShowcase goes on with the same Dice for the figures.
void buildRoom(Scene& scene, Dice& dice) {
    // Floor: dark planks with a lighter front edge that reads as the walking line.
    TexturePtr planks = makeCheckerTexture({0.36f, 0.3f, 0.27f, 1.0f}, {0.31f, 0.26f, 0.24f, 1.0f}, 64, 16);
    MaterialPtr floor = makeTexturedMaterial(planks, Vec4(1.0f));
    floor->textureScale = {20.0f, 4.0f};
    planks->mipmaps = true;
    Object& floorObject = box(scene, "Floor", {0.0f, -0.2f, 1.0f}, {44.0f, 0.4f, 8.0f}, floor);
    floorObject.setTag("Floor");
    floorObject.getComponent<MeshRenderer>()->castShadows = false;  // nothing lies below it
    // The building cut open below the floor: a dark slab with a warm edge line.
    box(scene, "FloorEdge", {0.0f, -0.12f, -3.03f}, {44.0f, 0.24f, 0.06f}, paint({0.75f, 0.5f, 0.22f, 1.0f}, 0.35f));
    // Spans y -4.4 to -0.4, so it starts exactly where the floor slab ends.
    box(scene, "Foundation", {0.0f, -2.4f, 1.0f}, {44.0f, 4.0f, 8.1f}, paint({0.17f, 0.13f, 0.13f, 1.0f}))
        .getComponent<MeshRenderer>()
        ->castShadows = false;

    // The back wall with four tall windows.
    MaterialPtr wall = paint({0.2f, 0.21f, 0.27f, 1.0f});
    MaterialPtr trim = paint({0.1f, 0.1f, 0.13f, 1.0f});
    const float wallZ = 4.6f, height = 10.0f;
    const float windows[4] = {-7.5f, -2.5f, 2.5f, 7.5f};
    const float winW = 2.6f, sill = 1.3f, top = 5.6f;
    // The right edge of the wall built so far. Each window adds the piece from here to its left
    // side, then moves x to its right side. For the window at -7.5 the left side is -8.8, giving a
    // piece 13.2 wide centred on -15.4, and x becomes -6.2. The windows must be listed left to
    // right without overlap, or a piece would get a negative width.
    float x = -22.0f;
    for (float w : windows) {
        const float left = w - winW * 0.5f;
        box(scene, "Wall", {(x + left) * 0.5f, height * 0.5f, wallZ}, {left - x, height, 0.4f}, wall);
        box(scene, "WallBelow", {w, sill * 0.5f, wallZ}, {winW, sill, 0.4f}, wall);
        box(scene, "WallAbove", {w, (top + height) * 0.5f, wallZ}, {winW, height - top, 0.4f}, wall);
        // Frames and mullions.
        box(scene, "Sill", {w, sill, wallZ - 0.25f}, {winW + 0.3f, 0.1f, 0.2f}, trim);
        box(scene, "Lintel", {w, top, wallZ - 0.22f}, {winW + 0.2f, 0.12f, 0.12f}, trim);
        box(scene, "Mullion", {w, (sill + top) * 0.5f, wallZ}, {0.07f, top - sill, 0.08f}, trim);
        box(scene, "Transom", {w, sill + (top - sill) * 0.62f, wallZ}, {winW, 0.07f, 0.08f}, trim);
        Object& glass = box(scene, "Glass", {w, (sill + top) * 0.5f, wallZ + 0.05f}, {winW, top - sill, 0.02f},
                            paint({0.45f, 0.6f, 0.85f, 0.12f}, 0.0f, false, BlendMode::Alpha));
        // Without this the panes would block the moonlight that is meant to fall through them.
        glass.getComponent<MeshRenderer>()->castShadows = false;
        x = w + winW * 0.5f;
    }
    // Closes the wall after the last window: from 8.8 to 22, again 13.2 wide.
    box(scene, "Wall", {(x + 22.0f) * 0.5f, height * 0.5f, wallZ}, {22.0f - x, height, 0.4f}, wall);
    // Wainscot along the bottom of the wall and a skirting line.
    box(scene, "Wainscot", {0.0f, 0.55f, wallZ - 0.22f}, {44.0f, 1.1f, 0.06f}, paint({0.16f, 0.12f, 0.11f, 1.0f}));
    // The moon comes in through the windows well below the ceiling, so the ceiling casts nothing.
    box(scene, "Ceiling", {0.0f, 9.0f, 1.0f}, {44.0f, 0.4f, 8.0f}, paint({0.1f, 0.1f, 0.12f, 1.0f}))
        .getComponent<MeshRenderer>()
        ->castShadows = false;
    // Steps of 4 are exact in a float, so the last beam does land on 18 and ten are built.
    for (float bx = -18.0f; bx <= 18.0f; bx += 4.0f) box(scene, "Beam", {bx, 8.55f, 1.0f}, {0.35f, 0.5f, 8.0f}, trim);

    // Platforms left and right, with posts, rails and a glowing lip so their edge reads.
    MaterialPtr platform = paint({0.3f, 0.31f, 0.36f, 1.0f});
    MaterialPtr rail = paint({0.5f, 0.42f, 0.3f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        const float cx = side * 8.2f;
        // The top surface is at 2.8 + 0.15 = 2.95, the height buildShowcase stands its platform
        // gunmen at. Change both together.
        box(scene, "Platform", {cx, 2.8f, 1.2f}, {5.0f, 0.3f, 3.4f}, platform).setTag("Platform");
        box(scene, "PlatformLip", {cx, 2.62f, -0.52f}, {5.0f, 0.06f, 0.04f}, paint({1.0f, 0.62f, 0.25f, 1.0f}, 1.2f, false));
        for (float px : {-2.2f, 2.2f}) box(scene, "Post", {cx + px, 1.33f, -0.3f}, {0.25f, 2.65f, 0.25f}, trim);
        box(scene, "Rail", {cx, 3.85f, -0.4f}, {5.0f, 0.07f, 0.07f}, rail);
        // 0.8 is not exact in a float, so the bound sits a little past 2.4 to keep the seventh
        // baluster when the sum rounds up.
        for (float px = -2.4f; px <= 2.41f; px += 0.8f)
            box(scene, "Baluster", {cx + px, 3.4f, -0.4f}, {0.05f, 0.9f, 0.05f}, rail);
        // Stairs up to the platform.
        for (int i = 0; i < 6; ++i) {
            // Steps lead from the platform's inner side towards the middle of the room, each 0.45
            // further in and 0.45 lower. On the right they go from x 5.3 at y 2.55 to x 3.05 at y
            // 0.3.
            const float sx = cx - side * (2.9f + i * 0.45f);
            box(scene, "Step", {sx, 2.55f - i * 0.45f, 2.2f}, {0.45f, 0.2f, 1.2f}, platform);
        }
    }

    // Props: crates and barrels to break up the floor line.
    MaterialPtr crate = makeTexturedMaterial(makeCheckerTexture({0.55f, 0.38f, 0.22f, 1.0f}, {0.47f, 0.32f, 0.19f, 1.0f}, 32, 4));
    static const MeshPtr barrel = makeCylinder(0.38f, 1.0f, 10);
    for (float cx : {-11.5f, -10.6f, 11.0f}) {
        // The size is drawn first because the height depends on it: half the size as the centre
        // puts the crate's bottom on the floor.
        const float s = dice.range(0.8f, 1.1f);
        box(scene, "Crate", {cx, s * 0.5f, 2.8f}, Vec3(s), crate);
    }
    box(scene, "Crate", {-11.0f, 1.35f, 2.8f}, Vec3(0.7f), crate);
    for (float cx : {4.2f, 4.95f}) {
        Object& b = scene.createObject("Barrel");
        b.setPosition({cx, 0.5f, 3.3f});
        MeshRenderer& r = b.addComponent<MeshRenderer>();
        r.mesh = barrel;
        r.sharedMaterial = paint({0.2f, 0.32f, 0.3f, 1.0f});
    }

    // A neon sign between the windows, with its own pink light.
    box(scene, "Neon", {0.0f, 6.9f, wallZ - 0.25f}, {1.6f, 0.08f, 0.05f}, paint({1.0f, 0.25f, 0.6f, 1.0f}, 2.0f, false));
    box(scene, "Neon", {0.0f, 6.5f, wallZ - 0.25f}, {1.1f, 0.08f, 0.05f}, paint({0.2f, 0.9f, 1.0f, 1.0f}, 2.0f, false));
    Object& neonLight = scene.createObject("NeonLight");
    neonLight.setPosition({0.0f, 6.6f, wallZ - 1.0f});
    Light& nl = neonLight.addComponent<Light>();
    nl.color = {1.0f, 0.35f, 0.7f};
    nl.intensity = 0.9f;
    nl.range = 6.0f;

    // The x values miss the ceiling beams, which stand every 4 units from -18.
    for (float lx : {-8.2f, -3.4f, 3.4f, 8.2f}) lamp(scene, {lx, 6.7f, 0.6f}, 1.8f);

    // Outside: a city of dark towers with lit windows, under a deep blue sky.
    static const MeshPtr skyQuad = makeQuad({140.0f, 60.0f});
    Object& sky = scene.createObject("Sky");
    sky.setPosition({0.0f, 18.0f, 60.0f});
    MeshRenderer& skyR = sky.addComponent<MeshRenderer>();
    skyR.mesh = skyQuad;
    skyR.sharedMaterial =
        makeTexturedMaterial(makeGradientTexture({0.02f, 0.03f, 0.08f, 1.0f}, {0.16f, 0.12f, 0.26f, 1.0f}), Vec4(1.0f), false);
    skyR.castShadows = false;
    MaterialPtr tower = paint({0.05f, 0.055f, 0.09f, 1.0f}, 0.0f, false);
    MaterialPtr litWindow = paint({1.0f, 0.78f, 0.4f, 1.0f}, 0.0f, false);
    static const MeshPtr windowQuad = makeQuad({0.5f, 0.7f});
    for (int i = 0; i < 16; ++i) {
        // Towers stand 4 apart and shift by up to 1 either way, so the row looks uneven but still
        // fills the width behind the windows.
        const float tx = -30.0f + i * 4.0f + dice.range(-1.0f, 1.0f);
        const float th = dice.range(6.0f, 22.0f), tw = dice.range(2.5f, 4.5f);
        const float tz = 24.0f + dice.range(0.0f, 10.0f);
        // The centre is lowered by 2, so each tower starts at y -2 whatever its height and its
        // foot stays below floor level.
        Object& t = box(scene, "Tower", {tx, th * 0.5f - 2.0f, tz}, {tw, th, 3.0f}, tower);
        t.getComponent<MeshRenderer>()->castShadows = false;
        for (float wy = 0.0f; wy < th - 2.0f; wy += 1.3f) {
            // A tower 3 wide and 10 high gets columns at -1.0, -0.1 and 0.8 and seven rows from 0
            // to 7.8, so 21 places, of which about six are lit.
            for (float wx = -tw * 0.5f + 0.5f; wx < tw * 0.5f - 0.3f; wx += 0.9f) {
                // A draw is spent on every place, lit or dark, so changing the threshold alters
                // which windows shine but not the layout that follows.
                if (dice.next() > 0.3f) continue;
                Object& w = scene.createObject("Lit");
                // The tower is 3 deep, so its near face is at tz - 1.5; the extra 0.05 keeps the
                // window from flickering against it.
                w.setPosition({tx + wx, wy, tz - 1.55f});
                MeshRenderer& wr = w.addComponent<MeshRenderer>();
                wr.mesh = windowQuad;
                wr.sharedMaterial = litWindow;
                wr.castShadows = false;
            }
        }
    }
    // The moon.
    Object& moon = scene.createObject("Moon");
    moon.setPosition({-16.0f, 26.0f, 58.0f});
    MeshRenderer& mr = moon.addComponent<MeshRenderer>();
    static const MeshPtr moonMesh = makeSphere(2.2f, 14, 8, Shading::Smooth);
    mr.mesh = moonMesh;
    mr.sharedMaterial = paint({0.9f, 0.92f, 1.0f, 1.0f}, 0.0f, false);
    mr.castShadows = false;
}

}  // namespace

// Builds a joint tree whose root is at floor level: hips at 0.95, less 0.05, 0.45 and 0.43 down
// the leg, leave the ankle at 0.02. Either look comes to sixteen parts. The bone names are looked
// up again by buildShowcase through findDeep, so renaming Gun, Head or a limb breaks its effects
// or poses.
Object& buildFigure(Scene& scene, FigureLook look, int palette, Object* parent) {
    const FigureMeshes& m = figureMeshes();
    static const Vec4 jackets[] = {
        {0.85f, 0.58f, 0.12f, 1.0f}, {0.1f, 0.55f, 0.52f, 1.0f}, {0.6f, 0.14f, 0.16f, 1.0f}, {0.35f, 0.42f, 0.2f, 1.0f}};
    const bool hitman = look == FigureLook::Hitman;
    const MaterialPtr skin = paint(hitman ? Vec4(0.92f, 0.72f, 0.58f, 1.0f) : Vec4(0.75f, 0.55f, 0.42f, 1.0f));
    // The double remainder keeps the index in 0 to 3 for a negative palette too: -1 % 4 is -1, and
    // (-1 + 4) % 4 is 3. The hitman's colours ignore the palette.
    const MaterialPtr jacket = hitman ? paint({0.07f, 0.07f, 0.09f, 1.0f}) : paint(jackets[(palette % 4 + 4) % 4]);
    const MaterialPtr trousers = hitman ? paint({0.06f, 0.06f, 0.08f, 1.0f}) : paint({0.16f, 0.17f, 0.22f, 1.0f});
    const MaterialPtr shoes = paint({0.03f, 0.03f, 0.03f, 1.0f});
    const MaterialPtr gunMetal = paint({0.16f, 0.16f, 0.18f, 1.0f});

    Object& root = scene.createObject(hitman ? "Hitman" : "Gunman", parent);
    Object& hips = bone(scene, "Hips", &root, {0.0f, 0.95f, 0.0f});
    part(hips, m.hips, trousers);
    Object& spine = bone(scene, "Spine", &hips, {0.0f, 0.1f, 0.0f});
    part(spine, m.belly, hitman ? paint({0.92f, 0.92f, 0.95f, 1.0f}) : jacket, {0.0f, 0.08f, 0.0f});
    Object& chest = bone(scene, "Chest", &spine, {0.0f, 0.2f, 0.0f});
    part(chest, hitman ? m.chest : m.chestBulky, jacket, {0.0f, 0.16f, 0.0f});
    Object& head = bone(scene, "Head", &chest, {0.0f, 0.36f, 0.0f});
    if (hitman) {
        part(head, m.head, skin, {0.0f, 0.13f, 0.0f});
        Object& tie = bone(scene, "Tie", &chest, {0.0f, 0.17f, 0.125f});
        part(tie, m.tie, paint({0.8f, 0.05f, 0.08f, 1.0f}));
    } else {
        part(head, m.headBlock, skin, {0.0f, 0.13f, 0.0f});
        Object& cap = bone(scene, "Cap", &head, {0.0f, 0.27f, 0.0f});
        part(cap, m.cap, paint({0.1f, 0.1f, 0.12f, 1.0f}));
    }
    Object* aimArm = nullptr;
    for (float side : {-1.0f, 1.0f}) {
        const bool right = side > 0.0f;
        Object& upper = bone(scene, right ? "RightUpperarm" : "LeftUpperarm", &chest, {side * 0.27f, 0.28f, 0.0f});
        part(upper, m.upperArm, jacket, {0.0f, -0.15f, 0.0f});
        Object& lower = bone(scene, right ? "RightLowerarm" : "LeftLowerarm", &upper, {0.0f, -0.3f, 0.0f});
        part(lower, m.lowerArm, hitman ? jacket : skin, {0.0f, -0.14f, 0.0f});
        if (right) {
            // Swings the hanging arm forward until it is almost level. The gun hangs from the
            // lower arm, so its local downward direction becomes the direction of fire.
            upper.setLocalEulerAngles({-82.0f, 0.0f, 0.0f});
            Object& gun = bone(scene, "Gun", &lower, {0.0f, -0.3f, 0.02f});
            part(gun, m.gun, gunMetal, {0.0f, -0.06f, 0.0f});
            aimArm = &upper;
        } else {
            upper.setLocalEulerAngles({-10.0f, 0.0f, -8.0f});
            lower.setLocalEulerAngles({-25.0f, 0.0f, 0.0f});
        }
        Object& thigh = bone(scene, right ? "RightUpperleg" : "LeftUpperleg", &hips, {side * 0.1f, -0.05f, 0.0f});
        part(thigh, m.upperLeg, trousers, {0.0f, -0.22f, 0.0f});
        Object& shin = bone(scene, right ? "RightLowerleg" : "LeftLowerleg", &thigh, {0.0f, -0.45f, 0.0f});
        part(shin, m.lowerLeg, trousers, {0.0f, -0.21f, 0.0f});
        Object& foot = bone(scene, right ? "RightFoot" : "LeftFoot", &shin, {0.0f, -0.43f, 0.0f});
        part(foot, m.foot, shoes, {0.0f, -0.015f, 0.06f});
        // A stance: one leg forward.
        thigh.setLocalEulerAngles({right ? -12.0f : 10.0f, 0.0f, 0.0f});
        shin.setLocalEulerAngles({right ? 8.0f : 4.0f, 0.0f, 0.0f});
    }
    // Added once the joints exist, since it needs the chest and the right upper arm found above.
    FigureSway& sway = root.addComponent<FigureSway>();
    sway.chest = &chest;
    sway.aimArm = aimArm;
    sway.phase = static_cast<float>(palette) * 1.3f;
    return root;
}

// The order matters in two places. The hitman is built before the other figures, so figures[0] is
// him, and effects come last, so turning them on or off leaves the room and figures where they
// were.
ShowcaseScene buildShowcase(Scene& scene, const ShowcaseOptions& options) {
    ShowcaseScene result;
    Dice dice(options.seed);

    Object& lighting = scene.createObject("Lighting");
    SceneLighting& sl = lighting.addComponent<SceneLighting>();
    sl.ambientSky = {0.17f, 0.18f, 0.27f};
    sl.ambientGround = {0.09f, 0.07f, 0.07f};
    sl.fogColor = {0.04f, 0.045f, 0.08f};
    sl.fogDensity = 0.011f;
    sl.shadowDistance = 26.0f;

    Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition({0.0f, 2.9f, -13.5f});
    cam.setEulerAngles({3.5f, 0.0f, 0.0f});
    Camera& camera = cam.addComponent<Camera>();
    camera.fieldOfView = 50.0f;
    camera.farClip = 120.0f;
    camera.backgroundColor = {0.02f, 0.025f, 0.05f, 1.0f};
    Vignette& vignette = cam.addComponent<Vignette>();
    PhotoFilter& photo = cam.addComponent<PhotoFilter>();
    photo.color = {1.0f, 0.75f, 0.55f};
    photo.density = 0.2f;
    Frost& frost = cam.addComponent<Frost>();
    frost.amount = 0.16f;
    LensDistortionBlur& lens = cam.addComponent<LensDistortionBlur>();
    lens.setEnabled(false);
    // The components are added either way and only switched by the option. The lens blur stays off
    // in both cases.
    vignette.setEnabled(options.screenEffects);
    photo.setEnabled(options.screenEffects);
    frost.setEnabled(options.screenEffects);
    result.camera = &cam;

    // Moonlight through the windows: the sun with shadows, or the fill light without.
    Object& sun = scene.createObject("SunLight");
    // Points down and back towards the camera, so the light enters through the back windows. The
    // fill light has the same angles.
    sun.setEulerAngles({34.0f, 200.0f, 0.0f});
    sun.setPosition({0.0f, 10.0f, 10.0f});
    Light& sunLight = sun.addComponent<Light>();
    sunLight.type = LightType::Directional;
    sunLight.color = {0.45f, 0.55f, 0.85f};
    sunLight.intensity = 0.75f;
    sunLight.castShadows = true;
    sunLight.shadowStrength = 0.8f;
    Object& fill = scene.createObject("AdditiveLight");
    fill.setEulerAngles({34.0f, 200.0f, 0.0f});
    Light& fillLight = fill.addComponent<Light>();
    fillLight.type = LightType::Directional;
    fillLight.color = {0.45f, 0.55f, 0.85f};
    fillLight.intensity = 0.6f;
    // Exactly one of the two is active, so the room is never lit by both. The fill is slightly
    // weaker, 0.6 against 0.75, as no shadow takes any of it away.
    sun.setActive(options.sunShadows);
    fill.setActive(!options.sunShadows);
    result.sun = &sun;
    result.fill = &fill;

    buildRoom(scene, dice);

    if (options.rain) {
        // One rain object; its streaks fall only where the windows show them.
        Object& rain = scene.createObject("RainObject");
        rain.setPosition({0.0f, 0.0f, 6.2f});
        for (float wx : {-7.5f, -2.5f, 2.5f, 7.5f}) {
            // The rain hangs behind the wall, so perspective draws it towards the middle. Seen
            // from the camera at z -13.5, a line through a window at z 4.6 is about 1.09 times
            // further out at z 6.2; scaling x by 1.08 keeps each patch behind its own window.
            Object& behind = buildRain(scene, {4.2f, 6.5f, 2.5f}, &rain);
            behind.setLocalPosition({wx * 1.08f, 3.6f, 0.0f});
        }
        result.rain = &rain;
    }

    // Needs the finished figure, as it counts the renderers that are there at the time of the
    // call.
    auto countParts = [&](Object& figure) { result.partCount += figure.getComponentsInChildren<SkinnedMeshRenderer>().size(); };

    // The hitman in the middle, turned to face right, the gunmen on both sides facing him.
    Object& hitman = buildFigure(scene, FigureLook::Hitman, 0);
    hitman.setPosition({0.0f, 0.0f, 0.0f});
    hitman.setEulerAngles({0.0f, 70.0f, 0.0f});
    result.hitman = &hitman;
    result.figures.push_back(&hitman);
    countParts(hitman);
    for (int i = 0; i < options.gunmen; ++i) {
        // Even numbers go left and odd ones right, and each pair shares a rank. Every fifth rank
        // stands on the platforms: numbers 8 and 9, then 18 and 19.
        const bool left = i % 2 == 0;
        const int rank = i / 2;
        Object& g = buildFigure(scene, FigureLook::Gunman, i);
        const bool onPlatform = rank % 5 == 4;
        // On the floor the distance grows by 0.83 a rank and wraps after 8: rank 3 stands at 4.99
        // and rank 10 back at 2.8. Platform gunmen stay within 6.5 to 9.5, inside the platform's
        // 5.7 to 10.7, and take an extra draw.
        const float x =
            (left ? -1.0f : 1.0f) * (onPlatform ? 6.5f + dice.range(0.0f, 3.0f) : 2.5f + std::fmod(rank * 0.83f, 8.0f));
        const float z = onPlatform ? 0.3f + dice.range(0.0f, 1.5f) : dice.range(-0.6f, 2.2f);
        g.setPosition({x, onPlatform ? 2.95f : 0.0f, z});
        g.setEulerAngles({0.0f, left ? 70.0f : -70.0f, 0.0f});
        result.figures.push_back(&g);
        countParts(g);
    }
    for (int i = 0; i < options.ragdolls; ++i) {
        Object& r = buildFigure(scene, FigureLook::Gunman, i + 1);
        // The sway would otherwise put the chest and the right arm back into the aiming pose on
        // the next update.
        if (FigureSway* sway = r.getComponent<FigureSway>()) sway->setEnabled(false);
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (1.5f + std::fmod(i * 1.37f, 9.0f));
        r.setPosition({x, 0.22f, dice.range(0.0f, 2.5f)});
        // The 90 degree roll lays the figure on its side. Values in a braced list are evaluated
        // left to right, so the draws keep their order with any compiler; plain function arguments
        // would not promise that.
        r.setEulerAngles({dice.range(-10.0f, 10.0f), dice.range(0.0f, 360.0f), 90.0f});
        for (Object* limb :
             {r.findDeep("LeftUpperarm"), r.findDeep("RightUpperarm"), r.findDeep("LeftUpperleg"), r.findDeep("Head")}) {
            if (limb != nullptr)
                limb->setLocalEulerAngles({dice.range(-70.0f, 40.0f), dice.range(-30.0f, 30.0f), dice.range(-40.0f, 40.0f)});
        }
        result.figures.push_back(&r);
        countParts(r);
    }

    if (options.effects) {
        // A fight in full swing: shots, blood, sparks, smoke and holes in the wall.
        for (size_t i = 1; i < result.figures.size() && i <= 12; ++i) {
            // Starts at 1 to pass over the hitman, and stops after twelve figures so that the
            // particle load stays bounded in a large crowd. Ragdolls follow the gunmen in the list
            // and take part when there are fewer than twelve gunmen.
            Object* figure = result.figures[i];
            Object* gun = figure->findDeep("Gun");
            if (gun == nullptr) continue;
            Object& flash = buildMuzzleFlash(scene, gun);
            flash.setLocalPosition({0.0f, -0.2f, 0.0f});
            // Turns the effect's forward axis onto the gun's downward one, along the barrel.
            flash.setLocalEulerAngles({90.0f, 0.0f, 0.0f});
            for (ParticleSystem* p : flash.getComponentsInChildren<ParticleSystem>()) {
                p->looping = true;
                // Cycles of 0.35, 0.40 and 0.45 seconds keep neighbouring guns from flashing
                // together for long.
                p->duration = 0.35f + 0.05f * static_cast<float>(i % 3);
            }
            flash.getComponent<ParticleSystem>()->play();
            Object& smoke = buildBarrelSmoke(scene, gun);
            smoke.setLocalPosition({0.0f, -0.2f, 0.0f});
            smoke.setLocalEulerAngles({90.0f, 0.0f, 0.0f});
            ParticleSystem* sp = smoke.getComponent<ParticleSystem>();
            sp->looping = true;
            sp->duration = 0.5f;
            sp->play();
        }
        for (int i = 0; i < 8; ++i) {
            Object& mist = buildPinkMist(scene);
            mist.setPosition({dice.range(-8.0f, 8.0f), dice.range(1.1f, 1.7f), dice.range(-0.3f, 1.0f)});
            mist.setRotation(lookRotation(Vec3(dice.range(-1.0f, 1.0f), 0.3f, -0.2f)));
            for (ParticleSystem* p : mist.getComponentsInChildren<ParticleSystem>()) {
                // Looping alone is not relied on: the effect is also told not to remove itself, so
                // it is still there however many frames are run.
                p->destroyWhenFinished = false;
                p->looping = true;
                p->duration = 0.9f;
            }
            Object& spark = buildTargetSpark(scene);
            // The wall's near face is at z 4.4, so sparks start 0.05 in front of it.
            spark.setPosition({dice.range(-10.0f, 10.0f), dice.range(0.5f, 4.0f), 4.35f});
            spark.setRotation(lookRotation(Vec3(0.0f, 0.2f, -1.0f)));
            ParticleSystem* s = spark.getComponent<ParticleSystem>();
            s->destroyWhenFinished = false;
            s->looping = true;
            s->duration = 0.6f;
        }
        for (int i = 0; i < 40; ++i) {
            Object& hole = buildBulletHole(scene);
            // Just 0.01 in front of the wall's face, near enough to look part of it without
            // sharing its plane.
            hole.setPosition({dice.range(-12.0f, 12.0f), dice.range(0.6f, 5.5f), 4.39f});
            hole.setRotation(lookRotation(Vec3(0.0f, 0.0f, -1.0f)));
        }
        Object& shell = buildEjectedCartridge(scene, result.hitman->findDeep("Gun"));
        ParticleSystem* cp = shell.getComponent<ParticleSystem>();
        cp->looping = true;
        cp->duration = 0.4f;
        cp->play();
    }
    return result;
}

// Adds two canvases to the list and does not clear it first. Positions are pixels from the top
// left, and sizes are written for a screen 720 high, then scaled.
void fillShowcaseHud(UiDrawList& list, int width, int height, float time) {
    static const std::shared_ptr<const ImageData> round = makeRadialTexture(64, 0.85f);
    // Built on the first call and reused after that, so every frame hands over the same image
    // object instead of new pixels.
    static const std::shared_ptr<const ImageData> glyphs = [] {
        // A stand-in atlas of 16 blocky digits in a 4x4 grid, enough to batch a score line.
        auto image = std::make_shared<ImageData>();
        image->width = image->height = 64;
        image->rgba.assign(64 * 64 * 4, 0);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // The cell number runs along the rows, four to a row, and cx and cy are the pixel
                // inside the 16 x 16 cell.
                const int cx = x % 16, cy = y % 16, cell = (y / 16) * 4 + x / 16;
                // Each cell has a top and a bottom bar. The middle bar is left out where the
                // number divides by 3, and one side stroke stops at half height depending on
                // whether the number is odd, which makes the shapes differ.
                const bool stroke = (cx >= 3 && cx <= 12 && (cy == 2 || cy == 13 || (cy == 7 && cell % 3 != 0))) ||
                                    ((cx == 3 || cx == 12) && cy >= 2 && cy <= 13 && ((cell + cx) % 2 == 0 || cy < 8));
                uint8_t* p = &image->rgba[(static_cast<size_t>(y) * 64 + x) * 4];
                // White even where the alpha is 0, so the quad's colour tints the glyph and
                // smoothing at a stroke's edge mixes in no black.
                p[0] = p[1] = p[2] = 255;
                p[3] = stroke ? 255 : 0;
            }
        }
        return image;
    }();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The corners go round the rectangle from its x, y corner, and the texture range defaults to
    // the whole image. With no image the quad is plain colour.
    auto rect = [](UiCanvasBatch& b, float x, float y, float rw, float rh, const Vec4& color,
                   std::shared_ptr<const ImageData> image = nullptr, Vec2 uvMin = Vec2(0.0f), Vec2 uvMax = Vec2(1.0f)) {
        UiQuad q;
        q.corners[0] = {x, y, 0.0f};
        q.corners[1] = {x + rw, y, 0.0f};
        q.corners[2] = {x + rw, y + rh, 0.0f};
        q.corners[3] = {x, y + rh, 0.0f};
        q.color = color;
        q.image = std::move(image);
        q.uvMin = uvMin;
        q.uvMax = uvMax;
        b.quads.push_back(q);
    };
    UiCanvasBatch& hud = list.beginCanvas(CanvasSpace::Screen, 0);
    // Only the height sets the scale: at 1920 x 1080 it is 1.5. Items on the right are measured
    // back from w, so a wider screen moves them outwards without stretching them.
    const float u = h / 720.0f;
    // Health: a red layer under the white one.
    rect(hud, 24 * u, 22 * u, 300 * u, 18 * u, {0.0f, 0.0f, 0.0f, 0.55f});
    // Red fills 80 percent of the 294 wide bar and white 66 percent over it, so a red strip about
    // 41 wide stays visible. White has to be added after red.
    rect(hud, 27 * u, 25 * u, 294 * u * 0.8f, 12 * u, {0.85f, 0.1f, 0.12f, 1.0f});
    rect(hud, 27 * u, 25 * u, 294 * u * 0.66f, 12 * u, {0.95f, 0.95f, 0.95f, 1.0f});
    // Focus, flickering when low.
    const float flicker = 0.5f + 0.5f * std::sin(time * 8.0f);
    // The flicker runs from 0 to 1 and drives green and blue, so the bar swings between red and
    // white.
    rect(hud, 24 * u, 48 * u, 220 * u, 12 * u, {0.0f, 0.0f, 0.0f, 0.55f});
    rect(hud, 27 * u, 50 * u, 214 * u * 0.35f, 8 * u, {1.0f, flicker, flicker, 1.0f});
    // Ammunition: seven rounds and two clips.
    for (int i = 0; i < 7; ++i)
        rect(hud, w - (40 + i * 22) * u, h - 90 * u, 12 * u, 34 * u, {0.95f, 0.72f, 0.28f, i < 5 ? 1.0f : 0.25f});
    // Counted from the right edge inwards, like the rounds above them.
    for (int i = 0; i < 2; ++i) rect(hud, w - (40 + i * 30) * u, h - 130 * u, 22 * u, 28 * u, {0.85f, 0.85f, 0.85f, 0.9f});
    // Buttons: fire, action, focus, and the joystick.
    rect(hud, w - 230 * u, h - 240 * u, 110 * u, 110 * u, {1.0f, 1.0f, 1.0f, 0.28f}, round);
    rect(hud, w - 120 * u, h - 330 * u, 80 * u, 80 * u, {1.0f, 0.8f, 0.3f, 0.3f}, round);
    rect(hud, w - 330 * u, h - 150 * u, 80 * u, 80 * u, {0.4f, 0.8f, 1.0f, 0.3f}, round);
    rect(hud, 60 * u, h - 250 * u, 190 * u, 190 * u, {1.0f, 1.0f, 1.0f, 0.16f}, round);
    rect(hud, 115 * u, h - 195 * u, 80 * u, 80 * u, {1.0f, 1.0f, 1.0f, 0.4f}, round);
    // Side indicators.
    rect(hud, 0.0f, h * 0.3f, 10 * u, h * 0.4f, {1.0f, 1.0f, 1.0f, 0.25f * flicker});
    // Uses the opposite of the left side's flicker, so one fades in as the other fades out.
    rect(hud, w - 10 * u, h * 0.3f, 10 * u, h * 0.4f, {1.0f, 1.0f, 1.0f, 0.25f * (1.0f - flicker)});
    // The score and the wave banner as glyph quads.
    UiCanvasBatch& text = list.beginCanvas(CanvasSpace::Screen, 1);
    // Digits only: the character less '0' is used directly as the atlas cell.
    const char* lines[] = {"00184250", "30", "0123456789012345"};
    const float sizes[] = {34.0f, 26.0f, 14.0f};
    // The first two lines are centred by taking off half their width: eight glyphs of 34 need 4 *
    // 34, and two of 26 need 26. Changing a string's length means changing its origin. The third
    // line starts from the left edge.
    const Vec2 origins[] = {{w * 0.5f - 4 * 34.0f * u, 20 * u}, {w * 0.5f - 26.0f * u, 64 * u}, {24 * u, h - 34 * u}};
    for (int l = 0; l < 3; ++l) {
        for (int i = 0; lines[l][i] != '\0'; ++i) {
            const int cell = lines[l][i] - '0';
            // A cell is a quarter of the atlas each way, so digit 6 is column 2, row 1 and starts
            // at 0.5, 0.25.
            const Vec2 uv0((cell % 4) * 0.25f, (cell / 4) * 0.25f);
            rect(text, origins[l].x + i * sizes[l] * u, origins[l].y, sizes[l] * u, sizes[l] * u, {1.0f, 0.97f, 0.9f, 1.0f},
                 glyphs, uv0, uv0 + Vec2(0.25f));
        }
    }
}

}  // namespace test_support
