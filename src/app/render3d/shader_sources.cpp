/*
 * Holds the GLSL text of the renderer's programs as constants and puts the lit ones together on
 * request; nothing is compiled here. The two lit bodies are shared by four kinds and lack a
 * version line, which is added along with the kind's switches, while the depth, sign, overlay and
 * backdrop sources are complete as they stand. In a lit program the vertex stage works out light,
 * glow and fog, and the fragment stage adds the shadowed sun, the windows or the ground's grain.
 * The depth program fills the map those fragments compare against, so both need the same light
 * matrix.
 */
#include "app/render3d/shader_sources.h"

namespace citydrive::shader_sources {

namespace {

// The lit programs share one source; each kind of mesh compiles only the part it needs (the software
// rasteriser runs every branch of a shader for every vertex and pixel, taken or not).
const char* const kLitVertexBody = R"(
precision highp float;
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in float aSurface;
#if THINGS
in vec4 aRow0;
in vec4 aRow1;
in vec4 aRow2;
in vec4 aTint;
in vec4 aParams;
#endif
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uTime;
uniform vec3 uEye;
uniform vec2 uFog;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform float uNight;
// Faces are flat, so the light is worked out per vertex; only the shadow is looked up per pixel:
// colour = vLit + vSun * shadow, then fog.
out vec3 vLit;
out vec3 vSun;
out vec3 vShadow;
#if THINGS
out float vAlpha;
#endif
#if GROUND
out vec3 vGround;  // world x and z, and the kind of ground (its surface)
#endif
#if FACADES
// Where the pixel is on the wall (metres from its left edge, right edge, foot, top) and the light its window
// glass would get, split as colour * (vPaneLight + vPaneSun * shadow) + vPaneAdd + vPaneGlint * shadow, so
// the fragment shader can pick the glass's colour.
in vec4 aFacade;
out vec4 vFacade;
out vec3 vPaneLight;
out vec3 vPaneSun;
out vec3 vPaneAdd;
out float vPaneGlint;
// Facade coordinates come in 1/32 m (kFacadeUnit).
const float kFacadeUnit = 32.0;
#endif
void main() {
#if THINGS
    mat4 model = transpose(mat4(aRow0, aRow1, aRow2, vec4(0.0, 0.0, 0.0, 1.0)));
    vec3 local = aPosition;
    float scuff = 0.0;
    if (aParams.w > 0.0) {
        // Dents: each corner pushed in by its own amount (from where it is, so faces meeting there stay
        // joined), most at the front, and the paint scuffed.
        scuff = fract(sin(dot(aPosition, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        float front = 0.45 + 0.55 * clamp(aPosition.z * 0.5, 0.0, 1.0);
        vec2 across = aPosition.xz;
        float reach = length(across);
        if (reach > 0.01) local.xz -= across / reach * (aParams.w * front * (0.08 + 0.26 * scuff));
        local.y -= aParams.w * front * 0.08 * scuff * step(0.6, aPosition.y);
        scuff *= aParams.w * front;
    }
    vec4 world = model * vec4(local, 1.0);
    vec3 n = normalize(mat3(model) * aNormal);
#else
    // The still city lies in world coordinates already.
    vec4 world = vec4(aPosition, 1.0);
    vec3 n = normalize(aNormal);
#endif
    int surface = int(aSurface + 0.5);
    vec4 color = aColor;
    vec3 emit = vec3(0.0);
    float lit = 1.0;
#if THINGS
    if (surface == 1 || surface == 6) color *= aTint;
    if (surface == 1) color.rgb *= 1.0 - 0.5 * scuff;
    if (surface == 6) { emit = color.rgb * 0.85; lit = 0.25; }
    if (surface == 2 && aParams.x > 0.5) { color.rgb = vec3(1.0, 0.12, 0.08); emit = vec3(1.0, 0.1, 0.05); lit = 0.2; }
    // After dark the tail lamps glow even off the brake, and the head lamps are full on.
    else if (surface == 2) { emit = vec3(0.75, 0.06, 0.03) * uNight; }
    if (surface == 3) { emit = color.rgb * (0.25 + 0.6 * aParams.y) * (1.0 + 1.2 * uNight); }
    // Markers and signs glow the brighter the darker it is around them.
    if (surface == 6) { emit *= 1.0 + 0.5 * uNight; }
    if (surface == 4 || surface == 5) {
        float on = 0.0;
        if (aParams.z > 0.5) {
            float phase = fract(uTime * 2.2);
            float strobe = step(0.12, fract(phase * 4.0));
            on = (surface == 4 ? step(phase, 0.5) : step(0.5, phase)) * strobe;
        }
        emit = color.rgb * (0.15 + 1.4 * on);
        color.rgb *= 0.4 + 0.6 * on;
        lit = 1.0 - 0.8 * on;
    }
#endif
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float sun = max(dot(n, uSunDirection), 0.0);
    vec3 base = color.rgb * mix(vec3(1.0), ambient, lit) + emit;
    vec3 sunPart = color.rgb * uSunColor * sun * lit;
#if THINGS || FACADES
    // Glass: the sky mirrored, more at grazing angles, and a glint of the sun.
    vec3 toEye = normalize(uEye - world.xyz);
    float facing = 1.0 - max(dot(n, toEye), 0.0);
    vec3 reflected = uSkyAmbient * (0.18 + 0.45 * facing * facing);
    float h = max(dot(n, normalize(toEye + uSunDirection)), 0.0);
    h *= h; h *= h; h *= h; h *= h;
    float glint = h * h;
#endif
#if THINGS
    if (surface == 7) {
        base += reflected;
        sunPart += vec3(glint);
    }
#endif
    float fog = smoothstep(uFog.x, uFog.y, length(world.xyz - uEye));
    vLit = mix(base, uFogColor, fog);
    vSun = sunPart * (1.0 - fog);
#if FACADES
    vFacade = aFacade / kFacadeUnit;
    vPaneLight = ambient * (1.0 - fog);
    vPaneSun = uSunColor * sun * (1.0 - fog);
    vPaneAdd = reflected * (1.0 - fog) + uFogColor * fog;
    vPaneGlint = glint * (1.0 - fog);
#endif
#if THINGS
    vAlpha = color.a;
#endif
#if GROUND
    vGround = vec3(world.xz, aSurface);
#endif
    vShadow = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

// Each wall pixel carries its distance to all four edges, so left plus right gives the width and
// foot plus top the height, with no uniform per building. On a wall 12 m wide and 10 m high, Glass
// makes floor(11 / 2.6) = 4 columns at a pitch of 2.75 m, with panes 1.5 m wide. Rows centre on
// 4.4 m and 7.4 m; the next, at 10.4 m, is past the limit of 8.7 m and is dropped. shopShare is
// set to 0 where there is no glass, which avoids a division by zero.
const char* const kLitFragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vLit;
in vec3 vSun;
in vec3 vShadow;
#if THINGS
in float vAlpha;
#endif
uniform sampler2DShadow uShadowMap;
uniform float uNight;
out vec4 fragColor;
#if GROUND
in vec3 vGround;

// A number in 0..1 for a cell, from products and fractions alone (a software rasteriser's sine is dear).
float Hash(vec2 cell) {
    vec3 p = fract(vec3(cell.xyx) * 0.1031);
    p += dot(p, p.yzx + 33.33);
    return fract((p.x + p.y) * p.z);
}
// Smooth value noise, one unit a cell.
float Noise(vec2 p) {
    vec2 cell = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(cell), Hash(cell + vec2(1.0, 0.0)), f.x),
               mix(Hash(cell + vec2(0.0, 1.0)), Hash(cell + vec2(1.0, 1.0)), f.x), f.y);
}
// How much lighter (above 0) or darker the ground of kind `kind` is at `p`: subtle, so colours stay.
float Grain(vec2 p, float kind) {
    float fine = Hash(floor(p * 4.0)) - 0.5;  // a speckle of 25 cm
    float broad = Noise(p * 0.11) - 0.5;      // patches of about 9 m
    if (kind < 10.5) return fine * 0.07 + broad * 0.08;  // asphalt: grit and worn patches
    if (kind < 11.5) {  // paving: slabs of 1.5 m with a dark joint, faded out where a joint is under a pixel
        vec2 slab = abs(fract(p / 1.5) - 0.5);
        float joint = smoothstep(0.44, 0.49, max(slab.x, slab.y)) * (1.0 - clamp(fwidth(p.x) * 1.2, 0.0, 1.0));
        return fine * 0.035 - joint * 0.1 + (Hash(floor(p / 1.5)) - 0.5) * 0.05;
    }
    if (kind < 12.5) return broad * 0.2 + fine * 0.06;  // grass: light and dark patches
    return fine * 0.07 + broad * 0.05;                  // gravel: coarse speckle
}
#endif
#if FACADES
in vec4 vFacade;
in vec3 vPaneLight;
in vec3 vPaneSun;
in vec3 vPaneAdd;
in float vPaneGlint;

// Glass panes, and the shop fronts' lighter glass.
const vec3 kPane = vec3(0.2, 0.3, 0.42);
const vec3 kShopFront = vec3(0.2875, 0.375, 0.4525);
const float kFloorHeight = 3.0;
// A lit room seen through its window at night.
const vec3 kRoomLight = vec3(1.0, 0.86, 0.55);

// How much of a rectangle (centre offset d, half size halfSize) covers the pixel, edges softened over `blur`.
float Cover(vec2 d, vec2 halfSize, vec2 blur) {
    vec2 inside = clamp((halfSize - abs(d)) / blur + 0.5, 0.0, 1.0);
    return inside.x * inside.y;
}

// The glass on a wall at facade coordinates f: a shop-front band on the ground floor of buildings of four
// metres and more, then a row per floor of three metres, in columns of about 2.6 m with half a metre at
// each end; no row within 1.3 m of the top. Returns the glass's cover (x), how much of it is shop (y) and
// whether the room behind is lit after dark (z: shops always, about half the flats, the same every night).
vec3 Glass(vec4 f, vec2 blur) {
    float span = f.x + f.y, height = f.z + f.w;
    float shop = 0.0;
    if (height >= 4.0) shop = Cover(vec2(f.x - span * 0.5, f.z - 1.5), vec2(span * 0.5 - 0.8, 0.8), blur);
    float pane = 0.0;
    float lit = 0.0;
    float row = floor((f.z - 2.9) / kFloorHeight);
    float rowMiddle = 4.4 + kFloorHeight * row;
    if (row >= 0.0 && rowMiddle < height - 1.3 && span > 1.6) {
        float columns = max(1.0, floor((span - 1.0) / 2.6));
        float pitch = (span - 1.0) / columns;
        float column = clamp(floor((f.x - 0.5) / pitch), 0.0, columns - 1.0);
        float columnMiddle = 0.5 + pitch * (column + 0.5);
        pane = Cover(vec2(f.x - columnMiddle, f.z - rowMiddle), vec2(min(1.5, pitch * 0.6) * 0.5, 0.75), blur);
        // The wall's size tells one building from the next, the row and column one window from another.
        lit = step(0.55, fract(sin(dot(vec3(row, column, span * 3.7 + height * 1.3),
                                       vec3(12.9898, 78.233, 37.719))) * 43758.5453));
    }
    float glass = max(shop, pane);
    float shopShare = glass > 0.0 ? shop / glass : 0.0;
    return vec3(glass, shopShare, max(lit, shopShare));
}
#endif

void main() {
    // One filtered lookup: the comparison blended over the four nearest texels softens the edges. Outside
    // the map (and where no sun falls) it counts as lit.
    float shadow = 1.0;
    if (all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0)))) shadow = texture(uShadowMap, vShadow);
    vec3 color = vLit + vSun * shadow;
#if FACADES
    // How far a pixel reaches across the wall, to soften the panes' edges.
    vec2 blur = max(fwidth(vFacade.xz), vec2(1e-3));
    vec3 glass = Glass(vFacade, blur);
    vec3 tint = mix(kPane, kShopFront, glass.y);
    vec3 pane = tint * (vPaneLight + vPaneSun * shadow) + vPaneAdd + vPaneGlint * shadow;
    // Shop fronts a little dimmer than rooms: they are wide, and would outshine the street.
    pane = mix(pane, kRoomLight * (1.0 - 0.25 * glass.y), glass.z * uNight);
    color = mix(color, pane, glass.x);
#endif
#if GROUND
    if (vGround.z > 9.5) color *= 1.0 + Grain(vGround.xy, vGround.z);
#endif
#if THINGS
    fragColor = vec4(color, vAlpha);
#else
    fragColor = vec4(color, 1.0);
#endif
}
)";

