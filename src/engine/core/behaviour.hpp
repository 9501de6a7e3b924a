#pragma once
#include <string_view>
#include <type_traits>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace tharvos {

class Engine;
class Store;
class Time;
struct TypeInfo;

// A component with hooks the engine calls. A behaviour belongs to one object; its type's
// registration (next to the class) says which fields scenes may set and which operations
// buttons may call.
class Behaviour {
public:
    virtual ~Behaviour() = default;

    Object& object() const { return *object_; }
    Engine& engine() const { return object_->engine(); }
    const TypeInfo& type() const { return *type_; }
    bool live() const { return object_->live(); }

protected:
    Behaviour() = default;

    // Hooks. Creation runs once, live or not; scene start once before the first frame the
    // behaviour is live; every frame while live (also while the time scale is 0).
    virtual void on_create() {}
    virtual void on_start() {}
    // Movement and physics: at a fixed rate in scaled time (Time::kFixedStep), before the frame's
    // every-frame hooks; none while the time scale is 0.
    virtual void on_fixed_step() {}
    virtual void on_frame() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_background() {}
    virtual void on_return() {}
    virtual void on_destroy() {}

    // Shortcuts into the engine for the code of a behaviour; the facade defines them
    // (engine/behaviour_shortcuts.cpp), so this layer needs nothing above it.
    Store& store() const;
    Time& time() const;
    void debug_log(std::string_view line) const;

    // Runs a routine at once up to its first wait; it ends with this behaviour.
    RoutineId start(Routine routine);
    bool running(RoutineId id) const;
    // Calls one of this behaviour's registered operations by name after `seconds` of scaled time.
    void invoke(std::string_view operation, double seconds);
    // The same in unscaled time: it comes due while the time scale is 0 too.
    void invoke_unscaled(std::string_view operation, double seconds);

private:
    friend class World;
    friend class SceneBuilder;
    friend struct HookProbe;
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool created_ = false;
    bool enabled_ = false;  // its last liveness hook was on_enable
    bool started_ = false;
    bool destroyed_ = false;
};

// The hooks the world keeps a list of behaviours for, so that a frame visits only those whose
// type has the hook.
enum HookBits : unsigned {
    kStartHook = 1u << 0,
    kFixedStepHook = 1u << 1,
    kFrameHook = 1u << 2,
    kBackgroundHooks = 1u << 3,  // background or return
    kEveryHook = (1u << 4) - 1,
};

// Which of those hooks a type overrides. A hook inherited untouched is still named as
// Behaviour's own; one overridden out of reach (private, or protected below Behaviour) cannot be
// named here at all, and counts as overridden.
#define THARVOS_HOOK_OVERRIDDEN(hook)                                                           \
    template <class T>                                                                          \
    static constexpr bool overrides_##hook() {                                                  \
        if constexpr (requires { &T::hook; })                                                   \
            return !std::is_same_v<decltype(&T::hook), void (Behaviour::*)()>;                  \
        else                                                                                    \
            return true;                                                                        \
    }
struct HookProbe {
    THARVOS_HOOK_OVERRIDDEN(on_start)
    THARVOS_HOOK_OVERRIDDEN(on_fixed_step)
    THARVOS_HOOK_OVERRIDDEN(on_frame)
    THARVOS_HOOK_OVERRIDDEN(on_background)
    THARVOS_HOOK_OVERRIDDEN(on_return)

    template <class T>
    static constexpr unsigned hooks_of() {
        return (overrides_on_start<T>() ? kStartHook : 0u) | (overrides_on_fixed_step<T>() ? kFixedStepHook : 0u) |
               (overrides_on_frame<T>() ? kFrameHook : 0u) |
               (overrides_on_background<T>() || overrides_on_return<T>() ? kBackgroundHooks : 0u);
    }
};
#undef THARVOS_HOOK_OVERRIDDEN

}  // namespace tharvos
