#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"

namespace tharvos {

class Behaviour;

// Running routines and delayed calls, each owned by a behaviour and ended with it. Each waits
// in scaled time, standing still while the time scale is 0, or in unscaled time, which runs on.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineId start(Behaviour& owner, Routine routine, const Time& time);
    bool running(RoutineId id) const;
    // Calls `op` once `seconds` of `base` time have passed.
    void call_later(Behaviour& owner, const OpInfo& op, double seconds, TimeBase base, const Time& time);

    // Routines whose wait is over resume, then delayed calls that are due run, each in the
    // order they were started, whichever time they wait in.
    void run_due(const Time& time);

    void end_owned_by(const Behaviour& owner);
    void clear();

private:
    struct Running {
        RoutineId id;
        Behaviour* owner;
        Routine::Handle handle;
        TimeBase base;
        double wake_at;
        bool resuming = false;   // its code is running right now
        bool cancelled = false;  // its owner ended while it ran: destroyed once it suspends
    };
    struct Delayed {
        Behaviour* owner;
        const OpInfo* op;
        TimeBase base;
        double due;
    };

    bool resume(std::size_t index, const Time& time);  // false once the routine has finished
    void compact();

    std::vector<Running> routines_;
    std::vector<Delayed> calls_;
    RoutineId next_id_ = 1;
    int depth_ = 0;  // > 0 while run_due is resuming: ended entries are compacted afterwards
};

}  // namespace tharvos
