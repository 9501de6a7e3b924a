/*
 * Forwards a behaviour's shortcuts to the engine reached through its object, so none may be called
 * before object_ is set. Both invoke forms share one helper and differ only in the time base they
 * pass to the scheduler.
 */
#include "engine/core/behaviour.hpp"

#include <fmt/format.h>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"

namespace tharvos {

Store& Behaviour::store() const { return engine().store(); }
Time& Behaviour::time() const { return engine().time(); }
void Behaviour::debug_log(std::string_view line) const { engine().log().write(line); }

RoutineId Behaviour::start(Routine routine) {
    return engine().scheduler().start(*this, std::move(routine), engine().time());
}

bool Behaviour::running(RoutineId id) const { return engine().scheduler().running(id); }

namespace {

void call_later(Behaviour& self, std::string_view operation, double seconds, TimeBase base) {
    const OpInfo* op = self.type().op(operation);
    // A delayed call has no value to pass on, so an operation that takes an argument is refused
    // like an unknown name: one log line, and nothing is scheduled.
    if (!op || op->arg != ArgKind::None) {
        self.engine().log().write(fmt::format("{} on \"{}\": no operation \"{}\" to invoke", self.type().name,
                                              self.object().path(), operation));
        return;
    }
    self.engine().scheduler().call_later(self, *op, seconds, base, self.engine().time());
}

}  // namespace

void Behaviour::invoke(std::string_view operation, double seconds) {
    call_later(*this, operation, seconds, TimeBase::Scaled);
}

void Behaviour::invoke_unscaled(std::string_view operation, double seconds) {
    call_later(*this, operation, seconds, TimeBase::Unscaled);
}

}  // namespace tharvos
