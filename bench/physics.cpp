// Character movement and raycasts against a map-sized floor, the queries every frame makes.
#include <benchmark/benchmark.h>

#include "engine/physics/physics_world.hpp"

namespace {

using tharvos::ColliderShape;
using tharvos::PhysicsWorld;

// glm's constructor takes w first, so this is the identity: no rotation.
constexpr glm::quat kUpright{1.0f, 0.0f, 0.0f, 0.0f};

// A 60 by 1 by 60 m slab; both benchmarks centre it at y = -0.5, which puts its top face at y = 0.
ColliderShape floor_shape() {
    ColliderShape floor;
    floor.half_extents = {30.0f, 0.5f, 30.0f};
    return floor;
}

ColliderShape enemy_body() {
    ColliderShape body;
    body.kind = ColliderShape::Kind::Capsule;
    body.radius = 0.4f;
    body.height = 1.45f;
    return body;
}

// An enemy walking over open ground: 2 m/s at 60 frames a second, to and fro.
void BM_WalkOnFloor(benchmark::State& state) {
    PhysicsWorld world;
    world.add(floor_shape(), {0.0f, -0.5f, 0.0f}, kUpright, "", nullptr);
    // The argument is in thousandths of a metre: 10 starts the capsule 0.01 m above the floor, 0
    // in contact with it. Half the body's 1.45 m height, 0.725, lifts its centre to match.
    const float resting_height = static_cast<float>(state.range(0)) / 1000.0f;  // capsule bottom, metres
    const auto body = world.add(enemy_body(), {0.0f, 0.725f + resting_height, 0.0f}, kUpright, "", nullptr);
    int frame = 0;
    for (auto _ : state) {
        // Turns round every 300 frames: 300 steps of 2/60 m ask for 10 m out, then 10 m back, well
        // inside the floor's 30 m half-width.
        const float direction = (frame++ / 300) % 2 == 0 ? 1.0f : -1.0f;
        benchmark::DoNotOptimize(world.move_character(body, {direction * 2.0f / 60.0f, 0.0f, 0.0f}));
    }
}
BENCHMARK(BM_WalkOnFloor)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_RayOverFloor(benchmark::State& state) {
    PhysicsWorld world;
    world.add(floor_shape(), {0.0f, -0.5f, 0.0f}, kUpright, "", nullptr);
    // A row across the ray's path at z = 10, x from -12 to 9; the fifth body stands at x = 0,
    // straight ahead of the ray's start.
    for (int i = 0; i < 8; ++i)
        world.add(enemy_body(), {static_cast<float>(i) * 3.0f - 12.0f, 0.725f, 10.0f}, kUpright, "uzAIZombie", nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(world.raycast({0.0f, 1.6f, -10.0f}, {0.0f, 0.0f, 1.0f}, 100.0f));
}
BENCHMARK(BM_RayOverFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
