#pragma once

#include <string>

namespace engine::shaders {

// Written once for desktop GL 3.3 and OpenGL ES 3.0 / WebGL2: MakeProgram puts
// the version line of the target in front, so nothing here may lean on what
// only one of them allows (integer literals where a float goes, for one).

// Lit and unlit meshes, one instance per object. Lighting is worked out per
// vertex, which keeps the pixel stage cheap on software GL and looks right on
// the game's flat-sided primitives. Built in four variants (MeshVariant): with
// or without a picture and with or without fog, because on software GL every
// value handed from the vertex to the pixel stage and every texture lookup is
// paid for at each pixel, even when it ends at the colour it started with.
inline const char* MeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iST;
uniform mat4 uViewProj;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec2 uFog;  // start, end
uniform float uLit;
#ifdef TEXTURED
out vec2 vUV;
#endif
out vec4 vColor;
#ifdef FOG
out float vFog;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Cofactor matrix: the normal transform that survives uneven scale.
    mat3 m = mat3(model);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = normalize(cof * aNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 light = uAmbient * (0.75 + 0.35 * sky) + uLightColor * diffuse;
    vColor = vec4(iColor.rgb * mix(vec3(1.0), light, uLit), iColor.a);
#ifdef TEXTURED
    vUV = aUV * iST.xy + iST.zw;
#endif
#ifdef FOG
    float d = distance(world.xyz, uEye);
    vFog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
#endif
    gl_Position = uViewProj * world;
}
)";

inline const char* MeshFragment = R"(in vec4 vColor;
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTexture;
#endif
#ifdef FOG
in float vFog;
uniform vec3 uFogColor;
#endif
out vec4 outColor;
void main() {
#ifdef TEXTURED
    vec4 c = texture(uTexture, vUV) * vColor;
#else
    vec4 c = vColor;
#endif
#ifdef FOG
    c.rgb = mix(c.rgb, uFogColor, vFog);
#endif
    outColor = c;
}
)";

// The mesh shaders' source with the defines of one variant in front.
inline std::string MeshVariant(const char* source, bool textured, bool fog) {
    std::string s;
    if (textured) s += "#define TEXTURED\n";
    if (fog) s += "#define FOG\n";
    return s + source;
}

inline const char* ParticleVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
    vCorner = aCorner * 2.0;
    vColor = iColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline const char* ParticleFragment = R"(in vec2 vCorner;
in vec4 vColor;
out vec4 outColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.004) discard;
    outColor = vec4(vColor.rgb, a);
}
)";

// UI elements and 3D labels: a picture (or the font atlas) times a colour, with
// optional rounded corners and an outline. Built in four variants (SpriteVariant):
// with or without a picture and with or without the corner and outline test, for
// the same reason as the meshes' variants; each ends at the colour the full
// shader gives (a plain white picture multiplies by one, and without a corner
// radius or an outline the test leaves the colour as it was).
inline const char* SpriteVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aOutline;
uniform mat4 uMVP;
#ifdef TEXTURED
out vec2 vUV;
#endif
out vec4 vColor;
#ifdef SHAPED
out vec2 vLocal;
out vec4 vShape;
out vec4 vOutline;
#endif
void main() {
#ifdef TEXTURED
    vUV = aUV;
#endif
    vColor = aColor;
#ifdef SHAPED
    vLocal = aLocal;
    vShape = aShape;
    vOutline = aOutline;
#endif
    gl_Position = uMVP * vec4(aPosition, 1.0);
}
)";

inline const char* SpriteFragment = R"(in vec4 vColor;
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTexture;
#endif
#ifdef SHAPED
in vec2 vLocal;
in vec4 vShape;
in vec4 vOutline;
#endif
out vec4 outColor;
void main() {
#ifdef TEXTURED
    vec4 c = texture(uTexture, vUV) * vColor;
#else
    vec4 c = vColor;
#endif
#ifdef SHAPED
    if (vShape.x > 0.0 && (vShape.z > 0.0 || vShape.w > 0.0)) {
        vec2 q = abs(vLocal) - vShape.xy + vec2(vShape.z);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        float aa = max(fwidth(d), 0.0001);
        if (vShape.w > 0.0) {
            float band = clamp((d + vShape.w) / aa + 0.5, 0.0, 1.0);
            c = mix(c, vOutline, band);
        }
        c.a *= clamp(0.5 - d / aa, 0.0, 1.0);
    }
#endif
    if (c.a <= 0.002) discard;
    outColor = c;
}
)";

// The sprite shaders' source with the defines of one variant in front.
inline std::string SpriteVariant(const char* source, bool textured, bool shaped) {
    std::string s;
    if (textured) s += "#define TEXTURED\n";
    if (shaped) s += "#define SHAPED\n";
    return s + source;
}

}  // namespace engine::shaders
