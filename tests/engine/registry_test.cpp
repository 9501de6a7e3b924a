// The registry refuses a second behaviour type under a name already taken: scenes, buttons
// and delayed calls find types by name, and would silently reach whichever came first.
#include <gtest/gtest.h>

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

namespace tharvos {

namespace {

class First : public Behaviour {};
class Second : public Behaviour {};

// A death test runs in a child process: not in the web build, which has none.
#if GTEST_HAS_DEATH_TEST
TEST(RegistryDeathTest, ATypeNameRegisteredTwiceEndsTheProgramWithOneLine) {
    Registry registry;
    EXPECT_TRUE(registry.add<First>("Spawner", [](TypeBuilder<First>&) {}));
    EXPECT_TRUE(registry.add<Second>("Other", [](TypeBuilder<Second>&) {}));
    EXPECT_EXIT(registry.add<Second>("Spawner", [](TypeBuilder<Second>&) {}), ::testing::ExitedWithCode(1),
                "^tharvos: behaviour type \"Spawner\" is registered twice\n$");
}
#endif
}  // namespace

}  // namespace tharvos
