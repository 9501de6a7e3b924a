#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tharvos {

class Engine;
class Log;
struct ButtonBinding;

// The game as the QA driver shows it: one JSON document with the members scene, frame,
// time_scale, statics, prefs, objects, enemies, player, buttons, log, opened and render.
// Later additions may add members but never rename one: scripts depend on them.
nlohmann::json state_snapshot(Engine& engine);

// Walks a dotted path into the snapshot: "prefs.cash", "statics.GameManager.CheckDead",
// "objects.3.path", "log.-1" (counted from the end). In an array a step that is not a number
// picks the first entry whose "path" is the step or ends in "/step" ("buttons.NextButton.live").
// An empty path is the
// whole document. Null when the path leads nowhere; `error` then says where it stopped.
const nlohmann::json* walk_state_path(const nlohmann::json& state, std::string_view path, std::string& error);

// `value` as compact JSON on one line, for the driver's output. Printing never fails on the
// data: a text that is not valid UTF-8 (another program can write one into the store) is
// printed with U+FFFD in place of what cannot be shown, and the log says so once.
std::string print_json(const nlohmann::json& value, Log& log);

// "GameManager.Next2": the operation a binding calls, as scene files write it.
std::string binding_call(const ButtonBinding& binding);

}  // namespace tharvos
