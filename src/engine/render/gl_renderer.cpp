#include "engine/render/gl_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/engine.hpp"
#include "engine/render/culling.hpp"
#include "engine/render/gl_api.hpp"
#include "engine/render/looks.hpp"
#include "engine/render/shaders.hpp"
#include "engine/render/shadow_pass.hpp"
#include "engine/render/text_pictures.hpp"
#include "engine/render/ui_quads.hpp"
#include "engine/ui/text.hpp"

namespace tharvos {

namespace {

constexpr Vec3 kLightColor{0.62f, 0.58f, 0.5f};
constexpr Vec3 kAmbient{0.62f, 0.64f, 0.7f};
constexpr Color kClearColor{0.04f, 0.05f, 0.07f, 1.0f};
constexpr GLint kShadowTextureUnit = 1;
// Cells of the sky's grid: fine enough that its blended colours follow the gradient.
constexpr int kSkyColumns = 8;
constexpr int kSkyRows = 24;
// The share of the depths in front of the world that the gun in the player's hands is drawn in.
constexpr float kHeldDepths = 1.0f / 32.0f;
constexpr int kUiFloatsPerVertex = 11;  // position 2, uv 2, colour 4, style and size 3

// A plain, fully opaque box over the whole screen (a menu's panel): nothing drawn before it shows.
bool hides_screen(const UiItem& item, int width, int height) {
    const auto covers = [width, height](const ScreenBox& box) {
        return box.min.x <= 0.0f && box.min.y <= 0.0f && box.max.x >= float(width) && box.max.y >= float(height);
    };
    return item.kind == UiItem::Kind::Box && item.style == SpriteStyle::Plain && item.color.a >= 1.0f &&
           item.fill >= 1.0f && covers(item.box) && covers(item.clip);
}

bool ui_hides_world(const std::vector<UiItem>& items, int width, int height) {
    return std::any_of(items.begin(), items.end(),
                       [width, height](const UiItem& item) { return hides_screen(item, width, height); });
}

// The size a label's picture is rendered at and the width it wraps to.
struct LabelSize {
    int pixel_size;
    int wrap_width;
};

LabelSize label_size(const UiItem& item) {
    return {static_cast<int>(std::lround(item.pixel_size)), static_cast<int>(std::max(1.0f, item.box.max.x - item.box.min.x))};
}

uint32_t compile_stage(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The first line of what went wrong with a shader, or "".
std::string compile_log(uint32_t shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    char buffer[1024] = {};
    glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
    return buffer;
}

GLint at(uint32_t program, const char* name) { return glGetUniformLocation(program, name); }

void set(uint32_t program, const char* name, const Vec3& v) { glUniform3f(at(program, name), v.x, v.y, v.z); }
void set(uint32_t program, const char* name, const Color& c) { glUniform3f(at(program, name), c.r, c.g, c.b); }
void set(uint32_t program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(at(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

// Squeezes clip space's depths into the part `near` to `far` (of 0 to 1) of the depth buffer,
// as a depth range would.
glm::mat4 depth_slice(float near, float far) {
    glm::mat4 m(1.0f);
    m[2][2] = far - near;
    m[3][2] = far + near - 1.0f;
    return m;
}

}  // namespace

GlRenderer::GlRenderer(std::string version_line, const std::string& font_file)
    : GlRenderer(std::move(version_line), std::make_unique<TextPictures>(font_file)) {}

GlRenderer::GlRenderer(std::string version_line, std::unique_ptr<TextPictures> texts)
    : version_line_(std::move(version_line)),
      texts_(std::move(texts)),
      targets_(std::make_unique<RenderTargets>()),
      shadows_(std::make_unique<ShadowPass>()) {
    error_ = texts_->error();
    make_meshes();
    glGenVertexArrays(1, &sky_vao_);
    glGenVertexArrays(1, &ui_vao_);
    glGenBuffers(1, &ui_buffer_);
    glBindVertexArray(ui_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, ui_buffer_);
    const GLsizei stride = kUiFloatsPerVertex * sizeof(float);
    const int sizes[] = {2, 2, 4, 3};
    std::size_t offset = 0;
    for (GLuint location = 0; location < 4; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[location]);
    }
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    texts_.reset();
    targets_.reset();
    shadows_.reset();
    for (auto& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteBuffers(1, &instance_buffer_);
    glDeleteBuffers(1, &ui_buffer_);
    glDeleteVertexArrays(1, &sky_vao_);
    glDeleteVertexArrays(1, &ui_vao_);
    for (const uint32_t program : {world_programs_[kClear], world_programs_[kFoggy], shadowed_world_programs_[kClear],
                                   shadowed_world_programs_[kFoggy], shadow_program_, sky_program_, picture_program_})
        if (program) glDeleteProgram(program);
    for (const uint32_t program : ui_programs_)
        if (program) glDeleteProgram(program);
    if (frame_in_flight_) glDeleteSync(static_cast<GLsync>(frame_in_flight_));
    for (const UncheckedProgram& built : unchecked_) {
        glDeleteShader(built.vertex);
        glDeleteShader(built.fragment);
    }
}

// Nothing here waits for the GL: asking whether a program built is what waits (check_programs).
uint32_t GlRenderer::compile(const char* name, std::string_view vertex, std::string_view fragment,
                             std::string_view defines) {
    const std::string head = version_line_ + "\n" + std::string(defines);
    const GLuint vs = compile_stage(GL_VERTEX_SHADER, head + std::string(vertex));
    const GLuint fs = compile_stage(GL_FRAGMENT_SHADER, head + std::string(fragment));
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    unchecked_.push_back({name, program, vs, fs});
    return program;
}

void GlRenderer::check_programs() {
    for (const UncheckedProgram& built : unchecked_) {
        GLint ok = 0;
        glGetProgramiv(built.program, GL_LINK_STATUS, &ok);
        std::string log;
        if (!ok) log = compile_log(built.vertex);
        if (!ok && log.empty()) log = compile_log(built.fragment);
        if (!ok && log.empty()) {
            char buffer[1024] = {};
            glGetProgramInfoLog(built.program, sizeof buffer, nullptr, buffer);
            log = buffer;
        }
        if (!ok && error_.empty()) error_ = fmt::format("{} shader: {}", built.name, log.substr(0, log.find('\n')));
        glDeleteShader(built.vertex);
        glDeleteShader(built.fragment);
    }
    unchecked_.clear();
}

const std::string& GlRenderer::error() {
    check_programs();
    return error_;
}

void GlRenderer::build_ui_programs() {
    for (std::size_t slot = 0; slot < kUiLooks; ++slot) build_ui_program(slot);
}

void GlRenderer::build_ui_programs(Engine& engine, int width, int height) {
    engine.canvas().set_screen(width, height);
    std::vector<UiItem> items;
    UiLabels labels;
    gather_ui(engine, PointerLook{}, items, labels);
    for (const UiItem& item : items)
        build_ui_program(ui_slot(item.kind == UiItem::Kind::Label ? kUiTextLook : static_cast<int>(item.style)));
}

void GlRenderer::build_ui_program(std::size_t slot) {
    if (!ui_programs_[slot]) ui_programs_[slot] = compile("ui", shaders::kUiVertex, shaders::kUiFragment, ui_defines(slot));
}

void GlRenderer::make_meshes() {
    glGenBuffers(1, &instance_buffer_);
    for (std::size_t kind = 0; kind < kMeshKinds; ++kind) {
        const Mesh mesh = make_mesh(static_cast<MeshKind>(kind));
        MeshBuffers& buffers = meshes_[kind];
        glGenVertexArrays(1, &buffers.vao);
        glBindVertexArray(buffers.vao);
        glGenBuffers(1, &buffers.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &buffers.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        buffers.index_count = static_cast<int32_t>(mesh.indices.size());
        // Per instance: the model matrix's four columns, the colour and the glow.
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
        const GLsizei stride = sizeof(MeshInstance);
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(2 + column);
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(column * sizeof(glm::vec4)));
            glVertexAttribDivisor(2 + column, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshInstance, color)));
        glVertexAttribDivisor(6, 1);
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshInstance, glow)));
        glVertexAttribDivisor(7, 1);
    }
    glBindVertexArray(0);
}

