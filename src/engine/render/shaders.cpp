#include "engine/render/shaders.hpp"

namespace tharvos::shaders {

// Everything below is the common subset: explicit attribute locations, `in`/`out`, one
// fragment output, and a float precision that ES needs and desktop GL ignores.

const std::string_view kWorldVertex = R"(
precision highp float;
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
out vec3 v_normal;
out vec4 v_color;
out float v_glow;
out float v_depth;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 eye = u_view * (model * vec4(a_position, 1.0));
    v_normal = mat3(model) * a_normal;
    v_color = a_color;
    v_glow = a_glow;
    v_depth = -eye.z;
    gl_Position = u_projection * eye;
}
)";

const std::string_view kWorldFragment = R"(
precision mediump float;
in vec3 v_normal;
in vec4 v_color;
in float v_glow;
in float v_depth;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_up;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform float u_far;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, u_light_direction), 0.0);
    // Sky light from above, a little bounce from the ground below.
    float sky = 0.8 + 0.2 * dot(n, u_up);
    vec3 lit = v_color.rgb * (u_ambient * sky + u_light_color * diffuse);
    vec3 color = mix(lit, v_color.rgb, v_glow);
    float fog_depth = u_fog_density * v_depth;
    float fog = 1.0 - exp(-fog_depth * fog_depth);
    float haze = smoothstep(u_far * 0.6, u_far, v_depth);
    o_color = vec4(mix(color, u_fog_color, max(fog * (1.0 - v_glow), haze)), v_color.a);
}
)";

const std::string_view kSkyVertex = R"(
precision highp float;
uniform mat4 u_inverse_view_projection;
out vec3 v_direction;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 near_point = u_inverse_view_projection * vec4(corner, -1.0, 1.0);
    vec4 far_point = u_inverse_view_projection * vec4(corner, 1.0, 1.0);
    v_direction = far_point.xyz / far_point.w - near_point.xyz / near_point.w;
    gl_Position = vec4(corner, 0.999, 1.0);
}
)";

const std::string_view kSkyFragment = R"(
precision mediump float;
in vec3 v_direction;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_fog_color;
uniform float u_fog_amount;
out vec4 o_color;
void main() {
    float up = normalize(v_direction).y;
    vec3 sky = mix(u_horizon, u_zenith, smoothstep(0.0, 0.6, up));
    sky = mix(sky, u_horizon * 0.8, smoothstep(0.0, -0.3, up));
    o_color = vec4(mix(sky, u_fog_color, u_fog_amount * (1.0 - smoothstep(0.0, 0.5, up))), 1.0);
}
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
// box, 100 a text's picture; the others follow SpriteStyle.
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
    int style = int(v_shape.x + 0.5);
    vec2 size = v_shape.yz;
    vec2 p = (v_uv - 0.5) * size;
    vec4 c = v_color;
    float alpha = 1.0;
    if (style == 100) {
        c.a *= texture(u_texture, v_uv).a;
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
