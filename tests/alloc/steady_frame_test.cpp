// A steady frame of play allocates nothing: a map scene in its second wave, enemies walking
// after a player who runs round the map. Its own program, because it replaces the global
// operator new to count every allocation the process makes.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/services/ad_journal.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/stage/enemy_spawner.hpp"
#include "platform/fps/player.hpp"
#include "platform/npc/health.hpp"
#include "support/map_game.hpp"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size, std::size_t alignment = 0) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = alignment ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                        : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace tharvos {
namespace {

constexpr float kRunRadius = 12.0f;  // metres: the player outruns the enemies, so they keep walking
constexpr float kRunSpeed = 4.0f;    // metres per second
constexpr int kWarmUpFrames = 120;
constexpr int kCountedFrames = 600;

TEST(SteadyFrame, AllocatesNothing) {
    testing::MapGame game;
    MenuManager::CheckMap = 1;
    MenuManager::Checkstage = 11;
    ASSERT_EQ(game.load("IndustryScene"), "");
    game.frames(1);
    for (auto* enemy : game.engine().world().find_all_live<npc::Health>()) enemy->take_damage(1e6f);
    game.seconds(5.0);  // the banner, then the second wave; the first wave's bodies are gone by then
    ASSERT_EQ(EnemySpawner::RandVal, 7) << "the second wave did not start";

    Object& player = *game.engine().world().find("Player");
    // The enemies shoot: a player who cannot die keeps the wave fighting to the end.
    player.get<fps::Player>()->hit_points = 1e9f;
    const Vec3 centre{0.0f, player.world_position().y, 0.0f};
    double angle = 0.0;
    const auto run_frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            angle += kRunSpeed / kRunRadius / 60.0;
            player.set_world_position(centre + kRunRadius * Vec3{std::cos(angle), 0.0f, std::sin(angle)});
            game.frames(1);
        }
    };
    run_frames(kWarmUpFrames);
    const Vec3 enemy_before = game.engine().world().find_all_live<npc::Health>().front()->object().world_position();

    counting = true;
    run_frames(kCountedFrames);
    counting = false;

    const auto enemies = game.engine().world().find_all_live<npc::Health>();
    ASSERT_EQ(enemies.size(), 7u) << "the wave must still be playing";
    EXPECT_GT(glm::distance(enemies.front()->object().world_position(), enemy_before), 1.0f) << "enemies must walk";
    EXPECT_EQ(allocations.load(), 0) << "allocations in " << kCountedFrames << " steady frames";
}

// The video network is asked whether its placement is ready every frame, and the journal keeps
// each question. A placement's name longer than a short string's own room (15 characters
// natively, 10 on the web) once cost an allocation per frame.
TEST(SteadyFrame, AnAdAskedAboutEveryFrameAllocatesNothing) {
    AdJournal journal;
    constexpr std::string_view kPlacement = "rewarded video before the next stage";
    const auto ask = [&](uint64_t frame) { journal.add(frame, AdNetwork::Video, "ready?", AdKind::Rewarded, kPlacement); };
    ask(0);  // the journal's first sight of each text
    allocations = 0;
    counting = true;
    for (uint64_t frame = 1; frame <= AdJournal::kKeptEntries + 10; ++frame) ask(frame);  // round the ring
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(journal.back().id, kPlacement);
    EXPECT_EQ(journal.back().frame, AdJournal::kKeptEntries + 10);
}

}  // namespace
}  // namespace tharvos
