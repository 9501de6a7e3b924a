#include "engine/render/shaders.hpp"

namespace tharvos::shaders {

// Everything below is the common subset: explicit attribute locations, `in`/`out`, one
// fragment output, and a float precision that ES needs and desktop GL ignores.

// Light is worked out at the corners: every face is flat, so its corners share the face's
// light, and the pixels only blend it. The sun's share is kept apart, for the shadows to shade.
// With SHADOWS defined (the levels that draw them) the world's points are also placed in the
// sun's shadow texture, a little off their surface so a lit face never shades itself. A glowing
// instance (flashes, tracers) is its own colour, unlit and unfogged. Only with FOG defined (a
// foggy map) is the fog worked out: a software GL pays for its exp at every pixel, though a
// clear map's density of 0 leaves every colour as it is.
// With shadows the faces are shared out between two programs: the shadowed one draws those the
// sun lights, the plain one those turned from it (and the glowing ones), which so skip the
// shadow look-up: a software GL runs a whole shader for every pixel, whatever its branches.
// Every face is flat, so a face's corners all go one way. Both place the corners alike
// (invariant), so no seam opens between a box's faces.
const std::string_view kWorldVertex = R"(
precision highp float;
invariant gl_Position;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
layout(location = 6) in vec4 a_color;
layout(location = 7) in float a_glow;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
out vec3 v_base;
out vec3 v_sun;
out float v_fogged;
out float v_depth;
#ifdef SHADOWS
uniform mat4 u_shadow_matrix;
uniform float u_shadow_offset;
out vec3 v_shadow;
#else
uniform int u_faces;  // 1: only the faces the sun does not light, the shadowed program's others
#endif
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    vec4 eye = u_view * world;
    vec3 n = normalize(mat3(model) * a_normal);
    float diffuse = max(dot(n, u_light_direction), 0.0);
    // Sky light from above, a little bounce from the ground below.
    float sky = 0.8 + 0.2 * n.y;
    v_base = mix(a_color.rgb * u_ambient * sky, a_color.rgb, a_glow);
    v_sun = a_color.rgb * u_light_color * diffuse * (1.0 - a_glow);
    v_fogged = 1.0 - a_glow;
    v_depth = -eye.z;
    gl_Position = u_projection * eye;
    bool sunlit = diffuse > 0.0 && a_glow < 1.0;
    // A face left to the other program: all its corners go to one point outside the screen.
#ifdef SHADOWS
    v_shadow = (u_shadow_matrix * vec4(world.xyz + n * u_shadow_offset, 1.0)).xyz;
    if (!sunlit) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
#else
    if (sunlit && u_faces == 1) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
#endif
}
)";

// The sun's light is shaded by the shadow texture where there is one: one look-up, which the
// texture's linear filter turns into a blend of the four nearest comparisons, fading out
// towards the texture's edges. An explicit level: it sits inside a branch, and needs no slopes.
// (Four look-ups half a texel apart soften the edges further, but cost a software renderer a
// third of its frame.)
const std::string_view kWorldFragment = R"(
precision mediump float;
in vec3 v_base;
in vec3 v_sun;
in float v_fogged;
in float v_depth;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform float u_far;
out vec4 o_color;
#ifdef SHADOWS
uniform highp sampler2DShadow u_shadow_map;
in highp vec3 v_shadow;
float sunlit() {
    highp vec3 p = v_shadow;
    vec2 edge = abs(p.xy * 2.0 - 1.0);
    float outside = smoothstep(0.8, 1.0, max(edge.x, edge.y));
    if (outside >= 1.0 || p.z >= 1.0) return 1.0;
    return mix(textureLod(u_shadow_map, p, 0.0), 1.0, outside);
}
#endif
void main() {
    vec3 color = v_base;
#ifdef SHADOWS
    color += v_sun * sunlit();
#else
    color += v_sun;
#endif
#ifdef FOG
    float fog_depth = u_fog_density * v_depth;
    float fog = (1.0 - exp(-fog_depth * fog_depth)) * v_fogged;
#else
    float fog = 0.0;
#endif
    float haze = smoothstep(u_far * 0.6, u_far, v_depth);
    o_color = vec4(mix(color, u_fog_color, max(fog, haze)), 1.0);
}
)";

// The casters of the sun's shadows: depths only.
const std::string_view kShadowVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
uniform mat4 u_sun_view_projection;
void main() {
    gl_Position = u_sun_view_projection * (mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0));
}
)";

const std::string_view kShadowFragment = R"(
precision mediump float;
void main() {}
)";

// The sky as a grid of cells over the screen, its colours worked out at their corners and
// blended across them: a software renderer shades the whole screen's worth of sky for the cost
// of a few hundred corners. The grid is drawn behind everything (the world, drawn first, hides
// most of it), on the far plane itself: the world's furthest depths come within a hair of it,
// and a sky any nearer covered what stood past 70 m or so. gl_VertexID picks each corner, so
// there is no buffer to fill.
const std::string_view kSkyVertex = R"(
precision highp float;
uniform mat4 u_inverse_view_projection;
uniform int u_columns;
uniform int u_rows;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_fog_color;
uniform float u_fog_amount;
out vec3 v_color;
void main() {
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    // Two triangles a cell: corners (0,0) (1,0) (1,1), (0,0) (1,1) (0,1).
    int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    int column = cell - (cell / u_columns) * u_columns + dx;
    int row = cell / u_columns + dy;
    vec2 at = vec2(float(column) / float(u_columns), float(row) / float(u_rows)) * 2.0 - 1.0;
    vec4 near_point = u_inverse_view_projection * vec4(at, -1.0, 1.0);
    vec4 far_point = u_inverse_view_projection * vec4(at, 1.0, 1.0);
    float up = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w).y;
    vec3 sky = mix(u_horizon, u_zenith, smoothstep(0.0, 0.6, up));
    sky = mix(sky, u_horizon * 0.8, smoothstep(0.0, -0.3, up));
    v_color = mix(sky, u_fog_color, u_fog_amount * (1.0 - smoothstep(0.0, 0.5, up)));
    gl_Position = vec4(at, 1.0, 1.0);
}
)";

