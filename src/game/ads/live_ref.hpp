#pragma once
#include <memory>

#include "engine/core/object.hpp"

namespace tharvos {

// A reference to a behaviour that goes empty as soon as its object is destroyed. Work the engine
// runs later (network callbacks posted to the frame) is not tied to the behaviour it is meant
// for, and a facade may outlive the wrapper it found at scene start, so they hold one of these,
// never a bare pointer.
template <class T>
class LiveRef {
public:
    LiveRef() = default;
    explicit LiveRef(T& behaviour) : behaviour_(&behaviour), lifetime_(behaviour.object().lifetime()) {}

    T* get() const { return lifetime_.expired() ? nullptr : behaviour_; }

private:
    T* behaviour_ = nullptr;
    std::weak_ptr<const void> lifetime_;
};

}  // namespace tharvos
