// Draws the main menu's pictures with the game's own renderer and writes them as PNG files:
// the engine logo, the 24 splash pictures (the hitman on his floor at night, the camera closing
// in as he raises his pistol and fires, the title coming up) and the gallery's two pages (the
// hitman in his poses and outfits, the gunmen on the floor). scripts/make_menu_art runs it.
//
//   ostrel_make_menu_art <assets/pictures folder>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/game_settings.h"
#include "content/gunman.h"
#include "content/hitman.h"
#include "content/hud_pictures.h"
#include "content/level_geometry.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/runtime/harness.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using namespace platform;

namespace {

// The picture numbers inside drawSplash are written for this count: the camera and the tagline
// finish their moves on index 23, the last one. A smaller count would cut the ending off.
constexpr int kSplashPictures = 24;
// The pictures are kept at 960 by 540: the renderer draws 1280 by 720, each picture is shrunk
// by averaging, which also smooths the edges.
constexpr int kOutWidth = 960;
// Both sizes are 16:9, the shape of the 1280 by 720 frame, so shrinking does not stretch the
// picture.
constexpr int kOutHeight = 540;

// One set of animator inputs. The defaults give a figure standing still, facing right, neither
// aiming nor firing.
struct Pose {
    float move = 0.0f;
    int aiming = 0;
    float aimh = 1.0f, aimv = 0.0f;
    bool fire = false;
};

// Copies a pose into the animator. The facing flags come from the sign of aimh, so they cannot
// contradict the aim; an aimh of 0 counts as right.
void drive(Animator& a, const Pose& p) {
    a.setFloat("Move", p.move);
    a.setInteger("Are We Aiming?", p.aiming);
    a.setFloat("Aimh", p.aimh);
    a.setFloat("Aimv", p.aimv);
    a.setBool("FaceRight", p.aimh >= 0.0f);
    a.setBool("FaceLeft", p.aimh < 0.0f);
    a.setBool("Fire", p.fire);
}

// Averages the frame down to the picture's size.
ImageData shrink(const ImageData& frame, int width, int height) {
    ImageData out;
    out.width = width;
    out.height = height;
    out.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    for (int y = 0; y < height; ++y) {
        // A block ends where the next one starts, so shrinking skips no source row and counts none
        // twice. From 720 to 540 rows, output rows 0, 1 and 2 take source rows 0, 1 and 2-3. The
        // max keeps at least one row in each block, so the division by n below never divides by
        // zero.
        const int y0 = y * frame.height / height, y1 = std::max(y0 + 1, (y + 1) * frame.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * frame.width / width, x1 = std::max(x0 + 1, (x + 1) * frame.width / width);
            int sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += frame.rgba[(size_t(sy) * size_t(frame.width) + size_t(sx)) * 4 + size_t(c)];
            const int n = (y1 - y0) * (x1 - x0);
            for (int c = 0; c < 4; ++c) out.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)] = uint8_t(sum[c] / n);
            // Overwrites the averaged alpha: the saved picture is fully opaque whatever alpha the
            // frame held.
            out.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] = 255;
        }
    }
    return out;
}