// All three switches are written for every kind, as 0 or 1, because GLSL ES treats an undefined
// name in #if as an error and not as 0. Facades gives THINGS 0, FACADES 1 and GROUND 0, while
// Still matches none of the tests and gets three zeros. A new switch used in a body needs its own
// line here.
std::string LitSource(LitKind kind, const char* body) {
    // GLSL ES 3.00 accepts the version directive only on the very first line. The bodies begin
    // with a line break, so they cannot carry it themselves, and it has to go in ahead of the
    // switches.
    std::string source = "#version 300 es\n";
    source += kind == LitKind::Things ? "#define THINGS 1\n" : "#define THINGS 0\n";
    source += kind == LitKind::Facades ? "#define FACADES 1\n" : "#define FACADES 0\n";
    source += kind == LitKind::Ground ? "#define GROUND 1\n" : "#define GROUND 0\n";
    return source + body;
}

}  // namespace

// The light goes on in two parts, vLit, which shadow cannot dim, and vSun, which it can. Both are
// fogged here: vLit is blended towards the fog colour and vSun only faded, so full fog gives the
// same colour in sun and shade. The glint squares its cosine five times, making the 32nd power:
// 0.95 drops to about 0.19, which keeps the highlight small. vShadow is scaled to 0..1 without a
// division by w, so the light matrix must leave w at 1, as an orthographic projection does.
std::string LitVertex(LitKind kind) {
    // For Things, aParams holds the state of each instance: x above 0.5 is braking, y brightens
    // surface 3, z above 0.5 runs the sirens and w is the damage. At w = 1 a corner at z = 2 has
    // front = 1 and moves inward by 0.08 to 0.34, while at z = 0 front is 0.45. Surfaces 4 and 5
    // flash in opposite halves of the phase, going dark for the first 12% of each quarter.
    return LitSource(kind, kLitVertexBody);
}

