#pragma once
// Draws a frame with OpenGL: the sun's shadows, the sky, the world's instanced meshes under a
// directional light with fog, the gun in the player's hands, at the quality level's size and
// smoothing, then the crosshair and the UI with its texts at the screen's full size. Only
// calls shared by OpenGL 3.3 core and OpenGL ES 3.0 are used, so the browser build draws the
// same way; the context must be current when it is made and whenever it draws.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_targets.hpp"
#include "engine/render/shadow_receivers.hpp"
#include "engine/render/ui_quads.hpp"
#include "engine/render/ui_view.hpp"
#include "engine/render/world_view.hpp"

namespace tharvos {

class Engine;
class ShadowPass;
class TextPictures;
struct QualityPreset;

class GlRenderer {
public:
    // `version_line` starts every shader ("#version 330 core"); `font_file` is the UI's font.
    GlRenderer(std::string version_line, const std::string& font_file);
    // The same, with the texts' pictures made beforehand (prepared by prepare_texts, say).
    GlRenderer(std::string version_line, std::unique_ptr<TextPictures> texts);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // One line saying what failed (a shader, the font), or "" while nothing has. The font opens
    // when the renderer is made; each program is built when a frame first draws with it. Waits
    // for the GL to finish building the programs asked for so far.
    const std::string& error();

    // Starts building every UI look's program now rather than on its first use. A GL that
    // builds them while the caller goes on (the browser's, in its own process) has them ready
    // by the first frame; error() and a look's first use wait for them.
    void build_ui_programs();
    // The same for the looks alone that the engine's next frame on a `width` × `height` screen
    // shows (a menu uses a few), so that frame waits for no other; the engine's canvas is set to
    // that screen.
    void build_ui_programs(Engine& engine, int width, int height);
    // Builds the world's programs for `quality` now, where no frame waits for them (a menu that
    // hides the world never draws with them, and the first frame of play would).
    void prepare_world_programs(const QualityPreset& quality);
    // Renders, into `texts` and without the GL, the texts that the engine's next frame on a
    // `width` × `height` screen shows, so that frame only hands them to the GL. The engine's
    // canvas is set to that screen.
    static void prepare_texts(Engine& engine, int width, int height, TextPictures& texts);

    // Draws the engine's frame on a drawable of `width` × `height` pixels.
    void draw(Engine& engine, int width, int height, const PointerLook& pointer);
    // The same, unless the frame would look just like the last one drawn (a menu that nobody
    // touches): then it draws nothing and returns false, and the last frame can stay shown.
    bool draw_if_changed(Engine& engine, int width, int height, const PointerLook& pointer);

    // Ends a drawn frame, before it is presented: hands it to the GL to draw and waits until
    // the frame before it is done, so at most two frames are ever in flight. A software GL
    // draws queued frames on threads of its own and keeps each one's commands and buffers
    // until then; unbounded, a queue that lags behind grows without end (and an offscreen
    // swap flushes nothing at all).
    void end_frame();

    // The last frame's pixels, top row first, RGBA.
    std::vector<uint8_t> read_pixels(int width, int height) const;

