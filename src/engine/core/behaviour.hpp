#pragma once
#include <string_view>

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
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool created_ = false;
    bool enabled_ = false;  // its last liveness hook was on_enable
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace tharvos
