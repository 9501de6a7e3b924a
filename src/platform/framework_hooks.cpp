#include "platform/framework_hooks.hpp"

namespace tharvos::hooks {

namespace {
// Constant-initialised, so it is empty before any static initialiser of the game registers.
constinit FrameworkHooks registered{};
}  // namespace

void register_hooks(const FrameworkHooks& hooks) { registered = hooks; }
const FrameworkHooks& registered_hooks() { return registered; }

}  // namespace tharvos::hooks
