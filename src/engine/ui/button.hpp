#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

namespace tharvos {

// One operation a button calls when clicked: a registered operation of a component on the
// target object, with its argument. Written in scenes as
//     {"target": "GameManager", "call": "GameManager.Next2"}  or with "arg": 3
struct ButtonBinding {
    Behaviour* target = nullptr;
    const OpInfo* op = nullptr;
    OpArg arg;
};

template <>
struct FieldCodec<ButtonBinding> {
    static std::string assign(ButtonBinding& out, const nlohmann::json& v, const SceneRefs& refs);
};

// A clickable UI object. A click runs its bindings in order, if the button is live and
// interactable, with the UI click. Clicks and touches reach it through UiEvents, over its UiRect.
class Button : public Behaviour {
public:
    std::vector<ButtonBinding> onClick;
    bool interactable = true;

    bool click();  // false when the button could not be clicked

    // Never shared by two buttons in one run, so a press can be matched to its release
    // without keeping a pointer to a button that may be gone by then.
    uint64_t serial() const { return serial_; }

private:
    static inline uint64_t next_serial_ = 0;
    uint64_t serial_ = ++next_serial_;
};

}  // namespace tharvos
