// The driver commands that play: frames and seconds, buttons and taps (and the screen they
// land on), operations, keys, named inputs, pointers and damage through the frameworks' own
// damage paths.
#include <optional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/driver_command.hpp"
#include "app/state_snapshot.hpp"
#include "engine/engine.hpp"
#include "engine/host/host.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_rect.hpp"
#include "platform/fps/player.hpp"
#include "platform/npc/health.hpp"

namespace tharvos {

namespace {

// As a row's fourth value, this lets the argument run to the end of the line, spaces included; the
// handlers then take it whole with args.tail.
constexpr auto kRest = DriverCommand::kRestOfLine;

// The most one command may play, so a slip of the keyboard cannot run a script for days:
// 24 hours of game time, in seconds and in frames of 1/60 s.
constexpr double kMaxRunSeconds = 24.0 * 60.0 * 60.0;
// The product is 5,184,000, which still fits in an int before it is widened to uint64_t.
constexpr uint64_t kMaxRunFrames = 24 * 60 * 60 * 60;

// The cap is passed to the reader, so N is checked before the first frame runs.
void frames(DriverContext& ctx, const CommandArgs& args) {
    ctx.host.run_frames(read_count(args[0], "N", kMaxRunFrames));
}

void seconds(DriverContext& ctx, const CommandArgs& args) {
    ctx.host.run_seconds(read_number(args[0], "S", 0.0, kMaxRunSeconds));
}

// The g format drops trailing zeros, so a point at 640 and 360.5 reads "(640, 360.5)".
std::string point_text(Vec2 point) { return fmt::format("({:g}, {:g})", point.x, point.y); }

// A button with a UiRect is clicked as a finger would click it: at the centre of its box,
// through the UI's dispatch, so whatever lies over it there stops the click. A button without
// a box cannot be touched at all; the driver clicks it by name.
void click_button(DriverContext& ctx, Button& button) {
    const std::string path = button.object().path();
    // The code after a bad_command relies on it not returning: here the click below must not
    // happen, and elsewhere a null pointer would be dereferenced.
    if (!button.interactable) bad_command(fmt::format("button \"{}\" is not interactable", path));
    const UiRect* rect = button.object().get<UiRect>();
    if (!rect) {
        button.click();
        return;
    }
    const CanvasScaler& canvas = ctx.engine.canvas();
    // The box is in canvas units while the UI's dispatch takes screen pixels, so the centre has to
    // be converted before it is used for the hit test and the click.
    const Vec2 point = canvas.to_screen(rect->canvas_box(canvas.canvas()).centre());
    UiEvents& ui = ctx.engine.ui();
    // Tested before clicking, by the button's address: without this, a covered button would click
    // whatever lies over it and the command would seem to succeed. When nothing at all is hit at
    // the point, the message says the button is off the screen.
    if (ui.button_at(point) != &button) {
        const Object* cover = ui.hit(point);
        bad_command(cover ? fmt::format("button \"{}\" is covered by \"{}\" at {}", path, cover->path(), point_text(point))
                          : fmt::format("button \"{}\" is off the screen at {}", path, point_text(point)));
    }
    ui.click(point);
}

// Screen pixels from the top left corner, as a finger touches them.
void tap(DriverContext& ctx, const CommandArgs& args) {
    const Vec2 point{static_cast<float>(read_number(args[0], "X")), static_cast<float>(read_number(args[1], "Y"))};
    const Vec2 screen = ctx.engine.canvas().screen();
    // The far edges count as on the screen: at 1280x720 the point (1280, 720) is accepted and
    // (1281, 0) is refused.
    if (point.x < 0.0f || point.y < 0.0f || point.x > screen.x || point.y > screen.y)
        bad_command(fmt::format("{} is off the {:g}x{:g} screen", point_text(point), screen.x, screen.y));
    ctx.engine.ui().click(point);
}

void screen(DriverContext& ctx, const CommandArgs& args) {
    const int32_t width = read_int(args[0], "WIDTH");
    const int32_t height = read_int(args[1], "HEIGHT");
    // The canvas itself decides whether the size is allowed; a false return becomes the command's
    // error.
    if (!ctx.engine.canvas().set_screen(width, height))
        bad_command(fmt::format("WIDTH and HEIGHT must be 1 to {} pixels, not {} and {}", CanvasScaler::kMaxSide,
                                width, height));
}

// "Next2" matches any type's Next2; "GameManager.Next2" only that type's.
bool binding_matches(const ButtonBinding& binding, std::string_view op, const std::optional<std::string_view>& arg) {
    // A dot in the command's word selects the comparison: "Next2" is held against the operation's
    // bare name, "GameManager.Next2" against the type and name together.
    const bool named = op.find('.') == std::string_view::npos ? binding.op->name == op : binding_call(binding) == op;
    // With no argument given, the name alone decides, so a binding matches whatever argument it
    // carries.
    if (!named || !arg) return named;
    OpArg wanted;
    // The text is read as the kind this operation takes and compared as a value, not as text. Text
    // that does not fit the kind is just no match, so the search goes on to other bindings.
    return parse_op_arg(binding.op->arg, *arg, wanted) && wanted == binding.arg;
}

// Takes the first live button, in the world's object order, that has a matching binding. The
// search ends there even if click_button then refuses it as covered or not interactable; a later
// button with the same binding is not tried.
void click(DriverContext& ctx, const CommandArgs& args) {
    const std::string_view op = args[0];
    const auto arg = args.size() > 1 ? std::optional(args.tail(1)) : std::nullopt;
    for (Object* o : ctx.engine.world().objects()) {
        Button* button = o->live() ? o->get<Button>() : nullptr;
        if (!button) continue;
        for (const ButtonBinding& binding : button->onClick)
            if (binding_matches(binding, op, arg)) return click_button(ctx, *button);
    }
    bad_command(arg ? fmt::format("no live button is bound to {} with {}", op, *arg)
                    : fmt::format("no live button is bound to {}", op));
}

void press(DriverContext& ctx, const CommandArgs& args) {
    const std::string_view name = args.tail(0);
    World& world = ctx.engine.world();
    Object* object = world.find_named(name);
    if (!object) {
        // This second lookup only picks the better message: an object that exists but is not live
        // is told apart from a name nobody has.
        if (const Object* hidden = world.find(name))
            bad_command(fmt::format("\"{}\" is not live", hidden->path()));
        bad_command(fmt::format("no live object is named \"{}\"", name));
    }
    Button* button = object->get<Button>();
    if (!button) bad_command(fmt::format("\"{}\" has no Button", object->path()));
    click_button(ctx, *button);
}

// Runs an operation directly on the first live object of its type, with no button involved, so the
// checks in click_button do not apply. Type, operation, argument and target are all checked before
// the call.
void call(DriverContext& ctx, const CommandArgs& args) {
    const auto [type, op_name] = read_type_member(args[0]);
    const OpInfo* op = type->op(op_name);
    if (!op) bad_command(fmt::format("{} has no operation \"{}\"", type->name, op_name));
    const bool given = args.size() > 1;
    // One comparison catches both mistakes: an argument given to an operation of kind None, and
    // none given to an operation that wants one.
    if (given != (op->arg != ArgKind::None))
        bad_command(fmt::format("{}.{} {}", type->name, op->name, given ? "takes no argument" : "needs an argument"));
    OpArg arg;
    if (given && !parse_op_arg(op->arg, args.tail(1), arg))
        bad_command(fmt::format("\"{}\" does not fit the argument of {}.{}", args.tail(1), type->name, op->name));
    Behaviour* target = first_live_of(ctx.engine, *type);
    if (!target) bad_command(fmt::format("no live {}", type->name));
    op->call(*target, arg);
}

// Keys, named inputs and pointers reach the game through the host's input hook, at the start
// of the next frame, written as the source chosen when the command ran.
template <class Write>
void write_input(DriverContext& ctx, Write write) {
    // The source is copied now, so a later "input source" command leaves writes already queued as
    // they were.
    ctx.input.queue([write = std::move(write), source = ctx.input_source](Input& input) { write(input, source); });
}

// The name is copied into a string the write owns, because the write runs in a later frame, after
// this command and its arguments are gone.
void key_down(DriverContext& ctx, const CommandArgs& args) {
    write_input(ctx, [key = std::string(args.tail(0))](Input& in, InputSource s) { in.press_key(s, key); });
}
void key_up(DriverContext& ctx, const CommandArgs& args) {
    write_input(ctx, [key = std::string(args.tail(0))](Input& in, InputSource s) { in.release_key(s, key); });
}

// Down for exactly one frame: the frame sees it pressed, the next sees it released.
void key_tap(DriverContext& ctx, const CommandArgs& args) {
    key_down(ctx, args);
    // This frame applies the queued press. Without it, press and release would both be written at
    // the start of the same frame.
    ctx.host.run_frames(1);
    // The release is only queued here; it takes effect when a later command runs another frame.
    key_up(ctx, args);
}

// Shared by hold and release, which differ only in the flag; a held input gets no release from
// here until "input release" queues one.
void set_button(DriverContext& ctx, std::string_view name, bool held) {
    write_input(ctx, [name = std::string(name), held](Input& in, InputSource s) { in.set_button(s, name, held); });
}
void input_hold(DriverContext& ctx, const CommandArgs& args) { set_button(ctx, args.tail(0), true); }
void input_release(DriverContext& ctx, const CommandArgs& args) { set_button(ctx, args.tail(0), false); }

void input_axis(DriverContext& ctx, const CommandArgs& args) {
    // The value is the last word and everything before it is the name, so names may have spaces:
    // "input axis Mouse X 0.5" has three words, last is 2, the name is "Mouse X" and the value
    // 0.5.
    const std::size_t last = args.size() - 1;
    const float value = static_cast<float>(read_number(args[last], "VALUE"));
    write_input(ctx, [name = std::string(args.span(0, last)), value](Input& in, InputSource s) {
        in.set_axis(s, name, value);
    });
}

void input_source(DriverContext& ctx, const CommandArgs& args) {
    const auto source = source_named(args[0]);
    if (!source)
        bad_command(fmt::format("NAME must be one of {}, not \"{}\"", fmt::join(kInputSourceNames, ", "), args[0]));
    // Affects only the input commands that follow.
    ctx.input_source = *source;
}

// Expects the pointer commands' layout, with the ID at 0 and the coordinates at 1 and 2.
Vec2 read_position(const CommandArgs& args) {
    return {static_cast<float>(read_number(args[1], "X")), static_cast<float>(read_number(args[2], "Y"))};
}

void pointer_down(DriverContext& ctx, const CommandArgs& args) {
    // The numbers are read before anything is queued, so a bad one fails this command rather than
    // a later frame.
    const int32_t id = read_int(args[0], "ID");
    const Vec2 at = read_position(args);
    write_input(ctx, [id, at](Input& in, InputSource s) { in.pointer_down(s, id, at); });
}
void pointer_move(DriverContext& ctx, const CommandArgs& args) {
    const int32_t id = read_int(args[0], "ID");
    const Vec2 at = read_position(args);
    write_input(ctx, [id, at](Input& in, InputSource s) { in.pointer_move(s, id, at); });
}
void pointer_up(DriverContext& ctx, const CommandArgs& args) {
    const int32_t id = read_int(args[0], "ID");
    write_input(ctx, [id](Input& in, InputSource s) { in.pointer_up(s, id); });
}

void autoplay(DriverContext& ctx, const CommandArgs& args) {
    // Anything but these two exact words is refused, so a typing slip cannot quietly mean off.
    if (args[0] != "on" && args[0] != "off") bad_command(fmt::format("expected on or off, not \"{}\"", args[0]));
    ctx.autoplay = args[0] == "on";
}

// The upper limit is the largest float, so narrowing from double cannot overflow; negative amounts
// are refused.
float read_amount(std::string_view text) {
    return static_cast<float>(read_number(text, "AMOUNT", 0.0, std::numeric_limits<float>::max()));
}

void damage_enemies(DriverContext& ctx, const CommandArgs& args) {
    const float amount = read_amount(args[1]);
    // The living are gathered before anyone is hurt, so a death during the loop below does not
    // change who was chosen.
    std::vector<npc::Health*> living;
    for (npc::Health* health : ctx.engine.world().find_all_live<npc::Health>())
        if (!health->dead()) living.push_back(health);
    std::size_t count = living.size();
    // "all" keeps the full count, and with nobody living does nothing. A number takes that many
    // from the front of the list; asking for 5 with 3 living is an error and hurts none.
    if (args[0] != "all") {
        count = read_count(args[0], "N (or all)");
        if (count > living.size())
            bad_command(fmt::format("{} enemies asked for, {} living", count, living.size()));
    }
    for (std::size_t i = 0; i < count; ++i) living[i]->take_damage(amount);
}

void damage_player(DriverContext& ctx, const CommandArgs& args) {
    const float amount = read_amount(args[0]);
    auto* player = ctx.engine.world().find_first_live<fps::Player>();
    if (!player) bad_command("no live fps::Player");
    player->damage(amount);
}

}  // namespace

// Each row holds the command's words, its usage text, the least and most argument words, and the
// handler. Handlers index args without checking its size, so a row's minimum must cover each index
// its handler reads unconditionally.
void add_play_commands(std::vector<DriverCommand>& table) {
    table.insert(table.end(), {
        {"frames", "N", 1, 1, frames},
        {"seconds", "S", 1, 1, seconds},
        {"click", "OP [ARG]", 1, kRest, click},
        {"press", "NAME", 1, kRest, press},
        {"tap", "X Y", 2, 2, tap},
        {"screen", "WIDTH HEIGHT", 2, 2, screen},
        {"call", "TYPE.OP [ARG]", 1, kRest, call},
        {"key down", "NAME", 1, kRest, key_down},
        {"key up", "NAME", 1, kRest, key_up},
        {"key tap", "NAME", 1, kRest, key_tap},
        {"input hold", "NAME", 1, kRest, input_hold},
        {"input release", "NAME", 1, kRest, input_release},
        {"input axis", "NAME VALUE", 2, kRest, input_axis},
        {"input source", "NAME", 1, 1, input_source},
        {"pointer down", "ID X Y", 3, 3, pointer_down},
        {"pointer move", "ID X Y", 3, 3, pointer_move},
        {"pointer up", "ID", 1, 1, pointer_up},
        {"autoplay", "on|off", 1, 1, autoplay},
        {"damage enemies", "all|N AMOUNT", 2, 2, damage_enemies},
        {"damage player", "AMOUNT", 1, 1, damage_player},
    });
}

}  // namespace tharvos
