#include "engine/core/behaviour.hpp"

#include <fmt/format.h>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"

namespace tharvos {

Store& Behaviour::store() const { return engine().store(); }
Time& Behaviour::time() const { return engine().time(); }
void Behaviour::debug_log(std::string_view line) const { engine().log().write(line); }

RoutineId Behaviour::start(Routine routine) {
    return engine().scheduler().start(*this, std::move(routine), engine().time().now());
}

bool Behaviour::running(RoutineId id) const { return engine().scheduler().running(id); }

void Behaviour::invoke(std::string_view operation, double seconds) {
    const OpInfo* op = type().op(operation);
    if (!op || op->arg != ArgKind::None) {
        debug_log(fmt::format("{} on \"{}\": no operation \"{}\" to invoke", type().name, object().path(), operation));
        return;
    }
    engine().scheduler().call_later(*this, *op, engine().time().now() + seconds);
}

}  // namespace tharvos
