#pragma once
// The world as the renderer draws it this frame, gathered from the live objects: one list of
// instances per mesh, the camera, the sky and the fog. Plain data, so tests can read what a
// frame would draw without a GPU.
#include <array>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/color.hpp"
#include "engine/render/mesh.hpp"

namespace tharvos {

class Engine;

struct MeshInstance {
    glm::mat4 model{1.0f};
    Color color;
    float glow = 0.0f;  // 1: drawn at its own colour, unlit and unfogged (flashes, tracers)
    bool operator==(const MeshInstance&) const = default;
};

using InstanceLists = std::array<std::vector<MeshInstance>, kMeshKinds>;

struct WorldView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    bool has_camera = false;
    Vec3 eye{0.0f};                  // the camera's place in the scene
    Vec3 forward{0.0f, 0.0f, 1.0f};  // and the way it looks
    InstanceLists world;  // the scene's objects and enemies
    InstanceLists held;   // the player's gun, drawn over the world
    Color sky_zenith{0.25f, 0.45f, 0.75f, 1.0f};
    Color sky_horizon{0.8f, 0.86f, 0.9f, 1.0f};
    bool fog = false;
    Color fog_color;
    float fog_density = 0.0f;
    float draw_distance = 300.0f;  // the quality level's, or nearer where the fog hides all

    void clear();
    std::size_t instance_count() const;
    bool operator==(const WorldView&) const = default;
};

// The colour an object with no Shape is drawn in: one of a few muted tones, the same for the
// same name on every run.
Color default_color(std::string_view object_name);

// Fills `out` from the engine's live objects for a screen of `aspect` (width / height).
void gather_world(Engine& engine, float aspect, WorldView& out);

}  // namespace tharvos
