/*
 * Owns the scene's objects and drives their behaviours through creation, enabling, start, steps
 * and destruction. adopt takes in built objects and queues their behaviours in incoming_;
 * merge_incoming sorts them into one list per group of hooks, which start_pending, run_fixed_step,
 * run_frame and background walk in execution order. The flags created_, enabled_, started_ and
 * destroyed_ decide which hooks a behaviour may still get. Destruction has two stages: marking
 * runs the hooks and ends routines at once, while the memory stays until flush.
 */
#include "engine/core/world.hpp"

#include <algorithm>

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scheduler.hpp"

namespace tharvos {

namespace {

bool runs_before(const Behaviour* a, const Behaviour* b) { return a->type().order < b->type().order; }

// A type with only step or frame hooks must pass through unstarted_ too, because run_fixed_step
// and run_frame skip a behaviour until started_ is set there.
constexpr unsigned kStartedForHooks = kStartHook | kFixedStepHook | kFrameHook;

// Adds the sorted `incoming` behaviours that have one of `hooks` to the sorted `list`; the merge
// is stable, so of equal orders the older stay first.
void merge_into(std::vector<Behaviour*>& list, const std::vector<Behaviour*>& incoming, unsigned hooks) {
    // Kept as an index, since push_back may move the storage and would invalidate an iterator.
    const auto middle = static_cast<std::ptrdiff_t>(list.size());
    for (Behaviour* b : incoming)
        if (b->type().hooks & hooks) list.push_back(b);
    std::inplace_merge(list.begin(), list.begin() + middle, list.end(), runs_before);
}

}  // namespace

// Enable and disable hooks alternate, whatever mix of shows, hides and destruction (also during
// creation) brings them about.
void World::enable(Behaviour& b) {
    if (b.enabled_ || b.destroyed_) return;
    // Set before the hook runs, so a hook that shows or hides its own object meets the new state
    // and is not entered twice.
    b.enabled_ = true;
    b.on_enable();
}

void World::disable(Behaviour& b) {
    if (!b.enabled_) return;
    b.enabled_ = false;
    b.on_disable();
}

World::~World() { destroy_everything(); }

void World::merge_incoming() {
    if (incoming_.empty()) return;
    std::stable_sort(incoming_.begin(), incoming_.end(), runs_before);
    merge_into(unstarted_, incoming_, kStartedForHooks);
    merge_into(fixed_steps_, incoming_, kFixedStepHook);
    merge_into(frames_, incoming_, kFrameHook);
    merge_into(backgrounds_, incoming_, kBackgroundHooks);
    incoming_.clear();
}

template <class Hook>
void World::each_ordered(const std::vector<Behaviour*>& list, Hook hook) {
    // Index loop: hooks may add behaviours (to incoming_) but never reorder this list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b->destroyed_) hook(*b);
    }
}

void World::adopt(BuiltObjects built, bool scene_load) {
    std::vector<Behaviour*> fresh;
    for (auto& object : built.objects) {
        order_.push_back(object.get());
        for (const auto& c : object->components()) {
            fresh.push_back(c.get());
            // typeid through a reference gives the class the behaviour was made as, so of_type
            // finds exact classes and not those derived from the one asked for.
            const Behaviour& component = *c;
            by_type_[typeid(component)].push_back(c.get());
        }
        owned_.push_back(std::move(object));
    }
    std::stable_sort(fresh.begin(), fresh.end(), runs_before);
    // A creation hook may destroy its own object (a second copy of a singleton): the behaviours
    // of that object not yet created are then never created.
    for (Behaviour* b : fresh) {
        if (b->destroyed_) continue;
        // From here on liveness_changed may enable this behaviour, so a creation hook that shows
        // its object enables it early and the pass below then does nothing for it.
        b->created_ = true;
        b->on_create();
    }
    for (Behaviour* b : fresh)
        if (b->live()) enable(*b);
    // Queued instead of merged, because adopt may be called from a hook while each_ordered is
    // walking one of the lists.
    incoming_.insert(incoming_.end(), fresh.begin(), fresh.end());
    starts_due_ = true;
    if (!scene_load) return;
    // A scene load starts its live behaviours before returning. Merging first leaves the hidden
    // ones in unstarted_, where start_pending finds them once they are shown.
    merge_incoming();
    for (Behaviour* b : fresh)
        if (!b->destroyed_ && !b->started_ && b->live()) {
            b->started_ = true;
            b->on_start();
        }
    std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_; });
}

void World::start_pending() {
    merge_incoming();
    if (!starts_due_) return;
    starts_due_ = false;  // a start below that shows an object earlier in the list sets it again
    each_ordered(unstarted_, [](Behaviour& b) {
        if (!b.started_ && b.live()) {
            b.started_ = true;
            b.on_start();
        }
    });
    // Behaviours that are still hidden stay listed and start in a later call.
    std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_ || b->destroyed_; });
}

void World::run_fixed_step() {
    each_ordered(fixed_steps_, [](Behaviour& b) {
        if (b.started_ && b.live()) b.on_fixed_step();
    });
}

void World::run_frame() {
    each_ordered(frames_, [](Behaviour& b) {
        if (b.started_ && b.live()) b.on_frame();
    });
}