// Saves what the renderer last drew, so the scene must have been stepped before the call. savePng
// hands back an error when it fails; a written file's path goes to stdout and a failure to stderr.
bool save(Harness& harness, const std::string& path, int width, int height) {
    Renderer* renderer = harness.engine().service<Renderer>();
    const ImageData picture = shrink(renderer->readFrame(), width, height);
    if (auto error = savePng(path, picture)) {
        std::fprintf(stderr, "make_menu_art: %s\n", error->c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

Object& canvasOf(Scene& scene) {
    Object& o = scene.createObject("ArtCanvas");
    o.addComponent<RectTransform>();
    o.addComponent<Canvas>();
    return o;
}

// Position is the offset of the box's middle from the middle of the parent, and text is centred in
// its box. The scene owns the text; callers keep the reference to change alignment or fade the
// colour.
Text& addText(Scene& scene, Object& parent, const char* name, const std::string& words, Vec2 position, Vec2 size, float fontSize,
              FontStyle font, Vec4 colour) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectTransform>().place(Vec2(0.5f), position, size);
    Text& text = o.addComponent<Text>();
    text.text = words;
    text.fontSize = fontSize;
    text.font = font;
    text.color = colour;
    text.horizontal = HorizontalAlign::Center;
    text.vertical = VerticalAlign::Middle;
    return text;
}

// Placed like addText's boxes. Left without a picture, the image serves as a plain bar, as in the
// crosshair and the rules; callers set a picture for round shapes.
Image& addImage(Scene& scene, Object& parent, const char* name, Vec2 position, Vec2 size, Vec4 colour) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectTransform>().place(Vec2(0.5f), position, size);
    Image& image = o.addComponent<Image>();
    image.color = colour;
    return image;
}

const Vec4 kInk(0.95f, 0.93f, 0.88f, 1.0f);
const Vec4 kRule(0.78f, 0.16f, 0.12f, 1.0f);
const Vec4 kDim(0.62f, 0.6f, 0.56f, 1.0f);

// The engine's mark: a red ring around a crosshair, the engine's name beside it.
bool drawLogo(Harness& harness, const std::string& folder) {
    harness.buildScene([](Scene& scene) {
        Object& camera = scene.createObject("Main Camera");
        camera.addComponent<Camera>().backgroundColor = Vec4(0.03f, 0.03f, 0.04f, 1.0f);
        Object& canvas = canvasOf(scene);
        const Vec2 mark(-590.0f, 0.0f);
        Image& ring = addImage(scene, canvas, "Ring", mark, Vec2(300.0f), kRule);
        ring.picture = content::discPicture();
        // The ring is a red disc of 300 with this disc of 236 over it, leaving a band 32 wide. The
        // colour must equal the camera's background, and the hole must come after the ring and
        // before the crosshair, or it would cover the wrong parts.
        Image& hole = addImage(scene, canvas, "Hole", mark, Vec2(236.0f), Vec4(0.03f, 0.03f, 0.04f, 1.0f));
        hole.picture = content::discPicture();
        addImage(scene, canvas, "Across", mark, Vec2(340.0f, 14.0f), kInk);
        addImage(scene, canvas, "Down", mark, Vec2(14.0f, 340.0f), kInk);
        Image& dot = addImage(scene, canvas, "Dot", mark, Vec2(54.0f), kRule);
        dot.picture = content::discPicture();
        // The words start to the right of the mark, at x = -330.
        Text& name = addText(scene, canvas, "Name", "OSTREL ENGINE", Vec2(170.0f, 60.0f), Vec2(1000.0f, 170.0f), 130.0f,
                             FontStyle::Bold, kInk);
        // The box is 1000 wide around x = 170, so left-aligned words begin at 170 - 500 = -330.
        // The crosshair ends at -590 + 170 = -420, which leaves a gap of 90.
        name.horizontal = HorizontalAlign::Left;
        // 800 wide around x = 70, so the rule also starts at -330, flush with both lines of text.
        addImage(scene, canvas, "Rule", Vec2(70.0f, -30.0f), Vec2(800.0f, 8.0f), kRule);
        Text& under = addText(scene, canvas, "Under", "SCENES  LIGHT  BODIES  SOUND", Vec2(170.0f, -85.0f), Vec2(1000.0f, 60.0f),
                              40.0f, FontStyle::Regular, kDim);
        under.horizontal = HorizontalAlign::Left;
    });
    harness.step(2);
    return save(harness, folder + "/engine_logo.png", kOutWidth, kOutHeight);
}

// Pointers into the splash scene, filled while it is built and used by each picture afterwards.
// The scene owns the objects, so these are good only as long as it lives.
struct Figures {
    Animator* hitman = nullptr;
    std::vector<Animator*> gunmen;
    Object* camera = nullptr;
    Text* title = nullptr;
    Text* tagline = nullptr;
    Image* rule = nullptr;
};

// The body is made kinematic so that gravity and collisions do not push the figure off its mark
// while the scene is stepped. The returned animator is what drive poses.
Animator* placeHitman(Scene& scene, Vec3 where) {
    content::Hitman h = content::buildHitman(scene, where);
    h.player->getComponent<Rigidbody>()->setKinematic(true);
    return h.player->getComponent<Animator>();
}

// Builds the template once and copies it to each place. The animators come back in the order of
// the places, which drawGunmenPage relies on to pair them with its poses by index.
std::vector<Animator*> placeGunmen(Scene& scene, const std::vector<Vec3>& places) {
    std::vector<Animator*> out;
    content::Gunman g = content::buildGunmanTemplate(scene);
    for (const Vec3& p : places) {
        Object& copy = scene.instantiate(*g.enemy, p, kQuatIdentity);
        copy.getComponent<Rigidbody>()->setKinematic(true);
        out.push_back(copy.getComponent<Animator>());
    }
    return out;
}

// Yaw stays zero, so the camera looks along +z from its negative z toward the figures standing at
// z = 0.
Object& placeCamera(Scene& scene, Vec3 at, float pitch, float fov) {
    Object& camera = scene.createObject("Main Camera");
    camera.setPosition(at);
    camera.setEulerAngles(Vec3(pitch, 0.0f, 0.0f));
    auto& lens = camera.addComponent<Camera>();
    lens.fieldOfView = fov;
    lens.farClip = 120.0f;
    return camera;
}

// Eases from 0 to 1 with a gentle start and end: 0.25 gives about 0.16 and 0.5 gives 0.5. The
// clamp lets callers pass times before the start or after the end and get 0 or 1.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The splash: 24 pictures 0.05 s of the scene apart.
bool drawSplash(Harness& harness, const std::string& folder) {
    Figures f;
    harness.buildScene([&](Scene& scene) {
        content::buildLevelGeometry(scene);
        f.camera = &placeCamera(scene, Vec3(0.0f, 3.4f, -17.0f), 4.0f, 40.0f);
        f.hitman = placeHitman(scene, Vec3(-2.0f, 0.0f, 0.0f));
        f.gunmen = placeGunmen(scene, {Vec3(6.5f, 0.0f, 0.0f), Vec3(11.0f, 0.0f, 0.0f)});
        Object& canvas = canvasOf(scene);
        f.title =
            &addText(scene, canvas, "Title", "OSTREL", Vec2(0.0f, -250.0f), Vec2(1400.0f, 220.0f), 190.0f, FontStyle::Bold, kInk);
        f.rule = &addImage(scene, canvas, "Rule", Vec2(0.0f, -360.0f), Vec2(620.0f, 10.0f), kRule);
        f.tagline = &addText(scene, canvas, "Tagline", "ONE FLOOR.  THIRTY WAVES.  NO BACKUP.", Vec2(0.0f, -415.0f),
                             Vec2(1400.0f, 70.0f), 48.0f, FontStyle::Regular, kInk);
    });
    // The figures settle into their poses before the first picture.
    const auto pose = [&](int picture) {
        // Indices count from 0, file names from 1. The gunmen raise their weapons at index 3, the
        // hitman at 6, and he fires from 11 to 13, that is in splash_12 to splash_14.
        const bool aiming = picture >= 6;
        const bool firing = picture >= 11 && picture <= 13;
        drive(*f.hitman, Pose{0.0f, aiming ? 1 : 0, 1.0f, 0.05f, firing});
        // The negative aimh turns the gunmen left, toward the hitman at x = -2.
        for (Animator* g : f.gunmen) drive(*g, Pose{0.0f, picture >= 3 ? 1 : 0, -6.0f, 0.2f, false});
        // The camera closes in on the hitman, then draws back for the title.
        const float in = smooth(float(picture) / 12.0f);
        const float back = smooth(float(picture - 14) / 9.0f);
        // z goes from -17 to -10 by index 12, holds there through 14 while the shots are fired,
        // then draws back to -16 at index 23. These formulas also replace the position given to
        // placeCamera: index 0 puts x at -2, in line with the hitman.
        const float z = -17.0f + 7.0f * in - 6.0f * back;
        const float x = -2.0f + 2.5f * in - 0.5f * back;
        const float y = 3.4f - 0.9f * in + 0.8f * back;
        f.camera->setPosition(Vec3(x, y, z));
        // Title and rule are invisible up to index 15 and full at 22; the tagline follows from 18
        // to 23. At index 19 the title's alpha is about 0.61 and the tagline's about 0.10.
        const float title = smooth(float(picture - 15) / 7.0f);
        f.title->color.a = title;
        f.rule->color.a = title;
        f.tagline->color.a = smooth(float(picture - 18) / 5.0f);
    };
    for (int frame = 0; frame < 60; ++frame) {
        pose(0);
        harness.step(1);
    }
    for (int picture = 0; picture < kSplashPictures; ++picture) {
        // Three steps make the 0.05 s between pictures. The pose is set before each step so that
        // the saved frame shows it.
        for (int frame = 0; frame < 3; ++frame) {
            pose(picture);
            harness.step(1);
        }
        char name[64];
        // The two-digit number keeps the files in playing order when sorted by name.
        std::snprintf(name, sizeof name, "/splash_%02d.png", picture + 1);
        // Stops at the first failed picture; those already written stay in the folder.
        if (!save(harness, folder + name, kOutWidth, kOutHeight)) return false;
    }
    return true;
}

// The gallery's first page: the hitman standing, walking, aiming up and firing.
bool drawHitmanPage(Harness& harness, const std::string& folder) {
    std::vector<Animator*> hitmen;
    harness.buildScene([&](Scene& scene) {
        content::buildLevelGeometry(scene);
        placeCamera(scene, Vec3(0.0f, 2.3f, -11.5f), 3.0f, 40.0f);
        // Four places 3.2 apart from -4.8 give -4.8, -1.6, 1.6 and 4.8, centred on the camera's x
        // = 0.
        float x = -4.8f;
        for (int i = 0; i < 4; ++i) {
            hitmen.push_back(placeHitman(scene, Vec3(x, 0.0f, 0.0f)));
            x += 3.2f;
        }
        Object& canvas = canvasOf(scene);
        addText(scene, canvas, "Caption", "THE HITMAN", Vec2(0.0f, 440.0f), Vec2(1400.0f, 120.0f), 96.0f, FontStyle::Bold, kInk);
    });
    // Paired with the hitmen by index, so this list needs an entry for each one placed above:
    // standing, walking, aiming up, firing.
    const Pose poses[] = {
        {0.0f, 0, 1.0f, 0.0f, false}, {0.08f, 0, 1.0f, 0.0f, false}, {0.0f, 1, 0.8f, 0.6f, false}, {0.0f, 1, 1.0f, 0.0f, true}};
    for (int frame = 0; frame < 50; ++frame) {
        for (size_t i = 0; i < hitmen.size(); ++i) drive(*hitmen[i], poses[i]);
        harness.step(1);
    }
    // The gallery pages keep the full 1280 by 720, so each block in shrink is a single pixel and
    // nothing is blurred.
    return save(harness, folder + "/gallery_1.png", 1280, 720);
}

// The second page: the gunmen walking in and aiming across the floor.
bool drawGunmenPage(Harness& harness, const std::string& folder) {
    std::vector<Animator*> gunmen;
    Animator* hitman = nullptr;
    harness.buildScene([&](Scene& scene) {
        content::buildLevelGeometry(scene);
        placeCamera(scene, Vec3(0.5f, 3.0f, -15.0f), -1.5f, 40.0f);
        hitman = placeHitman(scene, Vec3(-6.0f, 0.0f, 0.0f));
        gunmen = placeGunmen(scene, {Vec3(-1.0f, 0.0f, 0.0f), Vec3(3.0f, 0.0f, 0.0f), Vec3(7.5f, 0.0f, 0.0f)});
        Object& canvas = canvasOf(scene);
        addText(scene, canvas, "Caption", "THE GUNMEN", Vec2(0.0f, 440.0f), Vec2(1400.0f, 120.0f), 96.0f, FontStyle::Bold, kInk);
    });
    // One pose per gunman, in the order of the places. Each aimh is negative, so all three face
    // the hitman on the left; the first also has a negative Move, walking the way he faces.
    const Pose poses[] = {{-0.06f, 0, -1.0f, 0.0f, false}, {0.0f, 1, -6.0f, 0.3f, false}, {0.0f, 1, -6.0f, 0.0f, true}};
    for (int frame = 0; frame < 50; ++frame) {
        drive(*hitman, Pose{0.0f, 1, 1.0f, 0.0f, false});
        for (size_t i = 0; i < gunmen.size(); ++i) drive(*gunmen[i], poses[i]);
        harness.step(1);
    }
    return save(harness, folder + "/gallery_2.png", 1280, 720);
}

}  // namespace

// Returns 2 for wrong arguments, 1 when the folder, the renderer or a picture fails, and 0 when
// all pictures are written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ostrel_make_menu_art <pictures folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    // Creates missing parent folders too, and a folder that already exists is no error. With the
    // error argument a failure is reported here instead of thrown.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_menu_art: %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    setLogToStderr(false);
    HarnessOptions options;
    options.schema = content::gameSettingsSchema;
    options.offscreenPictures = true;
    Harness harness(options);
    // Checked before any drawing because save uses the renderer without testing it for null.
    if (!harness.startError().empty() || harness.engine().service<Renderer>() == nullptr) {
        std::fprintf(stderr, "make_menu_art: no offscreen drawing here: %s\n", harness.startError().c_str());
        return 1;
    }
    // One harness serves all four, each building its own scene. The && chain skips the remaining
    // drawings after the first failure.
    const bool ok = drawLogo(harness, folder) && drawSplash(harness, folder) && drawHitmanPage(harness, folder) &&
                    drawGunmenPage(harness, folder);
    return ok ? 0 : 1;
}