// Pair this with LitVertex of the same kind: inputs behind a switch, such as vFacade or vGround,
// need the matching output or the program does not link. Ground kinds are compared at half steps
// (9.5, 10.5 and so on), so small interpolation errors do not change the kind, and surfaces below
// 9.5 get no grain. Asphalt varies by at most 0.035 for speckle plus 0.04 for patches, so it stays
// within 0.925 to 1.075 of its colour.
std::string LitFragment(LitKind kind) {
    // The shadow lookup uses a sampler2DShadow, so the bound depth texture must have its
    // comparison mode on; vShadow.z is the depth compared.
    return LitSource(kind, kLitFragmentBody);
}

// The instance rows are the top three rows of an affine matrix. GLSL builds matrices from columns,
// hence the transpose. There is no switch for the still city here, so meshes already in world
// coordinates need identity rows.
const char* const kDepthVertex = R"(#version 300 es
precision highp float;
in vec3 aPosition;
in vec4 aRow0;
in vec4 aRow1;
in vec4 aRow2;
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = transpose(mat4(aRow0, aRow1, aRow2, vec4(0.0, 0.0, 0.0, 1.0)));
    gl_Position = uLightViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// The pipeline writes the depth from gl_Position; the constant colour plays no part in the shadow
// map.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Corners arrive in world coordinates, and both colours come per vertex, so boards of different
// colours can share one draw. vWorld is passed on so that fog can be measured per pixel.
const char* const kSignVertex = R"(#version 300 es
precision highp float;
in vec3 aPosition;
in vec2 aUv;
in vec4 aBackground;
in vec4 aInk;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vBackground;
out vec4 vInk;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vBackground = aBackground;
    vInk = aInk;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The atlas alpha is the letters' coverage, scaled by the ink's own alpha. Over a background of
