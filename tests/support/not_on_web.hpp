#pragma once
// The web build runs its tests as wasm under node, one process with one thread, on node's view
// of the files: a test that needs more says why at its start and is skipped there.
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define THARVOS_NOT_ON_WEB(why) GTEST_SKIP() << "not in the web build: " << why
#else
#define THARVOS_NOT_ON_WEB(why) static_cast<void>(0)
#endif

namespace tharvos::testing {
inline constexpr const char* kNeedsProcesses = "it starts other processes (fork, system)";
inline constexpr const char* kNeedsThreads = "it posts work from a second thread";
}  // namespace tharvos::testing
