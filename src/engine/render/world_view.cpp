/*
 * Turns the live objects into the lists a frame is drawn from: a model matrix, colour and glow for
 * each part, sorted by mesh. gather_world copies the sky and fog, works out the draw distance from
 * them and then the camera's matrices, and stops there when no camera exists. Colliders, shapes,
 * figures and effects go to the world list and guns to the held one. Figures and guns have no mesh
 * of their own: they are put together from boxes, spheres and cylinders placed in the object's
 * frame.
 */
#include "engine/render/world_view.hpp"

#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.hpp"
#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/looks.hpp"

namespace tharvos {

namespace {

// The vertical angle, as glm::perspective takes it; the width follows from the aspect.
constexpr float kFieldOfViewDegrees = 60.0f;
constexpr float kNear = 0.05f;

// Where the fog has hidden everything (it lets less than 1% through past here), so nothing
// further need be drawn.
float fog_hides_beyond(const WorldView& view) {
    // At density * depth = 2.15 the fog lets through exp(-4.62), just under 1%. A density of 0.02
    // so gives 2.15 / 0.02 = 107.5. Without fog the answer is infinity, which the min in
    // gather_world passes over; the density test also keeps a zero out of the division.
    constexpr float kThickEnough = 2.15f;  // fog = 1 - exp(-(density * depth)²)
    return view.fog && view.fog_density > 0.0f ? kThickEnough / view.fog_density : std::numeric_limits<float>::infinity();
}

glm::mat4 placed(const Object& object) {
    // Applied right to left: scale, then turn, then move. Another order would shear the object or
    // swing it about the scene's origin.
    return glm::translate(glm::mat4(1.0f), object.world_position()) * glm::mat4_cast(object.world_rotation()) *
           glm::scale(glm::mat4(1.0f), object.world_scale());
}

glm::mat4 box_at(const glm::mat4& base, Vec3 centre, Vec3 size) {
    // The size is applied to the mesh before the move, so centre is measured in base's units and
    // is not stretched by size.
    return glm::scale(glm::translate(base, centre), size);
}

void add(InstanceLists& lists, MeshKind mesh, const glm::mat4& model, Color color, float glow = 0.0f) {
    lists[static_cast<std::size_t>(mesh)].push_back({model, color, glow});
}

// The camera, and whatever it sits under (the player's own body), is not drawn.
bool carries_camera(const Object& object, const Object* camera) {
    // Climbs from the camera to its root, so it is true for the camera and its ancestors but not
    // for what hangs beside or under the camera. A null camera gives false.
    for (const Object* up = camera; up; up = up->parent())
        if (up == &object) return true;
    return false;
}

// The meshes are taken as one unit across, hence the doubled radius: a capsule of radius 0.4 and
// height 1.8 is scaled by 0.8, 1.8, 0.8 and shows as a plain cylinder without round ends. The
// centre is moved inside the object's frame, so it turns and scales with the object. A shape name
// that is neither sphere nor capsule is drawn as a box.
void add_collider(InstanceLists& lists, const Collider& collider, Color color) {
    const glm::mat4 base = glm::translate(placed(collider.object()), collider.center);
    if (collider.shape == "sphere") {
        add(lists, MeshKind::Sphere, glm::scale(base, Vec3{collider.radius * 2.0f}), color);
    } else if (collider.shape == "capsule") {
        add(lists, MeshKind::Cylinder, glm::scale(base, Vec3{collider.radius * 2.0f, collider.height, collider.radius * 2.0f}),
            color);
    } else {
        add(lists, MeshKind::Box, glm::scale(base, collider.size), color);
    }
}

Color mix(Color a, Color b, float t) {
    // Alpha comes out as 1 whatever the two colours hold.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

void add_figure(InstanceLists& lists, const Figure& figure, float seconds) {
    const Object& object = figure.object();
    // Upright along the object's heading; a fall tips it backwards about its feet.
    glm::mat4 base = glm::translate(glm::mat4(1.0f), object.world_position()) * glm::mat4_cast(object.world_rotation());
    // Ahead is +z, so a negative turn about x sends up towards -z: at fallen 1 the head, 1.62 up,
    // lies about 1.62 behind the feet. The object's scale is left out of base, so figures keep
    // their built size.
    base = glm::rotate(base, -glm::radians(90.0f) * figure.fallen(), Vec3{1.0f, 0.0f, 0.0f});
    const float flash = figure.flash_left() / Figure::kFlashSeconds;
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Color clothes = mix(figure.clothes, white, flash);
    const Color skin = mix(figure.skin, white, flash);
    const Color boots = mix(Color{0.12f, 0.1f, 0.08f, 1.0f}, white, flash);
    // Radians, so a leg swings about 34 degrees at most; multiplying by side below sends the two
    // legs opposite ways.
    const float swing = std::sin(figure.stride()) * 0.6f;
    const float breathe = std::sin(seconds * 2.0f) * 0.01f;
    for (const float side : {-1.0f, 1.0f}) {
        const glm::mat4 hip = glm::rotate(glm::translate(base, Vec3{side * 0.11f, 0.85f, 0.0f}), swing * side,
                                          Vec3{1.0f, 0.0f, 0.0f});
        // The leg hangs from the hip pivot at 0.85: centred 0.4 below it and 0.8 long, it starts
        // at the pivot. The boot's underside is at 0.8 + 0.05 = 0.85 below, which is the floor.
        // Change one of these heights and the others must follow.
        add(lists, MeshKind::Box, box_at(hip, {0.0f, -0.4f, 0.0f}, {0.16f, 0.8f, 0.18f}), clothes);
        add(lists, MeshKind::Box, box_at(hip, {0.0f, -0.8f, 0.05f}, {0.17f, 0.1f, 0.28f}), boots);
        // Arms reach forward to the gun.
        const glm::mat4 shoulder = glm::rotate(glm::translate(base, Vec3{side * 0.27f, 1.38f + breathe, 0.0f}),
                                               -1.2f, Vec3{1.0f, 0.0f, 0.0f});
        // The arm runs down its pivot's -y. Turned by -1.2 radians, each unit of its length goes
        // 0.93 ahead and 0.36 down.
        add(lists, MeshKind::Box, box_at(shoulder, {0.0f, -0.27f, 0.0f}, {0.12f, 0.55f, 0.12f}), clothes);
    }
    add(lists, MeshKind::Box, box_at(base, {0.0f, 1.15f + breathe, 0.0f}, {0.46f, 0.62f, 0.26f}), clothes);
    add(lists, MeshKind::Sphere, box_at(base, {0.0f, 1.62f + breathe, 0.0f}, Vec3{0.27f}), skin);
    add(lists, MeshKind::Box, box_at(base, {0.0f, 1.3f, 0.5f}, {0.07f, 0.1f, 0.6f}), mix({0.1f, 0.1f, 0.1f, 1.0f}, white, flash));
}

void add_gun(InstanceLists& lists, const GunModel& gun) {
    const Object& object = gun.object();
    const float kick = gun.kick();
    // The gun's place under the camera, kicked back and up by the last shot.
    glm::mat4 base = glm::translate(glm::mat4(1.0f), object.world_position()) * glm::mat4_cast(object.world_rotation());
    // At kick 1 the gun slides 0.07 back and then tips its muzzle 7 degrees up about the moved
    // grip; at 0 both steps change nothing.
    base = glm::translate(base, Vec3{0.0f, 0.0f, -0.07f * kick});
    base = glm::rotate(base, -glm::radians(7.0f) * kick, Vec3{1.0f, 0.0f, 0.0f});
    const Color metal = gun.color;
    const Color wood{0.36f, 0.22f, 0.12f, 1.0f};
    // The body runs forward from the grip, which sits at the object, so nothing comes near
    // the eye.
    const float l = gun.length;
    // Centred at half its length, the body spans 0 to l, and most other parts sit at fractions of
    // l so they keep their places on a longer gun. With l = 0.6 the barrel, 0.12 long and centred
    // at l + 0.06, runs from 0.6 to 0.72, starting where the body ends.
    add(lists, MeshKind::Box, box_at(base, {0.0f, 0.0f, l * 0.5f}, {0.036f, 0.056f, l}), metal);
    add(lists, MeshKind::Box, box_at(base, {0.0f, -0.02f, l * 0.15f}, {0.04f, 0.06f, l * 0.3f}), wood);
    add(lists, MeshKind::Box, box_at(glm::rotate(base, 0.3f, Vec3{1.0f, 0.0f, 0.0f}), {0.0f, -0.07f, l * 0.08f},
                                     {0.035f, 0.09f, 0.045f}),
        wood);
    add(lists, MeshKind::Box, box_at(base, {0.0f, -0.07f, l * 0.55f}, {0.03f, 0.09f, 0.045f}), metal);
    add(lists, MeshKind::Box, box_at(base, {0.0f, 0.045f, l * 0.4f}, {0.012f, 0.02f, 0.03f}), metal);
    const glm::mat4 barrel = glm::rotate(glm::translate(base, Vec3{0.0f, 0.012f, l + 0.06f}), glm::radians(90.0f),
                                         Vec3{1.0f, 0.0f, 0.0f});
    // The cylinder's length is its y axis, which the quarter turn above lays along the gun; that
    // is why 0.12 is the middle number.
    add(lists, MeshKind::Cylinder, glm::scale(barrel, Vec3{0.02f, 0.12f, 0.02f}), metal);
    if (!gun.flashing()) return;
    // Placed from the kicked base, so the flash moves with the recoil.
    add(lists, MeshKind::Sphere, box_at(base, gun.muzzle_offset(), {0.08f, 0.08f, 0.14f}), {1.0f, 0.85f, 0.4f, 1.0f}, 1.0f);
}

}  // namespace

void WorldView::clear() {
    // Only the lists are emptied, and they keep their room for the next frame. The matrices, eye
    // and forward stay as they were, so has_camera must be checked before they are used.
    for (auto& list : world) list.clear();
    for (auto& list : held) list.clear();
    has_camera = false;
}

std::size_t WorldView::instance_count() const {
    std::size_t count = 0;
    for (const auto& list : world) count += list.size();
    for (const auto& list : held) count += list.size();
    return count;
}

Color default_color(std::string_view object_name) {
    static constexpr Color kTones[] = {{0.62f, 0.58f, 0.52f, 1.0f}, {0.55f, 0.47f, 0.38f, 1.0f},
                                       {0.48f, 0.52f, 0.55f, 1.0f}, {0.66f, 0.62f, 0.55f, 1.0f},
                                       {0.5f, 0.44f, 0.42f, 1.0f},  {0.58f, 0.6f, 0.5f, 1.0f}};
    // FNV-1a: stable across runs and builds, unlike std::hash.
    uint32_t hash = 2166136261u;
    // The cast matters: char may be signed, and a byte above 127 would then set the high bits and
    // give another colour on another platform. The product wraps at 32 bits, as the hash needs. An
    // empty name keeps the start value, and 2166136261 % 6 = 1 picks the second tone. Adding or
    // moving tones recolours existing objects.
    for (const char c : object_name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return kTones[hash % std::size(kTones)];
}

void gather_world(Engine& engine, float aspect, WorldView& out) {
    out.clear();
    const RenderSettings& settings = engine.render();
    if (settings.sky) {
        out.sky_zenith = settings.sky->zenith;
        out.sky_horizon = settings.sky->horizon;
    }
    out.fog = settings.fog;
    out.fog_color = settings.fog_color;
    out.fog_density = settings.fog_density;
    // Must follow the three fog lines, since fog_hides_beyond reads them from out. With a quality
    // distance of 300 and fog ending at 107.5, the frame is drawn to 107.5.
    out.draw_distance = std::min(engine.quality().current().draw_distance, fog_hides_beyond(out));

    const Object* camera = engine.main_camera();
    if (!camera) return;
    out.has_camera = true;
    out.eye = camera->world_position();
    out.forward = camera->world_rotation() * Vec3{0.0f, 0.0f, 1.0f};
    const glm::mat4 eye = glm::translate(glm::mat4(1.0f), camera->world_position()) *
                          glm::mat4_cast(camera->world_rotation());
    // Scenes look along +z with x to the right; the drawing space looks along -z.
    out.view = glm::scale(glm::mat4(1.0f), Vec3{1.0f, 1.0f, -1.0f}) * glm::inverse(eye);
    out.projection = glm::perspective(glm::radians(kFieldOfViewDegrees), aspect, kNear, out.draw_distance);

    const World& world = engine.world();
    world.each_live<Collider>([&](const Collider& collider) {
        const Object& object = collider.object();
        // Hit boxes are not seen; figures and shapes draw themselves.
        if (!collider.solid || object.get<Figure>() || carries_camera(object, camera)) return;
        const Shape* shape = object.get<Shape>();
        // A Shape of size zero lends only its colour and the collider gives the form. One with a
        // size of its own is left to the Shape pass below, so an object is not drawn twice.
        if (!shape) add_collider(out.world, collider, default_color(object.name()));
        else if (shape->size == Vec3{0.0f}) add_collider(out.world, collider, shape->color);
    });
    world.each_live<Shape>([&](const Shape& shape) {
        // A zero size with no collider to borrow from falls back to 1 on each side.
        const Vec3 size = shape.size == Vec3{0.0f} ? Vec3{1.0f} : shape.size;
        if (shape.size == Vec3{0.0f} && shape.object().get<Collider>()) return;  // drawn as its collider
        add(out.world, shape.mesh, glm::scale(glm::translate(placed(shape.object()), shape.center), size), shape.color);
    });
    const float seconds = static_cast<float>(engine.time().unscaled_now());
    world.each_live<Figure>([&](const Figure& figure) { add_figure(out.world, figure, seconds); });
    world.each_live<GunModel>([&](const GunModel& gun) { add_gun(out.held, gun); });
    engine.effects().gather(engine.time().now(), out.world);
}

}  // namespace tharvos