void World::background(bool going) {
    each_ordered(backgrounds_, [going](Behaviour& b) {
        if (!b.live()) return;
        if (going) b.on_background();
        else b.on_return();
    });
}

void World::liveness_changed(Object& object, bool now_live) {
    for (const auto& c : object.components()) {
        // A behaviour not yet created is left to adopt, which enables it after the creation hooks
        // have run.
        if (!c->created_ || c->destroyed_) continue;
        if (now_live) enable(*c);
        else disable(*c);
    }
    // A child switched off itself was not live before and is not now, so its whole branch is
    // skipped.
    for (Object* child : object.children())
        if (child->active()) liveness_changed(*child, now_live);
}

void World::mark_for_destruction(Object& object) {
    if (object.destroyed()) return;
    for (const auto& c : object.components()) {
        if (c->destroyed_) continue;
        if (c->created_) {
            disable(*c);
            c->on_destroy();
        }
        c->destroyed_ = true;
        // Comes after the hooks, so a routine or delayed call that on_disable or on_destroy has
        // just started is ended as well.
        scheduler_.end_owned_by(*c);
    }
    // The object is marked after its children, so their hooks still find it.
    for (Object* child : object.children()) mark_for_destruction(*child);
    object.mark_destroyed();
    doomed_.push_back(&object);
}

void World::destroy(Object& object) {
    mark_for_destruction(object);
    // A living parent outlasts the next flush and must not keep a child that flush frees. Under a
    // destroyed parent both go together, so the link can stay.
    if (object.parent() && !object.parent()->destroyed()) object.set_parent(nullptr);
}

void World::destroy_scene() {
    for (Object* o : order_)
        if (!o->parent() && !o->survives_loads()) mark_for_destruction(*o);
    flush();
}

void World::destroy_everything() {
    for (Object* o : order_)
        if (!o->parent()) mark_for_destruction(*o);
    flush();
}

void World::flush() {
    if (doomed_.empty()) return;
    const auto gone = [](const Behaviour* b) { return b->destroyed_; };
    // The lists hold plain pointers and the tests read flags inside the behaviours and objects, so
    // all of these are cleaned before owned_ frees the memory. For the same reason flush must not
    // run while a list is being walked.
    for (auto* list : {&unstarted_, &fixed_steps_, &frames_, &backgrounds_, &incoming_}) std::erase_if(*list, gone);
    for (auto& [type, behaviours] : by_type_) std::erase_if(behaviours, [](Behaviour* b) { return b->destroyed_; });
    std::erase_if(order_, [](Object* o) { return o->destroyed(); });
    std::erase_if(owned_, [](const std::unique_ptr<Object>& o) { return o->destroyed(); });
    doomed_.clear();
}

void World::forget_moved(Object& object) { std::erase(moved_, &object); }

// Hands over the moved objects that have no moved ancestor, as handling a top covers what hangs
// below it. The span points into taking_ and holds until the next call.
std::span<Object* const> World::take_moved() {
    taking_.clear();
    taking_.swap(moved_);
    const auto under_moved = [](const Object& o) {
        for (const Object* p = o.parent(); p; p = p->parent())
            if (p->moved_) return true;
        return false;
    };
    // The tops first, in the order they moved; every flag is read before any is cleared.
    std::size_t tops = 0;
    // With A, its child A1 and B moved in that order, A stays first, A1 is passed over and B swaps
    // with it, giving A, B, A1 and two tops.
    for (std::size_t i = 0; i < taking_.size(); ++i)
        if (!taking_[i]->destroyed() && !under_moved(*taking_[i])) std::swap(taking_[tops++], taking_[i]);
    for (Object* o : taking_) o->moved_ = false;
    return {taking_.data(), tops};
}

// The reference is to the live list, which adopt extends and flush shrinks.
const std::vector<Behaviour*>& World::of_type(std::type_index type) const {
    static const std::vector<Behaviour*> kNone;
    const auto it = by_type_.find(type);
    return it == by_type_.end() ? kNone : it->second;
}

Object* World::find(std::string_view path) const {
    for (Object* o : order_)
        if (!o->destroyed() && !o->parent()) {
            const auto slash = path.find('/');
            if (o->name() != path.substr(0, slash)) continue;
            if (slash == std::string_view::npos) return o;
            // When the rest of the path is not under this top object, the search goes on to the
            // next one of the same name. Hidden objects are found too.
            if (Object* found = o->find(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

Object* World::find_named(std::string_view name_or_path) const {
    // An exact match that is hidden does not end the search; a live object whose path ends in the
    // name is taken instead.
    if (Object* exact = find(name_or_path); exact && exact->live()) return exact;
    for (Object* o : order_) {
        if (!o->live()) continue;
        const std::string path = o->path();
        // The end of the path must match from a slash on: "Panel/Title" finds "Canvas/Panel/Title"
        // but not "Canvas/SidePanel/Title". Comparing sizes first keeps the subtractions from
        // wrapping below zero.
        if (path.size() >= name_or_path.size() &&
            path.compare(path.size() - name_or_path.size(), name_or_path.size(), name_or_path) == 0 &&
            (path.size() == name_or_path.size() || path[path.size() - name_or_path.size() - 1] == '/'))
            return o;
    }
    return nullptr;
}

}  // namespace tharvos
