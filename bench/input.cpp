// One frame of input with every device busy: keys going down and up, a pad stick and trigger,
// mouse motion, two fingers, then the frame's combination and the reads the player's controls
// make. Counts the heap allocations a steady frame makes (there should be none).
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC takes the replaced pair for the built-in one and warns that malloc's memory reaches free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace tharvos;

// The names the player's controls read every frame.
constexpr std::array kButtons = {"Left", "Right", "Forward", "Back", "Fire", "Zoom", "Reload", "Fire Mode", "Jump",
                                 "Crouch", "Prone", "Sprint", "Lean Left", "Lean Right", "Use", "Toggle Camera",
                                 "Throw Grenade", "Melee Attack", "Toggle Flashlight", "Holster Weapon",
                                 "Drop Weapon", "Bullet Time", "Pause", "Select Next Weapon", "Select Weapon 1"};
constexpr std::array kAxes = {"Joystick Move X", "Joystick Move Y", "Joystick Look X", "Joystick Look Y",
                              "Mouse X",         "Mouse Y",         "Xbox R Trigger",  "Xbox L Trigger",
                              "Xbox Dpad X",     "Xbox Dpad Y",     "Mouse Scroll Wheel"};

Input mapped_input() {
    std::string error;
    Input input;
    if (const auto map = read_input_map(std::string(THARVOS_ASSETS_DIR) + "/config/input.json", error))
        input.use_map(*map);
    return input;
}

// What the devices write between two frames; `frame` varies it so edges keep happening.
void write_devices(Input& input, long frame) {
    const bool odd = frame % 2 == 1;
    odd ? input.press_key(InputSource::Keyboard, "W") : input.release_key(InputSource::Keyboard, "W");
    odd ? input.press_key(InputSource::Mouse, "Mouse Left") : input.release_key(InputSource::Mouse, "Mouse Left");
    input.move_axis(InputSource::Controller, "Pad Left Stick X", odd ? 0.5f : -0.5f);
    input.move_axis(InputSource::Controller, "Pad Right Trigger", odd ? 1.0f : 0.0f);
    input.move_axis(InputSource::Mouse, "Mouse X", 3.0f);
    input.move_axis(InputSource::Mouse, "Mouse Y", -2.0f);
    const auto x = static_cast<float>(frame % 1280);
    input.pointer_down(InputSource::Touch, 1, {x, 100.0f});
    input.pointer_move(InputSource::Touch, 1, {x + 1.0f, 101.0f});
    odd ? input.pointer_down(InputSource::Touch, 2, {900.0f, 500.0f}) : input.pointer_up(InputSource::Touch, 2);
    input.set_button(InputSource::Touch, "Jump", odd);
}

void BM_InputFrame(benchmark::State& state) {
    Input input = mapped_input();
    std::array<ButtonId, kButtons.size()> buttons{};
    std::array<AxisId, kAxes.size()> axes{};
    for (std::size_t i = 0; i < kButtons.size(); ++i) buttons[i] = input.button_id(kButtons[i]);
    for (std::size_t i = 0; i < kAxes.size(); ++i) axes[i] = input.axis_id(kAxes[i]);
    long frame = 0;
    for (int i = 0; i < 4; ++i) {  // warm-up: every name written once, every list at its size
        write_devices(input, frame++);
        input.begin_frame(1.0 / 60.0);
    }
    const long before = allocations.load();
    for (auto _ : state) {
        write_devices(input, frame++);
        input.begin_frame(1.0 / 60.0);
        int seen = 0;
        for (ButtonId id : buttons) seen += input.held(id) + input.pressed(id) + input.released(id);
        float sum = 0.0f;
        for (AxisId id : axes) sum += input.axis(id) + input.raw_axis(id);
        benchmark::DoNotOptimize(seen);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(input.pointers().size());
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InputFrame)->Unit(benchmark::kNanosecond);

// The same reads by name, as code that does not keep ids makes them.
void BM_ReadsByName(benchmark::State& state) {
    Input input = mapped_input();
    write_devices(input, 1);
    input.begin_frame(1.0 / 60.0);
    for (auto _ : state) {
        int seen = 0;
        for (const char* name : kButtons) seen += input.held(name) + input.pressed(name) + input.released(name);
        float sum = 0.0f;
        for (const char* name : kAxes) sum += input.axis(name) + input.raw_axis(name);
        benchmark::DoNotOptimize(seen);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadsByName)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
