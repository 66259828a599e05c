#include "platform/render/shaders.h"

namespace platform {
namespace {

const char* kInstanceInputs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
)";

}  // namespace

ShaderSource meshShader(bool lit, bool textured) {
    ShaderSource s;
    s.name = std::string(lit ? "mesh" : "mesh_unlit") + (textured ? "_textured" : "");
    s.vertex = std::string("#version 300 es\n") + kInstanceInputs + R"(
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform vec4 u_uvTransform;
uniform float u_depthPull;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadowPos;
out float v_fog;
uniform vec3 u_cameraPos;
uniform float u_fogDensity;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Fog changes slowly with distance: per vertex is enough and saves the per-pixel exp.
    v_fog = clamp(1.0 - exp(-u_fogDensity * distance(world.xyz, u_cameraPos)), 0.0, 1.0);
    mat3 m = mat3(model);
    // Inverse-transpose of rotation times scale, without an inverse.
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_normal = m * (a_normal / max(s2, vec3(1e-8)));
    v_worldPos = world.xyz;
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    v_color = a_color;
    v_shadowPos = u_lightViewProj * world;
    gl_Position = u_viewProj * world;
    gl_Position.z -= u_depthPull * gl_Position.w;
}
)";
    s.fragment = std::string("#version 300 es\n") + (lit ? "#define LIT 1\n" : "") + (textured ? "#define TEXTURED 1\n" : "") + R"(
precision highp float;
precision highp sampler2DShadow;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform float u_emission;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform float u_sunShadow;
uniform vec2 u_shadowTexel;
uniform vec3 u_fillDirection;
uniform vec3 u_fillColor;
uniform int u_pointCount;
uniform vec4 u_pointPosRange[8];
uniform vec3 u_pointColor[8];
uniform vec3 u_fogColor;
in float v_fog;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadowPos;
out vec4 fragColor;

#ifdef LIT
float sunVisibility(vec3 n) {
    if (u_sunShadow <= 0.0) return 1.0;
    vec3 p = v_shadowPos.xyz / v_shadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, u_sunDirection), 0.0));
    p.z -= bias;
    // One filtered lookup: the hardware compares and blends the four nearest texels.
    return mix(1.0, texture(u_shadowMap, p), u_sunShadow);
}
#endif

void main() {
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
        float facing = dot(n, u_sunDirection);
        if (facing > 0.0) light += u_sunColor * facing * sunVisibility(n);
        light += u_fillColor * max(dot(n, u_fillDirection), 0.0);
        for (int i = 0; i < 8; ++i) {
            if (i >= u_pointCount) break;
            vec3 toLight = u_pointPosRange[i].xyz - v_worldPos;
            float d2 = dot(toLight, toLight);
            float range = u_pointPosRange[i].w;
            if (d2 < range * range) {
                float d = sqrt(d2);
                float k = 1.0 - d / range;
                // Wrapped diffuse keeps lamp light soft on low-poly facets.
                float wrap = max((dot(n, toLight / max(d, 1e-4)) + 0.35) / 1.35, 0.0);
                light += u_pointColor[i] * (k * k) * wrap;
            }
        }
        color = albedo.rgb * light;
    }
#endif
    color += albedo.rgb * u_emission;
    color = mix(color, u_fogColor, v_fog);
    fragColor = vec4(color, albedo.a);
}
)";
    return s;
}

ShaderSource shadowShader() {
    ShaderSource s;
    s.name = "shadow";
    s.vertex = std::string("#version 300 es\n") + kInstanceInputs + R"(
uniform mat4 u_viewProj;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    gl_Position = u_viewProj * model * vec4(a_position, 1.0);
}
)";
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
    if (effects & kPostLens) defines += "#define LENS 1\n";
    if (effects & kPostFrost) defines += "#define FROST 1\n";
    if (effects & kPostPhotoFilter) defines += "#define PHOTO 1\n";
    if (effects & kPostVignette) defines += "#define VIGNETTE 1\n";
    s.fragment = defines + R"(
precision highp float;
uniform sampler2D u_scene;
uniform sampler2D u_noise;
uniform float u_aspect;
uniform vec4 u_vignette;      // intensity, smoothness, on, -
uniform vec3 u_vignetteColor;
uniform vec4 u_photoFilter;   // rgb colour, density (0 when off)
uniform vec4 u_frost;         // rgb colour, amount (0 when off)
uniform vec2 u_lens;          // distortion, blur (both 0 when off)
in vec2 v_uv;
out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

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
#else
    color = texture(u_scene, uv).rgb;
#endif
#ifdef FROST
    vec2 e = min(uv, 1.0 - uv) * vec2(1.0, 1.0 / u_aspect) * 2.0;
    float edge = min(e.x * u_aspect, e.y * u_aspect) * 0.5;
    float reach = u_frost.a * 0.45;
    // The middle of the screen never frosts: skip the lookups there.
    if (edge < reach * 1.6) {
        float noise = texture(u_noise, uv * vec2(u_aspect, 1.0) * 2.3).r;
        float fine = texture(u_noise, uv * vec2(u_aspect, 1.0) * 9.0).r;
        // Ice grows in from the borders in feathery tongues; crystals glint in the fine noise.
        float ice = smoothstep(reach, reach * 0.2, edge + (noise - 0.5) * reach * 1.1);
        float crystal = smoothstep(0.55, 0.9, fine) * ice;
        vec3 frosted = mix(color, u_frost.rgb, 0.35 + 0.25 * fine) + crystal * 0.25;
        color = mix(color, frosted, ice * 0.85);
    }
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
