/*
 * Builds the game's state as one JSON document, prints it, and finds values in it by dotted path.
 * state_snapshot makes one pass over the world's objects, asks a small helper for each remaining
 * section, and tidies the floats of the whole document at the end. walk_state_path works only on
 * the finished document, so it needs no engine. Building is not purely a read: the notifications
 * section first delivers what is due.
 */
#include "app/state_snapshot.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/controls/input_control.hpp"
#include "game/controls/localization_manager.hpp"
#include "game/controls/localized_text.hpp"
#include "game/frontend/daily_reward_ui.hpp"
#include "platform/fps/camera_control.hpp"
#include "platform/fps/player.hpp"
#include "platform/fps/weapon.hpp"
#include "platform/fps/weapon_manager.hpp"
#include "platform/npc/health.hpp"
#include "platform/npc/soldier.hpp"

namespace tharvos {

using nlohmann::json;

namespace {

// Caps the document's "log" member, so a long run does not make every snapshot larger.
constexpr std::size_t kLogLines = 200;

// Game values are floats; widened to double they print as 66.69999694824219. A double that
// is exactly a float is shown as that float's shortest spelling (66.7), so scripts can write
// the value they mean.
void tidy_numbers(json& value) {
    if (value.is_number_float()) {
        const double wide = value.get<double>();
        const auto narrow = static_cast<float>(wide);
        // A double such as 0.1, which no float equals exactly, is left as it is, and so are
        // infinities and NaN. Integers never get here, as is_number_float is false for them.
        if (!std::isfinite(wide) || static_cast<double>(narrow) != wide) return;
        char text[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // float. Reading that text as a double gives the tidy value; shortest starts as wide, so a
        // failed read would change nothing.
        const auto printed = std::to_chars(text, text + sizeof text, narrow);
        double shortest = wide;
        std::from_chars(text, printed.ptr, shortest);
        value = shortest;
    } else if (value.is_structured()) {
        // Covers arrays and objects alike, and the reference makes the change in place.
        for (json& member : value) tidy_numbers(member);
    }
}

json vec3_json(const Vec3& v) { return json::array({v.x, v.y, v.z}); }

json statics_json() {
    json statics = json::object();
    for (const auto& type : Registry::global().types()) {
        // Types without statics are left out rather than shown as empty objects, so a path to one
        // fails with "no member".
        if (type->statics.empty()) continue;
        json& fields = statics[type->name];
        for (const StaticInfo& s : type->statics) fields[s.name] = s.get();
    }
    return statics;
}

json prefs_json(Store& store) {
    json prefs = json::object();
    for (const auto& [key, value] : store.entries()) {
        json& slot = prefs[key];
        // The slot takes the JSON type of whichever alternative the entry holds, so a stored
        // number stays a number and a stored text stays a text.
        std::visit([&slot](const auto& v) { slot = v; }, value);
    }
    return prefs;
}

// Where a UI object is on the screen: [left, top, right, bottom] in screen pixels, so that a
// finger from outside the game (the browser test) can find what to touch.
json screen_box_json(const UiRect& rect, const CanvasScaler& canvas) {
    const UiRect::Box box = rect.canvas_box(canvas.canvas());
    const Vec2 min = canvas.to_screen(box.min);
    const Vec2 max = canvas.to_screen(box.max);
    return json::array({min.x, min.y, max.x, max.y});
}

// The members after "tag", apart from "position", appear only when the object has the component
// they come from, so a script asking for "text" on an object without one gets a path error, not
// null.
json object_json(const Object& o, const CanvasScaler& canvas) {
    json entry = {{"path", o.path()}, {"active", o.active()}, {"live", o.live()}, {"tag", o.tag()}};
    if (const auto* rect = o.get<UiRect>()) entry["box"] = screen_box_json(*rect, canvas);
    const Text* text = o.get<Text>();
    const Image* image = o.get<Image>();
    if (text) entry["text"] = text->text();
    if (const auto* localized = o.get<LocalizedText>()) entry["key"] = localized->LocalizationKey;
    // An object with both an image and a text shows the image's colour; the text's is used only
    // when there is no image.
    if (image) entry["color"] = image->color.to_json_bytes();
    else if (text) entry["color"] = text->color().to_json_bytes();
    if (image) entry["fill"] = image->fill;
    if (const auto* tile = o.get<DailyRewardUI>()) {
        entry["day"] = tile->day;
        entry["state"] = tile->state_name();
    }
    entry["position"] = vec3_json(o.world_position());
    return entry;
}

json binding_json(const ButtonBinding& binding) {
    return {{"op", binding_call(binding)}, {"arg", op_arg_json(binding.arg)}};
}

json button_json(const Object& o, const Button& button) {
    json bindings = json::array();
    for (const ButtonBinding& binding : button.onClick) bindings.push_back(binding_json(binding));
    return {{"path", o.path()}, {"live", o.live()}, {"interactable", button.interactable}, {"bindings", bindings}};
}

// Where the player's eye is and where it looks (recoil included, as the crosshair's ray goes),
// so that a player from outside the game can steer by it. The angles are to a hundredth of a
// degree: finer is rounding noise, which differs between builds and would keep a script from
// writing the value it means.
json view_json(const World& world) {
    const auto* camera = world.find_first_live<fps::CameraControl>();
    if (!camera) return nullptr;
    // The camera looks along its own +z axis. Yaw is therefore 0 when facing world +z and 90 when
    // facing +x, and pitch is positive when looking up: a forward.y of 0.5 gives 30.
    const Vec3 forward = camera->object().world_rotation() * Vec3{0.0f, 0.0f, 1.0f};
    // For example 12.3456 degrees becomes 1234.56, rounds to 1235 and is shown as 12.35. The
    // division is done in double, so the result is the double nearest to the two-decimal value.
    const auto hundredths = [](float radians) { return std::round(glm::degrees(radians) * 100.0) / 100.0; };
    // The clamp below matters when rounding leaves forward.y slightly beyond 1 or -1, where asin
    // would give NaN.
    return {{"position", vec3_json(camera->object().world_position())},
            {"yaw", hundredths(std::atan2(forward.x, forward.z))},
            {"pitch", hundredths(std::asin(std::clamp(forward.y, -1.0f, 1.0f)))}};
}

json player_json(const World& world) {
    const auto* player = world.find_first_live<fps::Player>();
    if (!player) return nullptr;
    const auto* guns = player->object().get<fps::WeaponManager>();
    // Null both when the player has no weapon manager and when the manager has no current weapon.
    // In the second case "weapon" and "carried" are still filled in, while "ammo" and "reserve"
    // are null.
    const fps::Weapon* weapon = guns ? guns->current() : nullptr;
    return {{"path", player->object().path()},
            {"position", vec3_json(player->object().world_position())},
            {"view", view_json(world)},
            {"hit_points", player->hit_points},
            {"max_hit_points", player->max_hit_points},
            {"dead", player->dead()},
            {"restarting", player->restarting},
            {"weapon", guns ? json(guns->selected) : json(nullptr)},
            {"carried", guns ? json(guns->carried()) : json::array()},
            {"ammo", weapon ? json(weapon->ammo()) : json(nullptr)},
            {"reserve", weapon ? json(weapon->reserve) : json(nullptr)}};
}

// Every public field of the player's control mapping, by name; null without one.
json input_json(const World& world) {
    const auto* controls = world.find_first_live<InputControl>();
    if (!controls) return nullptr;
    json fields = json::object();
    // The two tables pair a name with a pointer to member, so a field added to a table shows up
    // here with no change to this function.
    for (const auto& f : InputControl::kBoolFields) fields[std::string(f.name)] = controls->*f.member;
    for (const auto& f : InputControl::kFloatFields) fields[std::string(f.name)] = controls->*f.member;
    // Object references are shown by path, or null when unset, so their members are present either
    // way.
    const auto path = [](const Object* o) { return o ? json(o->path()) : json(nullptr); };
    fields["cam"] = path(controls->cam);
    fields["whiteRectangle"] = path(controls->whiteRectangle);
    fields["RedRectangle"] = path(controls->RedRectangle);
    return fields;
}

// The ad journal, oldest first.
json ads_json(const AdJournal& journal) {
    json entries = json::array();
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const AdJournalEntry& e = journal[i];
        entries.push_back({{"frame", e.frame},
                           {"network", ad_network_name(e.network)},
                           {"op", e.op},
                           {"what", ad_kind_name(e.what)},
                           {"id", e.id}});
    }
    return entries;
}

// As of the device clock now: what has come due since the last frame counts as shown.
json notifications_json(Engine& engine) {
    Notifier& notifications = engine.notifications();
    // Must come before the list and the counts are read, or a notification already due would still
    // be listed as pending. It also means that taking a snapshot can change the notifier's state.
    notifications.deliver_due(engine.clock().now());
    json pending = json::array();
    for (const Notifier::Pending& p : notifications.pending())
        pending.push_back({{"title", p.notification.title},
                           {"text", p.notification.text},
                           {"due", format_utc(std::chrono::floor<std::chrono::seconds>(p.due))}});
    return {{"pending", std::move(pending)},
            {"scheduled", notifications.scheduled()},
            {"cancelled", notifications.cancelled()},
            {"shown", notifications.shown()}};
}

// What the sound output was handed: a count per sound since the start, and the newest, oldest
// first, each with where it was heard from.
json sounds_json(const SoundOutput& output) {
    json played = json::object();
    // Goes through the whole list of sounds, so one that was not played still has its member and a
    // script can compare its count without checking for it first.
    for (const SoundInfo& info : sound_names()) played[std::string(info.name)] = output.played(info.sound);
    json recent = json::array();
    for (std::size_t i = 0; i < output.recent_count(); ++i) {
        const PlayedSound& s = output.recent(i);
        recent.push_back({{"frame", s.frame},
                          {"sound", sound_info(s.sound).name},
                          {"variant", s.variant},
                          {"angle", s.placement.angle},
                          {"distance", s.placement.distance}});
    }
    return {{"played", std::move(played)}, {"recent", std::move(recent)}};
}

json render_json(const RenderSettings& render) {
    return {{"fog", render.fog}, {"sky", render.sky ? json(render.sky->name) : json(nullptr)}};
}

// In an array of snapshot entries, the one a non-numeric path step names.
const json* entry_by_path(const json& array, std::string_view step) {
    for (const json& entry : array) {
        // Entries without a text "path", such as log lines, are passed over, so a name used on
        // such an array finds nothing instead of throwing.
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) continue;
        const std::string_view path = entry["path"].get_ref<const std::string&>();
        // The step must match the whole path or begin right after a slash: "NextButton" finds
        // "Menu/NextButton" but not "Menu/OldNextButton". Equal sizes are tested first, because
        // the index of the character before the step would otherwise wrap below zero.
        const bool named = path.ends_with(step) &&
                           (path.size() == step.size() || path[path.size() - step.size() - 1] == '/');
        if (named) return &entry;
    }
    return nullptr;
}

// Goes one step down from at. The result points into the document itself; on failure it is null
// and why holds the reason.
const json* step_into(const json& at, std::string_view step, std::string& why) {
    if (at.is_object()) {
        auto it = at.find(step);
        if (it == at.end()) why = fmt::format("no member \"{}\"", step);
        return it == at.end() ? nullptr : &*it;
    }
    if (at.is_array()) {
        int64_t index = 0;
        auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
        // Only a step that is a number from start to end counts as an index. "3rd", or digits too
        // large for int64_t, is looked up as a path instead.
        if (ec == std::errc{} && end == step.data() + step.size()) {
            const auto size = static_cast<int64_t>(at.size());
            const int64_t from_front = index < 0 ? size + index : index;  // -1 is the last entry
            // With 200 entries, -1 becomes 199 and -200 becomes 0, while -201 becomes -1 and is
            // refused like 200.
            if (from_front >= 0 && from_front < size) return &at[static_cast<std::size_t>(from_front)];
            why = fmt::format("index {} is outside the {} entries", index, size);
            return nullptr;
        }
        const json* entry = entry_by_path(at, step);
        if (!entry) why = fmt::format("no entry with the path \"{}\"", step);
        return entry;
    }
    why = fmt::format("cannot step into {} with \"{}\"", at.type_name(), step);
    return nullptr;
}

}  // namespace

