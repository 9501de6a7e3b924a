/*
 * Turns touch, stick, mouse and button input into the control fields inherited from fps::Controls,
 * once per call of evaluate. on_create resolves the input names and on_start finds the player and
 * its collider; evaluate depends on both. It then fills movement, look, crosshair, triggers, pad
 * and wheel in turn, and ends with the buttons listed in kButtonReads. The other two tables serve
 * registration only, giving the inherited fields their scene names. Hold, press and latch fields
 * carry state between frames, so an early return leaves old values standing.
 */
#include "game/controls/input_control.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "platform/fps/player.hpp"

namespace tharvos {

namespace {

// Triggers count as held only strictly above this.
constexpr float kTriggerThreshold = 0.1f;

// Keeps a button and a stick pushed the same way from adding up past full speed: 1 + 0.5 gives 1,
// not 1.5.
float clamp_unit(float value) { return std::clamp(value, -1.0f, 1.0f); }

// -1 for the negative side alone, +1 for the positive side alone, 0 for both or neither.
float button_axis(bool negative, bool positive) {
    // Equal flags cover both cases that cancel out, so below this line exactly one side is down.
    if (negative == positive) return 0.0f;
    return positive ? 1.0f : -1.0f;
}

}  // namespace


// One row per control that is a plain button query; a name may appear in several rows, as "Use"
// does for held, pressed and released. The row's index also selects its resolved name in
// names_.buttons, so that array has to hold as many entries as this one. fireHold and zoomHold are
// left out because evaluate combines them with a trigger. The size in the type has to change along
// with the rows.
const std::array<InputControl::ButtonRead, 39> InputControl::kButtonReads = {{
    {&fps::Controls::firePress, "Fire", Read::Pressed},
    {&fps::Controls::zoomPress, "Zoom", Read::Pressed},
    {&fps::Controls::reloadPress, "Reload", Read::Pressed},
    {&fps::Controls::fireModePress, "Fire Mode", Read::Pressed},
    {&fps::Controls::jumpHold, "Jump", Read::Held},
    {&fps::Controls::jumpPress, "Jump", Read::Pressed},
    {&fps::Controls::crouchHold, "Crouch", Read::Held},
    {&fps::Controls::proneHold, "Prone", Read::Held},
    {&fps::Controls::sprintHold, "Sprint", Read::Held},
    {&fps::Controls::leanLeftHold, "Lean Left", Read::Held},
    {&fps::Controls::leanRightHold, "Lean Right", Read::Held},
    {&fps::Controls::useHold, "Use", Read::Held},
    {&fps::Controls::usePress, "Use", Read::Pressed},
    {&fps::Controls::usePressUp, "Use", Read::Released},
    {&fps::Controls::toggleCameraHold, "Toggle Camera", Read::Held},
    {&fps::Controls::toggleCameraDown, "Toggle Camera", Read::Pressed},
    {&fps::Controls::grenadeHold, "Throw Grenade", Read::Held},
    {&fps::Controls::meleePress, "Melee Attack", Read::Pressed},
    {&fps::Controls::flashlightPress, "Toggle Flashlight", Read::Pressed},
    {&fps::Controls::holsterPress, "Holster Weapon", Read::Pressed},
    {&fps::Controls::dropPress, "Drop Weapon", Read::Pressed},
    {&fps::Controls::bulletTimePress, "Bullet Time", Read::Pressed},
    {&fps::Controls::deadzonePress, "Toggle Deadzone Aiming", Read::Pressed},
    {&fps::Controls::helpPress, "Help", Read::Pressed},
    {&fps::Controls::menuPress, "Main Menu", Read::Pressed},
    {&fps::Controls::pausePress, "Pause", Read::Pressed},
    {&fps::Controls::selectNextPress, "Select Next Weapon", Read::Pressed},
    {&fps::Controls::selectPrevPress, "Select Previous Weapon", Read::Pressed},
    {&fps::Controls::selectGrenPress, "Select Next Grenade", Read::Pressed},
    {&fps::Controls::selectWeap1Press, "Select Weapon 1", Read::Pressed},
    {&fps::Controls::selectWeap2Press, "Select Weapon 2", Read::Pressed},
    {&fps::Controls::selectWeap3Press, "Select Weapon 3", Read::Pressed},
    {&fps::Controls::selectWeap4Press, "Select Weapon 4", Read::Pressed},
    {&fps::Controls::selectWeap5Press, "Select Weapon 5", Read::Pressed},
    {&fps::Controls::selectWeap6Press, "Select Weapon 6", Read::Pressed},
    {&fps::Controls::selectWeap7Press, "Select Weapon 7", Read::Pressed},
    {&fps::Controls::selectWeap8Press, "Select Weapon 8", Read::Pressed},
    {&fps::Controls::selectWeap9Press, "Select Weapon 9", Read::Pressed},
    {&fps::Controls::selectWeap0Press, "Select Weapon 0", Read::Pressed},
}};

// Pairs registered names with members, for the registration at the end of the file. A row here
// exposes a field but does not fill it: that takes a row in kButtonReads or a line in evaluate.
// The names are what the engine knows the fields by, so renaming one changes the registered field.
const std::array<InputControl::BoolField, 56> InputControl::kBoolFields = {{
    {"fireHold", &fps::Controls::fireHold},
    {"firePress", &fps::Controls::firePress},
    {"reloadPress", &fps::Controls::reloadPress},
    {"fireModePress", &fps::Controls::fireModePress},
    {"jumpHold", &fps::Controls::jumpHold},
    {"jumpPress", &fps::Controls::jumpPress},
    {"crouchHold", &fps::Controls::crouchHold},
    {"proneHold", &fps::Controls::proneHold},
    {"sprintHold", &fps::Controls::sprintHold},
    {"zoomHold", &fps::Controls::zoomHold},
    {"zoomPress", &fps::Controls::zoomPress},
    {"leanLeftHold", &fps::Controls::leanLeftHold},
    {"leanRightHold", &fps::Controls::leanRightHold},
    {"useHold", &fps::Controls::useHold},
    {"usePress", &fps::Controls::usePress},
    {"usePressUp", &fps::Controls::usePressUp},
    {"toggleCameraHold", &fps::Controls::toggleCameraHold},
    {"toggleCameraDown", &fps::Controls::toggleCameraDown},
    {"grenadeHold", &fps::Controls::grenadeHold},
    {"deadzonePress", &fps::Controls::deadzonePress},
    {"meleePress", &fps::Controls::meleePress},
    {"flashlightPress", &fps::Controls::flashlightPress},
    {"holsterPress", &fps::Controls::holsterPress},
    {"dropPress", &fps::Controls::dropPress},
    {"bulletTimePress", &fps::Controls::bulletTimePress},
    {"moveHold", &fps::Controls::moveHold},
    {"movePress", &fps::Controls::movePress},
    {"throwHold", &fps::Controls::throwHold},
    {"helpPress", &fps::Controls::helpPress},
    {"menuPress", &fps::Controls::menuPress},
    {"pausePress", &fps::Controls::pausePress},
    {"selectNextPress", &fps::Controls::selectNextPress},
    {"selectPrevPress", &fps::Controls::selectPrevPress},
    {"selectGrenPress", &fps::Controls::selectGrenPress},
    {"selectWeap1Press", &fps::Controls::selectWeap1Press},
    {"selectWeap2Press", &fps::Controls::selectWeap2Press},
    {"selectWeap3Press", &fps::Controls::selectWeap3Press},
    {"selectWeap4Press", &fps::Controls::selectWeap4Press},
    {"selectWeap5Press", &fps::Controls::selectWeap5Press},
    {"selectWeap6Press", &fps::Controls::selectWeap6Press},
    {"selectWeap7Press", &fps::Controls::selectWeap7Press},
    {"selectWeap8Press", &fps::Controls::selectWeap8Press},
    {"selectWeap9Press", &fps::Controls::selectWeap9Press},
    {"selectWeap0Press", &fps::Controls::selectWeap0Press},
    {"leftHold", &fps::Controls::leftHold},
    {"rightHold", &fps::Controls::rightHold},
    {"forwardHold", &fps::Controls::forwardHold},
    {"backHold", &fps::Controls::backHold},
    {"xboxDpadLeftHold", &fps::Controls::xboxDpadLeftHold},
    {"xboxDpadRightHold", &fps::Controls::xboxDpadRightHold},
    {"xboxDpadUpHold", &fps::Controls::xboxDpadUpHold},
    {"xboxDpadDownHold", &fps::Controls::xboxDpadDownHold},
    {"xboxDpadLeftPress", &fps::Controls::xboxDpadLeftPress},
    {"xboxDpadRightPress", &fps::Controls::xboxDpadRightPress},
    {"xboxDpadUpPress", &fps::Controls::xboxDpadUpPress},
    {"xboxDpadDownPress", &fps::Controls::xboxDpadDownPress},
}};

// Mixes results with one setting: deadzone is read by evaluate and not written there, while the
// other values are overwritten on every full pass.
const std::array<InputControl::FloatField, 8> InputControl::kFloatFields = {{
    {"mouseWheel", &fps::Controls::mouseWheel},
    {"moveXButton", &fps::Controls::moveXButton},
    {"moveYButton", &fps::Controls::moveYButton},
    {"deadzone", &fps::Controls::deadzone},
    {"moveX", &fps::Controls::moveX},
    {"moveY", &fps::Controls::moveY},
    {"lookX", &fps::Controls::lookX},
    {"lookY", &fps::Controls::lookY},
}};

// Cuts off small stick movement and stretches the rest so that output grows from 0 at the edge of
// the zone instead of jumping. With a deadzone of 0.25, a stick at (0, 0.5) has length 0.5 and
// gives (0, 0.25 / 0.75), about (0, 0.33); at (0, 1) it gives (0, 1). The deadzone must stay below
// 1, where the divisor becomes zero. The result is not limited to length 1.
Vec2 scaled_radial_dead_zone(Vec2 stick, float deadzone) {
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    if (length < deadzone) return Vec2{0.0f};
    // With a deadzone of 0 a resting stick gets past the test above, and the length check then
    // prevents 0 / 0.
    const Vec2 direction = length > 0.0f ? stick / length : Vec2{0.0f};
    return direction * ((length - deadzone) / (1.0f - deadzone));
}

// The constants 0.125 and 8 cancel, leaving input times its own size, scaled by frame time. The
// sign survives because only one factor is made absolute. At a smooth delta of 1/60 the time part
// is 1, so 0.5 gives 0.25 and -0.5 gives -0.25; at 1/30 both results double.
float InputControl::AccelerateInput(float input) const {
    return input * 0.125f * (std::abs(input) * 8.0f) * static_cast<float>(time().smooth_delta()) * 60.0f;
}

void InputControl::on_create() {
    // The package has to exist before the names, which are resolved through it. Its presence is
    // also how evaluate knows that creation has happened.
    const touch::TouchInput& package = package_.emplace(engine().input());
    const auto name = [&package](std::string_view text) { return package.resolve(text); };
    names_.left = name("Left");
    names_.right = name("Right");
    names_.forward = name("Forward");
    names_.back = name("Back");
    names_.move_x = name("Joystick Move X");
    names_.move_y = name("Joystick Move Y");
    names_.look_x = name("Joystick Look X");
    names_.look_y = name("Joystick Look Y");
    names_.mouse_x = name("Mouse X");
    names_.mouse_y = name("Mouse Y");
    names_.right_trigger = name("Xbox R Trigger");
    names_.fire = name("Fire");
    names_.left_trigger = name("Xbox L Trigger");
    names_.zoom = name("Zoom");
    names_.dpad_x = name("Xbox Dpad X");
    names_.dpad_y = name("Xbox Dpad Y");
    names_.wheel = name("Mouse Scroll Wheel");
    // Filled by table index, which is the pairing that evaluate relies on when it reads the
    // buttons.
    for (std::size_t i = 0; i < kButtonReads.size(); ++i) names_.buttons[i] = name(kButtonReads[i].name);
}

void InputControl::on_start() {
    // Both are looked up on this same object. Without a player, evaluate does no more than clear
    // fireHold; without a collider, the crosshair ray is cast with the id 0.
    PlayerComponent = object().get<fps::Player>();
    body_ = object().get<Collider>();
}

bool InputControl::read(const ButtonRead& entry, touch::TouchInput::Name name) const {
    switch (entry.read) {
        case Read::Held: return package_->held(name);
        case Read::Pressed: return package_->pressed(name);
        case Read::Released: return package_->released(name);
    }
    // Reached only by a value outside the three enumerators; it gives every path a result.
    return false;
}

// Reads all input for one frame. The order matters where later lines use earlier results: the
// button axes need the four direction flags, and the move and look sums need the sticks after
// their dead zone.
void InputControl::evaluate() {
    if (!package_) return;  // not created yet
    const touch::TouchInput& in = *package_;
    // A player restarting the level stops firing; everything else keeps its last value.
    if (!PlayerComponent || PlayerComponent->restarting) {
        fireHold = false;
        return;
    }
    leftHold = in.held(names_.left);
    rightHold = in.held(names_.right);
    forwardHold = in.held(names_.forward);
    backHold = in.held(names_.back);

    // The negative side comes first in the call, so left and back give -1, right and forward +1.
    moveXButton = button_axis(leftHold, rightHold);
    moveYButton = button_axis(backHold, forwardHold);

    moveInput = scaled_radial_dead_zone({in.axis(names_.move_x), in.axis(names_.move_y)}, deadzone);
    // Acceleration first; the dead zone acts on the accelerated values.
    const float look_x = AccelerateInput(in.axis(names_.look_x));
    // The acceleration shrinks small values before the zone is applied, so the stick has to travel
    // further than deadzone suggests. At a smooth delta of 1/60 and a deadzone of 0.2, a push of
    // 0.4 on one axis becomes 0.16 and is dropped.
    const float look_y = AccelerateInput(in.axis(names_.look_y));
    lookInput = scaled_radial_dead_zone({look_x, look_y}, deadzone);

    // Buttons and stick add up, so opposite pushes weaken each other: right held with the stick's
    // result at -0.5 gives 0.5.
    moveX = clamp_unit(moveXButton + moveInput.x);
    moveY = clamp_unit(moveYButton + moveInput.y);
    // Unlike movement, look is not clamped, so a fast mouse movement keeps its full size.
    lookX = in.raw_axis(names_.mouse_x) + lookInput.x;
    lookY = in.raw_axis(names_.mouse_y) + lookInput.y;

    crosshair();

    // The button is read only when the trigger does not count.
    fireHold = in.raw_axis(names_.right_trigger) > kTriggerThreshold || in.held(names_.fire);
    zoomHold = in.raw_axis(names_.left_trigger) > kTriggerThreshold || in.held(names_.zoom);

    // The first side is the one pushed by values above zero: right here, up in the next call. Each
    // side brings its own latch, so the two axes do not disturb each other.
    pad(names_.dpad_x, {&fps::Controls::xboxDpadRightHold, &fps::Controls::xboxDpadRightPress, &InputControl::xbdpRstate},
        {&fps::Controls::xboxDpadLeftHold, &fps::Controls::xboxDpadLeftPress, &InputControl::xbdpLstate});
    pad(names_.dpad_y, {&fps::Controls::xboxDpadUpHold, &fps::Controls::xboxDpadUpPress, &InputControl::xbdpUstate},
        {&fps::Controls::xboxDpadDownHold, &fps::Controls::xboxDpadDownPress, &InputControl::xbdpDstate});

    mouseWheel = in.axis(names_.wheel);

    // Written on every full pass, so a press or release flag falls back to false as soon as the
    // package stops reporting it.
    for (std::size_t i = 0; i < kButtonReads.size(); ++i) this->*kButtonReads[i].field = read(kButtonReads[i], names_.buttons[i]);
}

// A press is reported once per push towards a side: the side's latch remembers it until the
// pad leaves that side. Going straight from one side to the other leaves the other side's
// press as it was. A value that is not a number counts as neutral.
void InputControl::pad(touch::TouchInput::Name axis, const PadSide& positive, const PadSide& negative) {
    const touch::TouchInput& in = *package_;
    // The press flag is true only on the frame that finds the latch open. For axis values 0, 1, 1,
    // 0, 1 the positive press reads false, true, false, false, true.
    const auto push = [this](const PadSide& side) {
        const bool first = !(this->*side.latch);
        this->*side.press = first;
        this->*side.latch = true;
    };
    if (in.axis(axis) > 0.0f) {
        this->*negative.hold = false;
        this->*positive.hold = true;
        // Reopening the opposite latch lets a later push back to that side count as a new press,
        // even if the pad never rested at neutral.
        this->*negative.latch = false;
        push(positive);
        return;
    }
    const float again = in.axis(axis);
    this->*positive.hold = false;
    if (again < 0.0f) {
        this->*negative.hold = true;
        this->*positive.latch = false;
        push(negative);
        return;
    }
    // Neutral ends both holds and presses and reopens both latches. Without the latch resets, a
    // second push to the same side would show as held but never as pressed.
    this->*negative.hold = false;
    this->*positive.press = false;
    this->*negative.press = false;
    this->*negative.latch = false;
    this->*positive.latch = false;
}

// A ray through the centre of the view, as far as the world goes, past the player's own body
// (the view sits inside it). A ray into empty sky leaves the crosshair as it was.
void InputControl::crosshair() {
    if (!cam) return;
    // The view looks along its own positive z axis, so rotating that unit vector gives the ray
    // direction in the world.
    const Vec3 forward = cam->world_rotation() * Vec3{0.0f, 0.0f, 1.0f};
    // The result is stored before it is tested, so a miss empties hit even though the rectangles
    // keep their last state.
    hit = engine().physics().raycast(cam->world_position(), forward, std::numeric_limits<float>::infinity(),
                                     body_ ? body_->id() : 0);
    if (!hit) return;
    // The tags are compared exactly, case included; an enemy collider with another tag gets the
    // white rectangle.
    const bool enemy = hit->tag == "HitBox" || hit->tag == "uzAIZombie";
    // The two rectangles get opposite values, so one is active at a time when both are set. Each
    // is tested separately because a scene may supply only one.
    if (whiteRectangle) whiteRectangle->set_active(!enemy);
    if (RedRectangle) RedRectangle->set_active(enemy);
}

// Before the framework's frame code (the camera's look, the guns), so they read this frame's
// controls.
THARVOS_BEHAVIOUR(InputControl) {
    // Looping over the tables keeps registration in step with them: a new row is registered
    // without a change here.
    for (const auto& f : InputControl::kBoolFields) type.field(std::string(f.name), f.member);
    for (const auto& f : InputControl::kFloatFields) type.field(std::string(f.name), f.member);
    type.field("cam", &InputControl::cam)
        .field("whiteRectangle", &InputControl::whiteRectangle)
        .field("RedRectangle", &InputControl::RedRectangle)
        .op("gr", &InputControl::gr)
        .op("gr1", &InputControl::gr1)
        .order(-10);
}

}  // namespace tharvos
