/*
 * Assembles the GLSL text of the renderer's programs and returns it as a ShaderSource: a name, a
 * vertex stage and a fragment stage. No state is kept, so the same arguments give the same text.
 * The mesh and post programs pick their variant through #define lines written ahead of the code
 * that tests them. The frost program feeds the post program: it stores a factor and an addend per
 * pixel, which the FROST step applies to the scene. Drawing code has to match the uniform names
 * and attribute locations in the text.
 */
#include "platform/render/shaders.h"

#include <string>

namespace platform {

namespace {

// The mesh programs' vertex stage: the batch is already in world space.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;  // world space
layout(location = 1) in vec3 a_normal;    // world space, not unit length
layout(location = 2) in vec2 a_uv;        // tiling already applied
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
uniform float u_depthPull;
uniform vec3 u_cameraPos;
uniform float u_fogDensity;
out vec3 v_worldPos;
out vec2 v_uv;
flat out vec4 v_color;
out float v_fog;
void main() {
    // Fog changes slowly with distance: per vertex is enough and saves the per-pixel exp.
    v_fog = clamp(1.0 - exp(-u_fogDensity * distance(a_position, u_cameraPos)), 0.0, 1.0);
    v_normal = a_normal;
    v_worldPos = a_position;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
    gl_Position.z -= u_depthPull * gl_Position.w;
}
)";

// What the fragment stage reads: the material, the scene's lights and the shadow map.
constexpr const char* kMeshFragmentInputs = R"(
precision highp sampler2DShadow;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform float u_emission;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform float u_sunShadow;
uniform vec3 u_fillDirection;
uniform vec3 u_fillColor;
uniform int u_pointCount;
uniform vec4 u_pointPosInvRange[8];  // position, 1 / range
uniform vec3 u_pointColor[8];
uniform vec3 u_fogColor;
// Light from behind the figures, strongest where their surfaces turn edge-on to the camera; a
// run's materials say how much of it they take (walls and floors none).
uniform vec3 u_rimColor;
uniform float u_rim;
uniform vec3 u_viewDir;
uniform float u_shadowTexel;  // one texel of the shadow map, in its texture space
in float v_fog;
in vec3 v_worldPos;
in vec2 v_uv;
flat in vec4 v_color;
// World to the shadow map's texture space (the sun's projection is orthographic: no divide).
// Worked out per pixel from the position rather than interpolated: that spares the rasteriser
// the set-up of four more values per triangle.
uniform mat4 u_shadowFromWorld;
out vec4 fragColor;

)";

// How much of the sun reaches a point, through the shadow map.
constexpr const char* kSunVisibility = R"(#if defined(LIT) && !defined(SUNLESS)
float sunVisibility(vec3 n) {
    vec3 p = (u_shadowFromWorld * vec4(v_worldPos, 1.0)).xyz;
    // Outside the map nothing is known to shade the point.
    float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) * step(p.z, 1.0);
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, u_sunDirection), 0.0));
#if SHADOW_TAPS == 1
    p.z -= bias;
    // One filtered lookup: the hardware compares and blends the four nearest texels.
    float sunlit = texture(u_shadowMap, p);
#else
    // Filtered lookups on a rotated grid, each blending four texels: the edge fades over a few
    // texels instead of stepping.
    p.z -= bias * 1.6;
    float t = u_shadowTexel;
    float sunlit = texture(u_shadowMap, p + vec3(vec2(-1.5, -0.5) * t, 0.0));
    sunlit += texture(u_shadowMap, p + vec3(vec2(0.5, -1.5) * t, 0.0));
    sunlit += texture(u_shadowMap, p + vec3(vec2(1.5, 0.5) * t, 0.0));
    sunlit += texture(u_shadowMap, p + vec3(vec2(-0.5, 1.5) * t, 0.0));