// alpha 0.6, full coverage with opaque ink gives alpha 1, so letters stay solid on a translucent
// board. Nearly clear pixels are discarded so they write no depth. The colour is not multiplied by
// alpha, unlike the overlay's, so the two need different blending.
const char* const kSignFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vBackground;
in vec4 vInk;
in vec3 vWorld;
uniform sampler2D uAtlas;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    float ink = texture(uAtlas, vUv).a;
    vec4 c = mix(vBackground, vec4(vInk.rgb, 1.0), ink * vInk.a);
    if (c.a < 0.02) discard;
    float distance = length(vWorld - uEye);
    c.rgb = mix(c.rgb, uFogColor, smoothstep(uFog.x, uFog.y, distance));
    fragColor = c;
}
)";

// Position and texture coordinate come from the same corner, so a part drawn alone still lands in
// its place. The corner (0, 1) goes to clip (-1, 1) and samples (0, 0), the picture's first row.
const char* const kOverlayVertex = R"(#version 300 es
precision highp float;
// A corner of a painted part of the picture: 0..1 across the picture, 1 at its top.
in vec2 aPosition;
out vec2 vUv;
void main() {
    vUv = vec2(aPosition.x, 1.0 - aPosition.y);
    gl_Position = vec4(aPosition * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The premultiplied colour passes through unchanged, so blending must take the source at factor
// one; multiplying by alpha again would darken soft edges.
const char* const kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
// The picture's bytes are in SDL's ARGB8888 order (blue first); the swap is done here rather than by a
// texture swizzle, which WebGL 2 lacks.
void main() { fragColor = texture(uPicture, vUv).bgra; }
)";

// Half-transparent white must be given as (0.5, 0.5, 0.5, 0.5), to suit the same blending as the
// overlay.
const char* const kBackdropFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
// One colour, its red, green and blue already multiplied by its alpha, as the picture's are.
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

}  // namespace citydrive::shader_sources
