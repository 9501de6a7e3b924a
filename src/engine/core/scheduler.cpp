/*
 * Resumes waiting coroutines and fires delayed operations once their time has come. start runs a
 * routine to its first wait, resume turns that wait into a wake-up time, and run_due, given the
 * current Time, picks up what is due. Code run from here may start or end other entries, so the
 * loops go by index, and ended entries are only emptied (null handle or owner) until compact
 * removes them. depth_ tells start and end_owned_by that such code is running and removal must
 * wait.
 */
#include "engine/core/scheduler.hpp"

#include <algorithm>

namespace tharvos {

namespace {
// 1/60 s steps do not add up exactly; a wait counts as over within a microsecond.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() { clear(); }

RoutineId Scheduler::start(Behaviour& owner, Routine routine, const Time& time) {
    Routine::Handle handle = routine.release();
    // An empty Routine gets id 0, which no real routine has since next_id_ begins at 1.
    if (!handle) return 0;
    const RoutineId id = next_id_++;
    routines_.push_back({id, &owner, handle, TimeBase::Scaled, time.now()});
    resume(routines_.size() - 1, time);
    if (depth_ == 0) compact();
    return id;
}

bool Scheduler::resume(std::size_t index, const Time& time) {
    ++depth_;
    Routine::Handle handle = routines_[index].handle;
    routines_[index].resuming = true;
    handle.resume();
    --depth_;
    // The vector may have grown while the routine ran: index again.
    Running& entry = routines_[index];
    entry.resuming = false;
    // A routine may end its own owner (an enemy removing its body); its frame can only go now
    // that it is suspended again.
    if (handle.done() || entry.cancelled) {
        handle.destroy();
        entry.handle = {};
        return false;
    }
    entry.base = handle.promise().wait_base;
    // Counted from the present time, not from the old wake-up time: a routine due at 1.000 but
    // resumed at 1.010 that waits one more second wakes at 2.010.
    entry.wake_at = time.now(entry.base) + handle.promise().wait_seconds;
    return true;
}

bool Scheduler::running(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [id](const Running& r) { return r.id == id && r.handle && !r.cancelled; });
}

void Scheduler::call_later(Behaviour& owner, const OpInfo& op, double seconds, TimeBase base, const Time& time) {
    calls_.push_back({&owner, &op, base, time.now(base) + seconds});
}

void Scheduler::run_due(const Time& time) {
    // The count is taken beforehand, so a routine started during this pass is not resumed again in
    // it, even after a wait of 0.
    const std::size_t routine_count = routines_.size();
    for (std::size_t i = 0; i < routine_count; ++i) {
        const Running& r = routines_[i];
        if (r.handle && r.wake_at <= time.now(r.base) + kTimeEpsilon) resume(i, time);
    }

    const std::size_t call_count = calls_.size();
    for (std::size_t i = 0; i < call_count; ++i) {
        if (!calls_[i].owner || calls_[i].due > time.now(calls_[i].base) + kTimeEpsilon) continue;
        // Copied and marked spent before the call, since the operation may add delayed calls and
        // move the vector's storage.
        Delayed call = calls_[i];
        calls_[i].owner = nullptr;
        ++depth_;
        call.op->call(*call.owner, OpArg{});
        --depth_;
    }
    compact();
}

void Scheduler::end_owned_by(const Behaviour& owner) {
    for (auto& r : routines_) {
        if (r.owner != &owner || !r.handle) continue;
        // A coroutine's frame must not be destroyed while its code runs, so resume does it after
        // the routine suspends.
        if (r.resuming) {
            r.cancelled = true;
            continue;
        }
        r.handle.destroy();
        r.handle = {};
    }
    for (auto& c : calls_)
        if (c.owner == &owner) c.owner = nullptr;
    if (depth_ == 0) compact();
}

void Scheduler::compact() {
    std::erase_if(routines_, [](const Running& r) { return !r.handle; });
    std::erase_if(calls_, [](const Delayed& c) { return !c.owner; });
}

void Scheduler::clear() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    calls_.clear();
}

}  // namespace tharvos