#if SHADOW_TAPS == 8
    sunlit += texture(u_shadowMap, p + vec3(vec2(-2.5, 1.0) * t, 0.0));
    sunlit += texture(u_shadowMap, p + vec3(vec2(1.0, 2.5) * t, 0.0));
    sunlit += texture(u_shadowMap, p + vec3(vec2(2.5, -1.0) * t, 0.0));
    sunlit += texture(u_shadowMap, p + vec3(vec2(-1.0, -2.5) * t, 0.0));
    sunlit *= 0.125;
#else
    sunlit *= 0.25;
#endif
#endif
    return 1.0 - (1.0 - sunlit) * u_sunShadow * inside;
}
#endif

)";

// Albedo, then the light: ambient, sun, fill, the run's lamps, emission and fog.
constexpr const char* kMeshFragmentMain = R"(void main() {
    vec4 albedo = v_color;
#ifdef TEXTURED
    albedo *= texture(u_texture, v_uv);
#endif
    vec3 color = albedo.rgb;
#ifdef LIT
    {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
#ifndef SUNLESS
        light += u_sunColor * (max(dot(n, u_sunDirection), 0.0) * sunVisibility(n));
#endif
        light += u_fillColor * max(dot(n, u_fillDirection), 0.0);
#ifdef RIM_LIGHT
        float edgeOn = 1.0 - abs(dot(n, u_viewDir));
        light += u_rimColor * (u_rim * edgeOn * edgeOn * edgeOn);
#endif
        // The lamps' test comes after each lamp rather than before it: the software rasteriser
        // runs a loop's body once more for the test that ends it, and that costs a whole lamp.
        int i = 0;
        if (u_pointCount > 0) do {
            vec3 toLight = u_pointPosInvRange[i].xyz - v_worldPos;
            float d2 = max(dot(toLight, toLight), 1e-8);
            float invD = inversesqrt(d2);
            float k = max(1.0 - d2 * invD * u_pointPosInvRange[i].w, 0.0);
            // Wrapped diffuse keeps lamp light soft on low-poly facets.
            float wrap = max(dot(n, toLight) * invD * (1.0 / 1.35) + (0.35 / 1.35), 0.0);
            light += u_pointColor[i] * (k * k * wrap);
        } while (++i < u_pointCount);
        color = albedo.rgb * light;
    }
#endif
    color += albedo.rgb * u_emission;
    color = mix(color, u_fogColor, v_fog);
    fragColor = vec4(color, albedo.a);
}
)";

// Flat normals and sunless count only for lit meshes, so unlit, textured and flat gives just
// mesh_unlit_textured. Shadow taps and rim light are left out of the name: programs that differ
// only in those share one.
std::string meshShaderName(bool lit, bool textured, bool flatNormals, bool sunless) {
    return std::string(lit ? "mesh" : "mesh_unlit") + (textured ? "_textured" : "") + (lit && flatNormals ? "_flat" : "") +
           (lit && sunless ? "_sunless" : "");
}

}  // namespace

// The preprocessor compares shadowTaps: 1 gives one lookup, 8 gives eight, and other values take
// the four-lookup branch. The sum is scaled back to 0..1 before the shadow's strength applies:
// half lit at strength 0.8 leaves 1 - 0.5 * 0.8 = 0.6 of the sun. The lamp arrays in the text hold
// 8 entries, as kMaxPointLights says, so the two must change together and a draw's lamp count must
// stay within them.
ShaderSource meshShader(bool lit, bool textured, bool flatNormals, bool sunless, int shadowTaps, bool rimLight) {
    // A lamp's light falls to nothing at its range, by a square: at distance 5 with range 10, k =
    // 1 - 25 * 0.2 * 0.1 = 0.5, so a facet facing it gets a quarter of its colour. The wrap still
    // gives a facet at right angles 0.35 / 1.35, about 0.26. The 1e-8 floor keeps the inverse root
    // finite when a lamp sits on the surface.
    ShaderSource s;
    s.name = meshShaderName(lit, textured, flatNormals, sunless);
    // What is the same over a triangle is not interpolated: the rasteriser sets up and blends
    // every interpolated value of every triangle and pixel.
    const std::string normalQualifier = lit && flatNormals ? "flat " : "";
    // GLSL ES wants #version on the first line. v_normal is declared here, not in the shared
    // pieces, because its qualifier varies and must agree in both stages for the program to link.
    // u_depthPull is multiplied by w so that the later divide leaves a fixed shift: with w = 20
    // and a pull of 0.001, z drops by 0.02 and the depth after the divide by 0.001.
    s.vertex = "#version 300 es\n" + normalQualifier + "out vec3 v_normal;\n" + kMeshVertex;
    // The software rasteriser runs every branch for every pixel and unrolls loops with a fixed
    // count, so the lighting is written without branches and the lamp loop runs to a count
    // given per draw: only the lamps that reach the draw's meshes.
    s.fragment = std::string("#version 300 es\n") + (lit ? "#define LIT 1\n" : "") + (textured ? "#define TEXTURED 1\n" : "") +
                 (lit && sunless ? "#define SUNLESS 1\n" : "") + "#define SHADOW_TAPS " + std::to_string(shadowTaps) + "\n" +
                 (rimLight ? "#define RIM_LIGHT 1\n" : "") + "precision highp float;\n" + normalQualifier +
                 "in vec3 v_normal;\n" + kMeshFragmentInputs + kSunVisibility + kMeshFragmentMain;
    return s;
}