std::string binding_call(const ButtonBinding& binding) {
    // The owning type is found from the operation itself, not from the target, which a load
    // may have destroyed.
    for (const auto& type : Registry::global().types())
        for (const OpInfo& op : type->ops)
            if (&op == binding.op) return type->name + "." + op.name;
    // An operation the registry does not list is shown by its bare name, and a binding without an
    // operation as an empty text.
    return binding.op ? binding.op->name : std::string();
}

json state_snapshot(Engine& engine) {
    const World& world = engine.world();
    json objects = json::array();
    json enemies = json::array();
    json buttons = json::array();
    for (const Object* o : world.objects()) {
        // Objects are added in the world's order whether live or not, so "live" has to be checked
        // by the reader; an index into "objects" is a place in that order.
        objects.push_back(object_json(*o, engine.canvas()));
        // Enemies are the live objects with a Health component. One that is dead but still live
        // stays in the list with "dead" set.
        if (const auto* health = o->get<npc::Health>(); health && o->live()) {
            json enemy = {{"path", o->path()},
                          {"position", vec3_json(o->world_position())},
                          {"health", health->health()},
                          {"dead", health->dead()}};
            if (const auto* soldier = o->get<npc::Soldier>()) enemy["mind"] = npc::Soldier::mind_name(soldier->mind());
            enemies.push_back(std::move(enemy));
        }
        // Buttons that are not live are listed too, unlike enemies, with their own "live" member.
        if (const auto* button = o->get<Button>()) buttons.push_back(button_json(*o, *button));
    }
    json state = {
        {"scene", engine.scene_name()},
        {"screen", json::array({engine.canvas().screen().x, engine.canvas().screen().y})},
        {"frame", engine.time().frame()},
        {"time_scale", engine.time().scale()},
        {"language", LocalizationManager::Language()},
        {"clock", format_utc(std::chrono::floor<std::chrono::seconds>(engine.clock().now()))},
        {"statics", statics_json()},
        {"prefs", prefs_json(engine.store())},
        {"objects", std::move(objects)},
        {"enemies", std::move(enemies)},
        {"player", player_json(world)},
        {"input", input_json(world)},
        {"buttons", std::move(buttons)},
        {"log", engine.log().tail(kLogLines)},
        {"opened", engine.opened_urls()},
        {"ads", ads_json(engine.ads().journal())},
        {"ad_networks", ad_settings_json(engine.ads().settings())},
        {"notifications", notifications_json(engine)},
        {"render", render_json(engine.render())},
        {"quality_level", engine.quality().level()},
        {"listener_volume", engine.audio().listener_volume()},
        {"sounds", sounds_json(engine.sound_output())},
    };
    // Runs once over the finished document, so the helpers above can store floats as they come.
    tidy_numbers(state);
    return state;
}