void GlRenderer::draw(Engine& engine, int width, int height, const PointerLook& pointer) {
    gather(engine, width, height, pointer);
    render(engine, width, height);
}

bool GlRenderer::draw_if_changed(Engine& engine, int width, int height, const PointerLook& pointer) {
    if (!gather(engine, width, height, pointer)) return false;
    render(engine, width, height);
    return true;
}

// The frame just gathered is held against the last one where it lies: a frame that looks the
// same (an idle menu) copies nothing, and a changed one is copied over the last one's room.
bool GlRenderer::gather(Engine& engine, int width, int height, const PointerLook& pointer) {
    gather_world(engine, static_cast<float>(width) / static_cast<float>(std::max(1, height)), world_);
    gather_ui(engine, pointer, ui_items_, ui_labels_);
    const int32_t quality = engine.quality().level();
    FrameLook& last = last_look_;
    if (width == last.width && height == last.height && quality == last.quality && world_ == last.world &&
        ui_items_ == last.items && same_texts())
        return false;
    last.width = width;
    last.height = height;
    last.quality = quality;
    last.world = world_;
    last.items = ui_items_;
    std::size_t kept = 0;
    for (const UiItem& item : ui_items_) {
        if (!item.text) continue;
        if (kept == last.texts.size()) last.texts.emplace_back();
        last.texts[kept++] = item.text->displayed();
    }
    last.texts.resize(kept);
    return true;
}