// Positions come from location 0, as in the mesh program, so the same vertex data can serve both.
// The u_viewProj given here and the mesh program's u_shadowFromWorld must describe the same sun
// projection, or shadows land in the wrong place.
ShaderSource shadowShader() {
    ShaderSource s;
    s.name = "shadow";
    s.vertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;  // world space
uniform mat4 u_viewProj;
void main() {
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";
    // Depth is written without any help from this stage, but a GLSL ES program does not link
    // without one.
    s.fragment = R"(#version 300 es
precision mediump float;
void main() {}
)";
    return s;
}

ShaderSource quadShader() {
    ShaderSource s;
    s.name = "quad";
    s.vertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";
    // The product covers alpha too: a tint alpha of 0.5 halves the texel's. Nothing here scales
    // rgb by alpha, so the blend state has to account for that.
    s.fragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = texture(u_texture, v_uv) * v_color;
}
)";
    return s;
}

// Alpha here is the share of the scene that stays, not the ice's opacity, and rgb is added to it,
// so the overlay must be drawn with blending off to store these numbers unchanged. A black
// vignette can be folded in because it only scales the result, which scaling both parts does as
// well. The post program must then run without kPostVignette, or the corners darken twice.
ShaderSource frostOverlayShader() {
    ShaderSource s;
    s.name = "frost";
    // Needs no vertex buffer, only a draw of three vertices: ids 0, 1 and 2 land at (-1,-1),
    // (3,-1) and (-1,3). Clipping leaves v_uv running 0..1 across the screen.
    s.vertex = R"(#version 300 es
out vec2 v_uv;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
    // `edge` comes out as the distance to the nearest border in screen heights. An amount of 0.2
    // gives reach = 0.09, and the noise shifts the border by up to 0.55 of that, so the ice ends
    // by about 0.14, just inside the cut at 0.144. Under full ice with fine = 0.5, f is 0.4 and w
    // is 0.6, so 1 - 0.24 = 0.76 of the scene stays.
    s.fragment = R"(#version 300 es
precision highp float;
uniform sampler2D u_noise;
uniform float u_aspect;
uniform vec4 u_frost;  // rgb colour, amount
uniform vec2 u_vignette;  // a black vignette's intensity and smoothness (0: none), as the screen pass has it
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec2 uv = v_uv;
    vec2 e = min(uv, 1.0 - uv) * vec2(1.0, 1.0 / u_aspect) * 2.0;
    float edge = min(e.x * u_aspect, e.y * u_aspect) * 0.5;
    float reach = u_frost.a * 0.45;
    float noise = texture(u_noise, uv * vec2(u_aspect, 1.0) * 2.3).r;
    float fine = texture(u_noise, uv * vec2(u_aspect, 1.0) * 9.0).r;
    // Ice grows in from the borders in feathery tongues; crystals glint in the fine noise.
    float ice = smoothstep(reach, reach * 0.2, edge + (noise - 0.5) * reach * 1.1);
    if (edge >= reach * 1.6) ice = 0.0;  // the middle of the screen never frosts
    float crystal = smoothstep(0.6, 0.95, fine) * ice;
    // A thin, bright rime that leaves the picture readable under it rather than a grey smear.
    // mix(colour, mix(colour, frost, f) + crystal * 0.2, w) as colour * a + rgb.
    float f = 0.3 + 0.2 * fine;
    float w = ice * 0.6;
    vec4 overlay = vec4(w * (u_frost.rgb * f + crystal * 0.2), 1.0 - w * f);
    vec2 centred = uv - 0.5;
    float d = length(centred * vec2(u_aspect, 1.0)) / (0.5 * length(vec2(u_aspect, 1.0)));
    fragColor = overlay * (1.0 - smoothstep(1.0 - max(u_vignette.y, 0.01), 1.0, d) * u_vignette.x);
}
)";
    return s;
}