const std::string_view kSkyFragment = R"(
precision mediump float;
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

// The world's picture, drawn over the whole screen when it was drawn apart (smaller, or
// smoothed): one triangle past the screen's corners, which gl_VertexID picks.
const std::string_view kPictureVertex = R"(
precision highp float;
out vec2 v_uv;
void main() {
    vec2 at = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = at * 0.5 + 0.5;
    gl_Position = vec4(at, 0.0, 1.0);
}
)";

const std::string_view kPictureFragment = R"(
precision mediump float;
uniform sampler2D u_picture;
in highp vec2 v_uv;
out vec4 o_color;
void main() { o_color = vec4(texture(u_picture, v_uv).rgb, 1.0); }
)";

const std::string_view kUiVertex = R"(
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_shape;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_shape;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_shape = a_shape;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// v_shape: the style number, and the box's width and height in pixels. Style 0 is a plain
// box, 100 a text's picture; the others follow SpriteStyle. Each style is its own program,
// built with UI_STYLE defined: the compiler drops the other looks, so a pixel pays only for
// its own (a software GL runs every branch of a varying if/else for every pixel).
const std::string_view kUiFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_shape;
uniform sampler2D u_texture;
out vec4 o_color;

float rounded_box(vec2 p, vec2 half_size, float radius) {
    vec2 q = abs(p) - half_size + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    const int style = UI_STYLE;
    vec2 size = v_shape.yz;
    vec2 p = (v_uv - 0.5) * size;
    vec4 c = v_color;
    float alpha = 1.0;
    if (style == 100) {
        c.a *= texture(u_texture, v_uv).a;
        // A text reads the box's size as well (leaving alpha at 1), so that it reads the same
        // inputs as every look but the plain box: a software GL compiles a triangle set-up
        // routine for each set of inputs its fragment shaders read, and the first frame waits
        // for each. The plain box, which fills the most pixels, keeps to its colour alone.
        alpha = min(1.0, 1.0 + abs(v_shape.y + v_shape.z));
    } else if (style == 1 || style == 2) {
        float radius = min(style == 1 ? 12.0 : 16.0, min(size.x, size.y) * 0.5);
        float d = rounded_box(p, size * 0.5, radius);
        alpha = clamp(0.5 - d, 0.0, 1.0);
        float shade = style == 1 ? mix(1.18, 0.82, v_uv.y) : mix(1.06, 0.94, v_uv.y);
        c.rgb *= shade;
        float border = smoothstep(-3.5, -2.0, d);
        c.rgb = mix(c.rgb, style == 1 ? min(c.rgb * 1.5 + 0.08, 1.0) : c.rgb * 0.55, border * 0.8);
    } else if (style == 3 || style == 6) {
        float r = min(size.x, size.y) * 0.5;
        float d = length(p) - r;
        alpha = clamp(0.5 - d, 0.0, 1.0);
        float ring = smoothstep(-5.0, -3.5, d);
        if (style == 3) c.a *= mix(0.45, 1.0, ring);
        else c.rgb = mix(vec3(0.98, 0.78, 0.2), vec3(0.75, 0.5, 0.08), ring + smoothstep(-0.45 * r, -0.35 * r, d) * (1.0 - smoothstep(-0.3 * r, -0.2 * r, d)));
    } else if (style == 4) {
        vec2 q = p / (min(size.x, size.y) * 0.5);
        float angle = atan(q.x, -q.y);
        float edge = mix(0.45, 1.0, pow(abs(cos(angle * 2.5)), 6.0));
        alpha = clamp((edge - length(q)) * min(size.x, size.y) * 0.25, 0.0, 1.0);
    } else if (style == 5) {
        vec2 q = abs(p) / (min(size.x, size.y) * 0.5);
        float d = abs(q.x - q.y) * 0.7071;
        alpha = clamp((0.12 - d) * min(size.x, size.y) * 0.5, 0.0, 1.0) * step(max(q.x, q.y), 0.95) * step(0.2, max(q.x, q.y));
    } else if (style == 7) {
        vec2 q = p / (min(size.x, size.y) * 0.5);
        float body = rounded_box(q - vec2(0.0, 0.3), vec2(0.55, 0.45), 0.1);
        float arc = abs(length(q - vec2(0.0, -0.15)) - 0.33) - 0.09;
        arc = max(arc, q.y - 0.0);
        alpha = clamp(-min(body, arc) * min(size.x, size.y) * 0.5, 0.0, 1.0);
    } else if (style == 8) {
        vec2 q = abs(p) / (min(size.x, size.y) * 0.5);
        alpha = step(q.y, 0.5) * step(abs(q.x - 0.25), 0.12);
        alpha = max(alpha * 1.0, 0.0);
        float disc = clamp(0.5 - (length(p) - min(size.x, size.y) * 0.5), 0.0, 1.0);
        c = mix(vec4(0.0, 0.0, 0.0, 0.45 * c.a), c, alpha);
        alpha = disc;
    }
    o_color = vec4(c.rgb, c.a * alpha);
}
)";

}  // namespace tharvos::shaders