    // Where the last frame's world was drawn: its size, samples and whether it had shadows.
    const RenderTargets& world_target() const { return *targets_; }
    bool drew_shadows() const { return shadows_drawn_; }
    // For the tests: every sunlit face through the shadow look-up, none left to the plain
    // program for lying where no shadow reaches, to hold the picture against.
    void shade_every_sunlit_face(bool every) { every_sunlit_face_ = every; }

private:
    uint32_t compile(const char* name, std::string_view vertex, std::string_view fragment, std::string_view defines = {});
    // Asks the GL whether the programs compiled since the last check were built; the first
    // failure's line goes to error_.
    void check_programs();
    static std::string ui_defines(std::size_t slot);
    static std::size_t ui_slot(int style);
    void build_ui_program(std::size_t slot);
    void make_meshes();
    void build_world_programs(bool shadows, bool fog);
    void draw_world(const QualityPreset& quality, int width, int height);
    void draw_shadows(int size);
    // Behind the world, on the rows above `ground_below` (clip space, from the bottom) that the
    // ground's slabs do not hide from edge to edge.
    void draw_sky(const glm::mat4& view_projection, float ground_below);
    // The world's picture over the whole screen; its program is built on first use.
    void draw_picture(uint32_t texture);
    // Binds the plain or the shadowed world's program for this frame, with everything set but
    // the projection.
    uint32_t use_world_program(const glm::mat4& view, bool shadowed);
    // The gun in the player's hands, then the world seen, with the program bound.
    void draw_world_pass(uint32_t program, const InstanceLists& held, const InstanceLists& world);
    // The parts of the slabs' faces that shadows may reach, over the faces drawn already.
    void draw_patches(uint32_t program);
    void draw_instances(const InstanceLists& lists);
    void draw_ui(int width, int height, bool crosshair);
    // The UI program of one look (a SpriteStyle, or a text's picture), built on first use.
    uint32_t ui_program(int style);
    // Gathers the frame; true when it would look different from the last one gathered.
    bool gather(Engine& engine, int width, int height, const PointerLook& pointer);
    bool same_texts() const;
    void render(Engine& engine, int width, int height);

    std::string version_line_;
    std::string error_;
    // The world's programs, plain and shadowed, by whether they work out the fog (kClear, kFoggy).
    static constexpr std::size_t kClear = 0, kFoggy = 1;
    std::array<uint32_t, 2> world_programs_{}, shadowed_world_programs_{};
    uint32_t shadow_program_ = 0, sky_program_ = 0;
    uint32_t picture_program_ = 0;
    // Every SpriteStyle, then texts' pictures.
    static constexpr std::size_t kUiLooks = static_cast<std::size_t>(SpriteStyle::Pause) + 2;
    std::array<uint32_t, kUiLooks> ui_programs_{};  // by ui_look_slot(style); 0 until first used
    std::array<bool, kUiLooks> ui_ready_{};          // checked, and its texture unit set
    struct UncheckedProgram {
        const char* name;
        uint32_t program, vertex, fragment;
    };
    std::vector<UncheckedProgram> unchecked_;
    struct MeshBuffers {
        uint32_t vao = 0, vertices = 0, indices = 0;
        int32_t index_count = 0;
    };
    std::array<MeshBuffers, kMeshKinds> meshes_{};
    uint32_t instance_buffer_ = 0;
    uint32_t sky_vao_ = 0;
    uint32_t ui_vao_ = 0, ui_buffer_ = 0;
    std::unique_ptr<TextPictures> texts_;
    void* frame_in_flight_ = nullptr;  // the fence of the last ended frame (a GLsync)
    std::unique_ptr<RenderTargets> targets_;
    std::unique_ptr<ShadowPass> shadows_;
    bool shadows_drawn_ = false;
    glm::mat4 shadow_matrix_{1.0f};  // the scene's space to the shadow texture's
    float shadow_offset_ = 0.0f;     // metres a point moves off its surface before the look-up

    WorldView world_;                 // kept between frames so their lists keep their room
    InstanceLists visible_;           // the part of a list the camera can see
    InstanceLists casters_;           // what the sun's pass drew
    ShadowReceivers receivers_;
    ReceiverLists world_receivers_, held_receivers_;
    InstanceLists patches_;           // world_receivers_'s patches, as planes
    bool every_sunlit_face_ = false;
    std::vector<UiItem> ui_items_;
    std::vector<UiItem> ui_drawn_;  // the crosshair, then ui_items_
    std::vector<UiQuad> ui_quads_;
    UiRuns ui_runs_;
    UiLabels ui_labels_;
    std::vector<float> ui_vertices_;
    // What the last frame gathered showed: its size, quality level, world, UI and texts.
    struct FrameLook {
        int width = 0, height = 0;
        int32_t quality = 0;
        WorldView world;
        std::vector<UiItem> items;
        std::vector<std::string> texts;
    };
    FrameLook last_look_;
};

}  // namespace tharvos
