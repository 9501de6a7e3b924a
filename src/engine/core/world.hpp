#pragma once
#include <memory>
#include <span>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/built_objects.hpp"

namespace tharvos {

class Behaviour;
class Scheduler;

// The live objects and the order their hooks run in. Hooks run by execution order first,
// then creation order; a behaviour gets its scene start before its first frame as a live one.
class World {
public:
    explicit World(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Takes built objects in. At a scene load: creation hooks, enable hooks, then scene-start
    // hooks of the live behaviours, all at once. A copy made during play gets its creation hook
    // now and its scene start before its next frame.
    void adopt(BuiltObjects built, bool scene_load);

    void start_pending();  // scene starts due before this frame's hooks
    void run_fixed_step(); // fixed-step hooks
    void run_frame();      // every-frame hooks
    void background(bool going);

    // Destruction is deferred to flush(), so pointers stay valid for the rest of the frame.
    void destroy(Object& object);
    void destroy_scene();  // everything except objects kept across loads
    void destroy_everything();
    void flush();

    void liveness_changed(Object& object, bool now_live);
    // An object became live (shown, or moved under a live parent): a behaviour of it may be due
    // its scene start.
    void note_became_live() { starts_due_ = true; }

    // Objects whose transform changed, kept until whatever follows them (the physics) takes
    // them. Costs nothing while nothing moves.
    void note_moved(Object& object) { moved_.push_back(&object); }
    void forget_moved(Object& object);
    // The top of each subtree moved since the last take (an object under a moved one moved
    // with it), live or not, destroyed ones left out; valid until the next take. Moves made
    // while the caller walks them are noted for the next take.
    std::span<Object* const> take_moved();

    const std::vector<Object*>& objects() const { return order_; }  // creation order
    Object* find(std::string_view path) const;
    // The first live object (creation order) whose name or path ends in `name_or_path`.
    Object* find_named(std::string_view name_or_path) const;

    // Behaviours of exactly type T (not of types derived from it), by creation order.
    template <class T>
    T* find_first_live() const {
        for (Behaviour* b : of_type(typeid(T)))
            if (b->object().live()) return static_cast<T*>(b);
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_all_live() const {
        std::vector<T*> found;
        each_live<T>([&found](T& t) { found.push_back(&t); });
        return found;
    }
    // The same without building a list, for every-frame code.
    template <class T, class Visit>
    void each_live(Visit&& visit) const {
        for (Behaviour* b : of_type(typeid(T)))
            if (b->object().live()) visit(static_cast<T&>(*b));
    }

private:
    const std::vector<Behaviour*>& of_type(std::type_index type) const;
    void merge_incoming();
    template <class Hook>
    static void each_ordered(const std::vector<Behaviour*>& list, Hook hook);
    void mark_for_destruction(Object& object);
    void enable(Behaviour& b);
    void disable(Behaviour& b);

    Scheduler& scheduler_;
    // Before the objects: a dying object forgets its noted move.
    std::vector<Object*> moved_;   // noted moves, each object once
    std::vector<Object*> taking_;  // swapped with it, so neither reallocates in a steady frame
    std::vector<std::unique_ptr<Object>> owned_;
    std::vector<Object*> order_;
    // One list per hook, each sorted by (execution order, creation) and holding only the
    // behaviours whose type has that hook: most of a menu's behaviours (rectangles, texts,
    // images) have none, and a frame need not pass over them.
    std::vector<Behaviour*> unstarted_;    // not started yet, with a start, fixed-step or frame hook
    std::vector<Behaviour*> fixed_steps_;
    std::vector<Behaviour*> frames_;
    std::vector<Behaviour*> backgrounds_;  // background or return hooks
    std::vector<Behaviour*> incoming_;     // created this frame, merged before the next
    // Whether an unstarted behaviour may have become live since starts were last looked for;
    // while none can have, a frame does not look.
    bool starts_due_ = false;
    std::vector<Object*> doomed_;
    // Every behaviour by its exact type, in creation order: type look-ups run every frame, and
    // walking every object's components with dynamic_cast is far too slow for that.
    std::unordered_map<std::type_index, std::vector<Behaviour*>> by_type_;
};

}  // namespace tharvos