// Whether the texts drawn say what they said in the last frame gathered, in the same order.
bool GlRenderer::same_texts() const {
    std::size_t at = 0;
    for (const UiItem& item : ui_items_) {
        if (!item.text) continue;
        if (at == last_look_.texts.size() || last_look_.texts[at] != item.text->displayed()) return false;
        ++at;
    }
    return at == last_look_.texts.size();
}

void GlRenderer::render(Engine& engine, int width, int height) {
    glDisable(GL_SCISSOR_TEST);
    // Under a panel that hides the whole screen (the menu's) the world would be drawn for
    // nobody: a software GL's full-screen sky, and its programs on the first frame.
    if (world_.has_camera && !ui_hides_world(ui_items_, width, height)) {
        draw_world(engine.quality().current(), width, height);
    } else {
        shadows_drawn_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    bool crosshair = false;
    engine.world().each_live<GunModel>([&crosshair](const GunModel&) { crosshair = true; });
    draw_ui(width, height, crosshair);
}

// The world's programs are built the first time a frame draws with them, not all when the
// renderer is made: the first frame waits only for those it draws, and a game whose shadows stay
// off never builds the shadowed world's (the GL keeps a megabyte or so for each program). The
// foggy ones wait for the first foggy map.
void GlRenderer::build_world_programs(bool shadows, bool fog) {
    const std::size_t weather = fog ? kFoggy : kClear;
    const std::string fog_define = fog ? "#define FOG\n" : "";
    if (!sky_program_) sky_program_ = compile("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    if (!world_programs_[weather])
        world_programs_[weather] = compile("world", shaders::kWorldVertex, shaders::kWorldFragment, fog_define);
    if (!shadows) return;
    if (!shadow_program_) shadow_program_ = compile("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
    if (!shadowed_world_programs_[weather])
        shadowed_world_programs_[weather] = compile("shadowed world", shaders::kWorldVertex, shaders::kWorldFragment,
                                                    "#define SHADOWS\n" + fog_define);
}

void GlRenderer::prepare_texts(Engine& engine, int width, int height, TextPictures& texts) {
    engine.canvas().set_screen(width, height);
    std::vector<UiItem> items;
    UiLabels labels;
    gather_ui(engine, PointerLook{}, items, labels);
    const auto last_cover = std::find_if(items.rbegin(), items.rend(),
                                         [width, height](const UiItem& item) { return hides_screen(item, width, height); });
    for (auto item = last_cover == items.rend() ? items.begin() : last_cover.base(); item != items.end(); ++item) {
        if (item->kind != UiItem::Kind::Label || !item->text) continue;
        const LabelSize label = label_size(*item);
        texts.prepare(*item->text, label.pixel_size, label.wrap_width);
    }
}

void GlRenderer::prepare_world_programs(const QualityPreset& quality) {
    build_world_programs(quality.shadow_map_size > 0, false);
}

void GlRenderer::draw_world(const QualityPreset& quality, int width, int height) {
    shadows_drawn_ = quality.shadow_map_size > 0;
    build_world_programs(shadows_drawn_, world_.fog);
    if (shadows_drawn_) draw_shadows(quality.shadow_map_size);
    targets_->begin_world(width, height, quality.resolution_scale, quality.samples);
    // The sky leaves no pixel unpainted, so only the depths need clearing (a software GL
    // writes every cleared byte).
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // The scenes' axes are mirrored into the drawing space (world_view.cpp), which turns
    // the meshes' outside faces clockwise.
    glFrontFace(GL_CW);
    cull(world_.world, world_.projection * world_.view, Viewer::Camera, visible_);
    near_first(visible_, world_.eye);
    if (!shadows_drawn_) {
        draw_world_pass(use_world_program(world_.view, false), world_.held, visible_);
    } else {
        // What no shadow reaches is drawn whole by the plain program, which looks nothing up;
        // of the rest, the faces turned from the sun by the plain program too and the sunlit
        // ones by the shadowed one; then the patches of the wide faces that shadows reach, and
        // last the ground under its patches.
        receivers_.sort(world_.held, every_sunlit_face_, held_receivers_);
        receivers_.sort(visible_, every_sunlit_face_, world_receivers_);
        const uint32_t plain = use_world_program(world_.view, false);
        draw_world_pass(plain, held_receivers_.whole, world_receivers_.whole);
        glUniform1i(at(plain, "u_faces"), 1);
        draw_world_pass(plain, held_receivers_.split, world_receivers_.split);
        const uint32_t shadowed = use_world_program(world_.view, true);
        draw_world_pass(shadowed, held_receivers_.split, world_receivers_.split);
        draw_patches(shadowed);
        glUseProgram(plain);
        glUniform1i(at(plain, "u_faces"), 0);
        draw_world_pass(plain, held_receivers_.ground, world_receivers_.ground);
    }
    // Behind everything: only the pixels the world left empty are shaded.
    const glm::mat4 view_projection = world_.projection * world_.view;
    draw_sky(view_projection, ground_hides_below(visible_, view_projection, world_.eye));
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    if (const uint32_t picture = targets_->end_world()) draw_picture(picture);
}

// The gun first, in the nearest sliver of the depths: it never sinks into a wall, and the world
// behind it is never shaded.
void GlRenderer::draw_world_pass(uint32_t program, const InstanceLists& held, const InstanceLists& world) {
    set(program, "u_projection", depth_slice(0.0f, kHeldDepths) * world_.projection);
    draw_instances(held);
    set(program, "u_projection", depth_slice(kHeldDepths, 1.0f) * world_.projection);
    draw_instances(world);
}

// Each patch lies on the face it covers, pulled a few steps of the depth buffer towards the
// camera, so that it wins against that face's own depths (worked out from other corners, they
// differ in the last bits) but not against what stands on the face. Steps alone: an offset that
// grows with the face's slant would pull a patch seen aslant over the foot of what stands there.
void GlRenderer::draw_patches(uint32_t program) {
    auto& planes = patches_[static_cast<std::size_t>(MeshKind::Plane)];
    planes.swap(world_receivers_.patches);
    if (planes.empty()) return;
    set(program, "u_projection", depth_slice(kHeldDepths, 1.0f) * world_.projection);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, -4.0f);
    draw_instances(patches_);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// From the sun, the casters near enough to shade what the camera sees.
void GlRenderer::draw_shadows(int size) {
    const SunView sun = fit_sun_view(kLightDirection, world_.eye, world_.forward,
                                     std::min(world_.draw_distance, kShadowReach), size);
    cull(world_.world, sun.view_projection, Viewer::Sun, casters_);
    shadows_->begin(size);
    glUseProgram(shadow_program_);
    set(shadow_program_, "u_sun_view_projection", sun.view_projection);
    draw_instances(casters_);
    shadows_->end();
    shadow_matrix_ = shadow_texture_matrix(sun.view_projection);
    shadow_offset_ = sun.texel_metres * kShadowOffsetTexels;
    receivers_.cast_by(casters_, sun.view, kLightDirection, shadow_margin(sun.texel_metres, shadow_offset_));
}

void GlRenderer::draw_sky(const glm::mat4& view_projection, float ground_below) {
    // Only above the ground's edge (less a row, for the rounding of its pixels): a software GL
    // would test the depth of every pixel under it only to find the ground nearer.
    const int height = targets_->height();
    const int hidden_rows = static_cast<int>(std::floor((ground_below + 1.0f) * 0.5f * static_cast<float>(height))) - 1;
    if (hidden_rows >= height) return;
    if (hidden_rows > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, hidden_rows, targets_->width(), height - hidden_rows);
    }
    glUseProgram(sky_program_);
    set(sky_program_, "u_inverse_view_projection", glm::inverse(view_projection));
    glUniform1i(at(sky_program_, "u_columns"), kSkyColumns);
    glUniform1i(at(sky_program_, "u_rows"), kSkyRows);
    set(sky_program_, "u_zenith", world_.sky_zenith);
    set(sky_program_, "u_horizon", world_.sky_horizon);
    set(sky_program_, "u_fog_color", world_.fog ? world_.fog_color : world_.sky_horizon);
    glUniform1f(at(sky_program_, "u_fog_amount"), world_.fog ? 0.85f : 0.0f);
    glBindVertexArray(sky_vao_);
    // Its cells are wound either way round the screen; it writes no depth, being furthest, and
    // lies on the far plane, where the cleared depths are.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::draw_picture(uint32_t texture) {
    if (!picture_program_) {
        picture_program_ = compile("picture", shaders::kPictureVertex, shaders::kPictureFragment);
        glUseProgram(picture_program_);
        glUniform1i(at(picture_program_, "u_picture"), 0);
    }
    glUseProgram(picture_program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(sky_vao_);  // no buffers: the corners come from gl_VertexID
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

uint32_t GlRenderer::use_world_program(const glm::mat4& view, bool shadowed) {
    const std::size_t weather = world_.fog ? kFoggy : kClear;
    const uint32_t program = shadowed ? shadowed_world_programs_[weather] : world_programs_[weather];
    glUseProgram(program);
    set(program, "u_view", view);
    // The normals are in the scene's space, so the light is too.
    set(program, "u_light_direction", kLightDirection);
    set(program, "u_light_color", kLightColor);
    set(program, "u_ambient", kAmbient);
    set(program, "u_fog_color", world_.fog ? world_.fog_color : world_.sky_horizon);
    glUniform1f(at(program, "u_fog_density"), world_.fog ? world_.fog_density : 0.0f);
    glUniform1f(at(program, "u_far"), world_.draw_distance);
    if (!shadowed) {
        glUniform1i(at(program, "u_faces"), 0);
        return program;
    }
    set(program, "u_shadow_matrix", shadow_matrix_);
    glUniform1f(at(program, "u_shadow_offset"), shadow_offset_);
    glUniform1i(at(program, "u_shadow_map"), kShadowTextureUnit);
    glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, shadows_->texture());
    glActiveTexture(GL_TEXTURE0);
    return program;
}

void GlRenderer::draw_instances(const InstanceLists& lists) {
    for (std::size_t kind = 0; kind < kMeshKinds; ++kind) {
        const auto& instances = lists[kind];
        if (instances.empty()) continue;
        glBindVertexArray(meshes_[kind].vao);
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data(),
                     GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, meshes_[kind].index_count, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(instances.size()));
    }
    glBindVertexArray(0);
}

std::string GlRenderer::ui_defines(std::size_t slot) {
    return fmt::format("#define UI_STYLE {}\n", slot == kUiLooks - 1 ? kUiTextLook : static_cast<int>(slot));
}

// Texts take the slot after the last SpriteStyle; an unknown style draws as a plain box.
std::size_t GlRenderer::ui_slot(int style) {
    return style == kUiTextLook                                ? kUiLooks - 1
           : style >= 0 && std::size_t(style) < kUiLooks - 1 ? std::size_t(style)
                                                              : 0;
}

uint32_t GlRenderer::ui_program(int style) {
    const std::size_t slot = ui_slot(style);
    build_ui_program(slot);
    uint32_t& program = ui_programs_[slot];
    if (!ui_ready_[slot]) {
        check_programs();
        glUseProgram(program);
        glUniform1i(at(program, "u_texture"), 0);
        ui_ready_[slot] = true;
    }
    return program;
}

namespace {

// The crosshair's four arms, drawn under the rest of the UI.
void push_crosshair(std::vector<UiItem>& out, int width, int height) {
    const Vec2 c{width * 0.5f, height * 0.5f};
    const float arm = std::max(6.0f, height / 60.0f), gap = arm * 0.6f, thick = std::max(2.0f, height / 360.0f);
    const ScreenBox screen{{0, 0}, {float(width), float(height)}};
    for (const Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
        const Vec2 a = c + dir * gap, b = c + dir * (gap + arm);
        const Vec2 lo = glm::min(a, b) - Vec2{thick * 0.5f}, hi = glm::max(a, b) + Vec2{thick * 0.5f};
        out.push_back({UiItem::Kind::Box, {lo, hi}, screen, Color{1.0f, 1.0f, 1.0f, 0.9f}});
    }
}

void push_quad(std::vector<float>& out, const UiQuad& quad) {
    const Vec2 size = quad.box.max - quad.box.min;
    const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners) {
        const Color& c = corner[1] == 0 ? quad.top : quad.bottom;
        out.insert(out.end(), {quad.box.min.x + size.x * corner[0], quad.box.min.y + size.y * corner[1],
                               glm::mix(quad.uv_min.x, quad.uv_max.x, corner[0]),
                               glm::mix(quad.uv_min.y, quad.uv_max.y, corner[1]), c.r, c.g, c.b, c.a,
                               static_cast<float>(quad.look), quad.shape_size.x, quad.shape_size.y});
    }
}

}  // namespace

void GlRenderer::draw_ui(int width, int height, bool crosshair) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(ui_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, ui_buffer_);
    glEnable(GL_SCISSOR_TEST);

    // A software GL pays for every covered pixel and every blended one, so the plan leaves out
    // what cannot show and blends only what lets something show through.
    ui_drawn_.clear();
    if (crosshair) push_crosshair(ui_drawn_, width, height);
    ui_drawn_.insert(ui_drawn_.end(), ui_items_.begin(), ui_items_.end());
    const auto picture_of = [this](const UiItem& item) -> std::optional<LabelPicture> {
        const Vec2 size = item.box.max - item.box.min;
        const LabelSize label = label_size(item);
        const TextPicture& pic = texts_->picture(*item.text, label.pixel_size, label.wrap_width);
        if (!pic.texture || pic.ink_width == 0) return std::nullopt;
        const Vec2 pic_size{static_cast<float>(pic.width), static_cast<float>(pic.height)};
        static constexpr float kAlign[] = {0.0f, 0.5f, 1.0f};
        const Vec2 slack = size - pic_size;
        const Vec2 min = item.box.min + Vec2{slack.x * kAlign[static_cast<int>(item.text->align())],
                                             slack.y * kAlign[static_cast<int>(item.text->valign())]};
        const Vec2 ink_min = Vec2{std::round(min.x), std::round(min.y)} + Vec2{float(pic.ink_x), float(pic.ink_y)};
        return LabelPicture{{ink_min, ink_min + Vec2{float(pic.ink_width), float(pic.ink_height)}}, pic.texture};
    };
    plan_ui_quads(ui_drawn_, static_cast<float>(height), picture_of, ui_quads_);
    ui_runs_.batch(ui_quads_);

    // Everything goes into one buffer, then is drawn in order: quads of one look in runs of
    // one draw each, a text (with its own texture), or a change of look, clip or blending
    // ending a run. Each call goes through the browser's GPU process on the web: what is set
    // already is not set again.
    ui_vertices_.clear();
    for (const UiQuad& quad : ui_quads_) push_quad(ui_vertices_, quad);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_vertices_.size() * sizeof(float)), ui_vertices_.data(),
                 GL_STREAM_DRAW);
    uint32_t in_use = 0;
    std::optional<bool> blending;
    std::optional<ScreenBox> clipped;
    std::optional<uint32_t> bound;
    for (std::size_t first = 0; first < ui_quads_.size();) {
        const UiQuad& quad = ui_quads_[first];
        std::size_t end = first + 1;
        while (end < ui_quads_.size() && same_draw(quad, ui_quads_[end])) ++end;
        const uint32_t program = ui_program(quad.look);
        if (program != in_use) {
            glUseProgram(program);
            glUniform2f(at(program, "u_screen"), static_cast<float>(width), static_cast<float>(height));
            in_use = program;
        }
        if (blending != !quad.opaque) {
            blending = !quad.opaque;
            if (*blending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        if (clipped != quad.clip) {
            clipped = quad.clip;
            const ScreenBox& clip = quad.clip;
            glScissor(static_cast<GLint>(clip.min.x), static_cast<GLint>(static_cast<float>(height) - clip.max.y),
                      static_cast<GLsizei>(clip.max.x - clip.min.x), static_cast<GLsizei>(clip.max.y - clip.min.y));
        }
        if (bound != quad.texture) {
            bound = quad.texture;
            glBindTexture(GL_TEXTURE_2D, quad.texture);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((end - first) * 6));
        first = end;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    texts_->end_frame();
}

void GlRenderer::end_frame() {
    // Long enough for any frame a person would still call one; a GL that never signals
    // (a lost device) then slows the game rather than hanging it.
    constexpr GLuint64 kFrameWaitNs = 1'000'000'000;
    GLsync ended = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (frame_in_flight_) {
        auto* before = static_cast<GLsync>(frame_in_flight_);
        glClientWaitSync(before, 0, kFrameWaitNs);
        glDeleteSync(before);
    }
    frame_in_flight_ = ended;
}

std::vector<uint8_t> GlRenderer::read_pixels(int width, int height) const {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up; pictures run top down.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return pixels;
}

}  // namespace tharvos