std::string print_json(const json& value, Log& log) {
    try {
        // With its default settings dump throws a type_error on text that is not valid UTF-8, so
        // the usual case pays for no second pass.
        return value.dump();
    } catch (const json::type_error&) {
        log.write_once(
            "QA driver: a text that is not valid UTF-8 is printed with U+FFFD in place of what cannot be shown");
        // The first three arguments repeat dump's defaults (one line, no ASCII escaping), so only
        // the handling of bad bytes differs.
        return value.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

// The result points into state, or is state itself, so it is valid only while that document is
// kept unchanged.
const json* walk_state_path(const json& state, std::string_view path, std::string& error) {
    const json* at = &state;
    for (std::size_t start = 0; !path.empty();) {
        const auto dot = path.find('.', start);
        // The last step has no dot after it, and npos as the length takes the rest of the text. In
        // "prefs.cash" the first pass takes "prefs" and sets start to 6; the second takes "cash"
        // and ends the loop.
        const std::string_view step = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
        std::string why = "empty step in the path";
        // An empty step, as in "prefs..cash" or after a dot at the end, fails here with the text
        // why starts with; step_into replaces that text when it fails.
        at = step.empty() ? nullptr : step_into(*at, step, why);
        if (!at) {
            // Names the part that was walked successfully, without its dot. For "prefs.cash.x"
            // with a number at cash, start is 11 and the message reads: prefs.cash: cannot step
            // into number with "x".
            const std::string_view where = path.substr(0, start ? start - 1 : 0);
            error = fmt::format("{}: {}", where.empty() ? "the state" : where, why);
            return nullptr;
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return at;
}

}  // namespace tharvos