// A bit left out of `effects` removes its code from the text: 10 = 2 + 8 gives frost and vignette
// over a plain copy of the scene. The order is fixed whatever the bits: read the scene, then
// frost, photo filter, vignette. The sets all share one name, so callers must tell programs apart
// by the bits.
ShaderSource postShader(unsigned effects) {
    ShaderSource s;
    s.name = "post";
    s.vertex = R"(#version 300 es
out vec2 v_uv;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
    std::string defines = "#version 300 es\n";
    // The lens heads the #if chain, so with it on main() never calls the antialiasing. Its six
    // samples run inwards: at r2 = 0.5 and blur 0.6 the last lies 5 * 0.6 * 0.035 * 0.5, about 5%,
    // nearer the centre.
    if (effects & kPostLens) defines += "#define LENS 1\n";
    // The overlay is fetched at the target's own pixel, so it must have been drawn at the target's
    // size.
    if (effects & kPostFrost) defines += "#define FROST 1\n";
    // The tinted colour is scaled back to its former brightness, so the filter shifts hue without
    // darkening. Grey 0.5 through (1, 0.62, 0.3) drops to brightness 0.349, is scaled by 1.43 to a
    // red of 0.717, and at density 0.2 ends at 0.543.
    if (effects & kPostPhotoFilter) defines += "#define PHOTO 1\n";
    // d is 1 in the corners at any aspect, so smoothness 0.5 starts the change halfway from centre
    // to corner, and intensity 0.45 takes the corner 45% of the way to the vignette's colour.
    if (effects & kPostVignette) defines += "#define VIGNETTE 1\n";
    // Without the wide bit, a pixel is blended only where the brightness range reaches 0.03 or a
    // tenth of the brightest sample, whichever is larger: 0.08 where that is 0.8. Below that the
    // pixel passes unchanged.
    if (effects & kPostAntialias) defines += "#define ANTIALIAS 1\n";
    // Has no effect without kPostAntialias, since it only changes the end of antialiased(). The
    // direction is capped at 8 pixels, so the extra lookups reach up to 4 pixels along each axis,
    // against about 1.3 for the near ones.
    if (effects & kPostAntialiasWide) defines += "#define ANTIALIAS_WIDE 1\n";
    // gl_FragCoord counts the target's pixels, which are the scene's own only when both have the
    // same size. For a smaller scene this bit switches the lookups to v_uv; without it they would
    // miss their texels.
    if (effects & kPostScaled) defines += "#define SCALED 1\n";
    s.fragment = defines + R"(
precision highp float;
uniform sampler2D u_scene;
uniform sampler2D u_frostOverlay;
uniform float u_aspect;
uniform vec4 u_vignette;      // intensity, smoothness, on, -
uniform vec3 u_vignetteColor;
uniform vec4 u_photoFilter;   // rgb colour, density (0 when off)
uniform vec2 u_lens;          // distortion, blur (both 0 when off)
uniform vec2 u_sceneTexel;    // one pixel of the scene's picture, in texture space
in vec2 v_uv;
out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

#ifdef ANTIALIAS
// Where the brightness changes sharply round a pixel, the pixel is blended along the edge's
// direction (found from its four diagonal neighbours); flat areas keep their pixels.
vec3 antialiased(vec2 uv) {
    vec2 t = u_sceneTexel;
#ifdef SCALED
    vec3 centre = texture(u_scene, uv).rgb;
    float lNW = luma(texture(u_scene, uv + vec2(-1.0, 1.0) * t).rgb);
    float lNE = luma(texture(u_scene, uv + vec2(1.0, 1.0) * t).rgb);
    float lSW = luma(texture(u_scene, uv + vec2(-1.0, -1.0) * t).rgb);
    float lSE = luma(texture(u_scene, uv + vec2(1.0, -1.0) * t).rgb);
#else
    // On the scene's own pixels the neighbours are read unfiltered, which costs less.
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(u_scene, 0) - 1;
    vec3 centre = texelFetch(u_scene, p, 0).rgb;
    float lNW = luma(texelFetch(u_scene, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float lNE = luma(texelFetch(u_scene, clamp(p + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float lSW = luma(texelFetch(u_scene, clamp(p + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float lSE = luma(texelFetch(u_scene, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb);
#endif
    float lM = luma(centre);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * t;
    vec3 near = 0.5 * (texture(u_scene, uv - dir * (1.0 / 6.0)).rgb + texture(u_scene, uv + dir * (1.0 / 6.0)).rgb);
#ifdef ANTIALIAS_WIDE
    vec3 far = near * 0.5 + 0.25 * (texture(u_scene, uv - dir * 0.5).rgb + texture(u_scene, uv + dir * 0.5).rgb);
    // The wider blend is kept unless it reaches past the neighbours' range (it crossed an edge).
    float lFar = luma(far);
    float crossed = max(step(lFar, lMin - 1e-5), step(lMax + 1e-5, lFar));
    return mix(far, near, crossed);
#else
    // The near blend alone, where there is an edge at all: two lookups fewer.
    return mix(centre, near, step(max(0.03, lMax * 0.1), lMax - lMin));
#endif
}
#endif

void main() {
    vec2 uv = v_uv;
    vec2 centred = uv - 0.5;
    float r2 = dot(centred * vec2(u_aspect, 1.0), centred * vec2(u_aspect, 1.0));
    vec3 color;
#ifdef LENS
    {
        // Barrel distortion, scaled so the corners stay on screen, then a radial blur.
        float k = u_lens.x;
        vec2 d = centred * (1.0 + k * r2) / (1.0 + k * 0.5);
        vec2 step = d * u_lens.y * 0.035 * r2;
        color = vec3(0.0);
        for (int i = 0; i < 6; ++i) color += texture(u_scene, 0.5 + d - step * float(i)).rgb;
        color /= 6.0;
    }
#elif defined(ANTIALIAS)
    color = antialiased(uv);
#elif defined(SCALED)
    // The scene was drawn smaller than the screen: stretched with filtering.
    color = texture(u_scene, uv).rgb;
#else
    // Pixel for pixel: no filtering to pay for.
    color = texelFetch(u_scene, ivec2(gl_FragCoord.xy), 0).rgb;
#endif
#ifdef FROST
    // The frost is the same every frame while its settings stay: its colour * a + rgb was
    // worked out once into a picture of the screen's size.
    vec4 frost = texelFetch(u_frostOverlay, ivec2(gl_FragCoord.xy), 0);
    color = color * frost.a + frost.rgb;
#endif
#ifdef PHOTO
    {
        vec3 filtered = color * u_photoFilter.rgb;
        filtered *= luma(color) / max(luma(filtered), 1e-4);
        color = mix(color, filtered, u_photoFilter.a);
    }
#endif
#ifdef VIGNETTE
    {
        float d = sqrt(r2) / (0.5 * length(vec2(u_aspect, 1.0)));
        float v = smoothstep(1.0 - u_vignette.y, 1.0, d);
        color = mix(color, u_vignetteColor, v * u_vignette.x);
    }
#endif
    fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";
    return s;
}

}  // namespace platform
