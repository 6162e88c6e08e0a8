/*
 * GLSL 3.30 sources kept as string constants, to be compiled and linked in pairs by the renderer.
 * The lit and the depth program both start from surfaceVertex, so a change to its inputs or
 * transform moves objects and their shadows together. skyVertex produces the vNdc that both
 * skyFragment and finalFragment read, which lets one buffer-free triangle serve the sky and the
 * final pass. Stage variables are matched by name and type, so an output renamed in a vertex
 * shader must be renamed in each fragment shader that reads it. Only finalFragment clamps its
 * colour to 0..1.
 */
#pragma once
// The renderer's GLSL 3.30 programs: lit surfaces, shadow depth, sky, sprites, final pass.
namespace engine::shaders {

// Vertex layout shared by the lit and the depth programs: a mesh vertex (position, normal,
// uv) and an instance (model matrix in locations 3..6, tint in 7).
inline constexpr const char* surfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocalNormal;
out vec2 vUv;
out vec4 vTint;
out vec4 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    mat3 m = mat3(aModel);
    vec3 scale = vec3(length(m[0]), length(m[1]), length(m[2]));
    vNormal = normalize(m * (aNormal / max(scale * scale, vec3(1e-8))));
    vLocalNormal = aNormal;
    // Texture coordinates in metres: the face's own plane, stretched with the object.
    vec3 an = abs(aNormal);
    vec2 s = (an.y >= an.x && an.y >= an.z) ? scale.xz : (an.x >= an.z ? scale.zy : scale.xy);
    vUv = aUv * s;
    vTint = aTint;
    vShadow = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* surfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocalNormal;
in vec2 vUv;
in vec4 vTint;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowTexel;
uniform vec4 uColor;
uniform vec2 uTexScale;
uniform vec2 uTexOffset;
uniform float uEmission;
uniform float uGloss;
uniform int uRoofs;
uniform vec3 uSunDirection;   // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

float shadowAt(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.002 * (1.0 - max(dot(n, uSunDirection), 0.0));
    float sum = 0.0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            sum += texture(uShadowMap, vec3(p.xy + vec2(i, j) * uShadowTexel, p.z - bias));
    return sum / 9.0;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 tex = texture(uTexture, vUv * uTexScale + uTexOffset);
    vec3 tint = uColor.rgb * vTint.rgb;
    vec3 albedo = mix(vec3(1.0), tint, tex.a) * tex.rgb * 2.0;
    // Facade patterns stop at the roof line: roofs are plain tar and gravel.
    if (uRoofs == 1 && vLocalNormal.y > 0.5) albedo = vec3(0.32, 0.31, 0.3) * (0.9 + 0.2 * tex.g);
    float lit = max(dot(n, uSunDirection), 0.0) * shadowAt(n);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 view = normalize(uCameraPosition - vWorld);
    vec3 halfway = normalize(view + uSunDirection);
    float specular = uGloss * pow(max(dot(n, halfway), 0.0), 8.0 + 120.0 * uGloss) * lit;
    vec3 color = albedo * (ambient + uSunColor * lit) + uSunColor * specular + albedo * uEmission;
    float d = distance(uCameraPosition, vWorld);
    float fog = smoothstep(uFogRange.x, uFogRange.y, d);
    fragColor = vec4(mix(color, uFogColor, fog), uColor.a * vTint.a);
}
)";

// The empty body is enough, because the depth value comes from gl_Position without any colour
// output. surfaceVertex computes that position from uViewProj, so the shadow pass has to put the
// light's matrix there; uLightViewProj feeds only vShadow, which this stage does not read.
inline constexpr const char* depthFragment = R"(#version 330 core
void main() {}
)";

// A triangle covering the screen; the direction of each pixel's view ray gives the sky.
inline constexpr const char* skyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The pixel's near and far points are taken back to the world and subtracted, so the camera's
// position cancels and only the direction counts. Upwards the blend rises fast from the horizon: a
// dir.y of 0.25 is already about 47% zenith colour. Downwards it darkens to 80% of the horizon
// colour, reached at -0.25. Both formulas give uHorizon at 0, so no seam shows. The power of 900
// draws the small sun disc, the power of 12 its wide glow.
inline constexpr const char* skyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uSunDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 a = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = dir.y;
    vec3 sky = mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.55));
    if (up < 0.0) sky = mix(uHorizon, uHorizon * 0.8, clamp(-up * 4.0, 0.0, 1.0));
    float sun = max(dot(dir, uSunDirection), 0.0);
    sky += uSunColor * (pow(sun, 900.0) * 4.0 + pow(sun, 12.0) * 0.18);
    fragColor = vec4(sky, 1.0);
}
)";

// Camera-facing sprites: a quad per instance (centre and size, colour), soft round edges.
inline constexpr const char* spriteVertex = R"(#version 330 core
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vCorner = corner;
    vColor = aColor;
    vec3 p = aCentreSize.xyz + (uRight * corner.x + uUp * corner.y) * aCentreSize.w * 0.5;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// r is the squared distance from the centre, so the quad's corners (r = 2) are discarded and the
// sprite becomes a disc. It keeps full alpha up to r = 0.2, about 45% of the radius, has half at r
// = 0.6 and none at the rim. Only alpha is faded and the colour is not premultiplied, so blending
// has to weight the colour by source alpha.
inline constexpr const char* spriteFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    float r = dot(vCorner, vCorner);
    if (r > 1.0) discard;
    float soft = 1.0 - smoothstep(0.2, 1.0, r);
    fragColor = vec4(vColor.rgb, vColor.a * soft);
}
)";

// The finished 3D image to the screen: optional colour correction, then the screen flash.
inline constexpr const char* finalFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uScene;
uniform int uColorCorrection;
uniform float uSaturation;
uniform vec4 uFlash;
out vec4 fragColor;
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec3 c = texture(uScene, uv).rgb;
    if (uColorCorrection == 1) {
        float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = mix(vec3(grey), c, uSaturation * 1.12);
        c = c * c * (3.0 - 2.0 * c) * 0.35 + c * 0.65;   // a gentle S-curve: richer contrast
        c *= vec3(1.03, 1.0, 0.96);                        // a warm grade
        float vignette = 1.0 - 0.25 * dot(vNdc * 0.7, vNdc * 0.7);
        c *= vignette;
    }
    c = mix(c, uFlash.rgb, uFlash.a);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace engine::shaders
