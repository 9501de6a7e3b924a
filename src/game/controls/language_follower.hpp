#pragma once
// What the localized texts and lists share: a refresh whose failure keeps what is shown and
// goes to the log with the object's path, and following the language from a first refresh at
// scene start that worked (one that failed leaves the object out of later changes).
#include <functional>

namespace tharvos {

class Behaviour;

// Runs `refresh`; false, with a log line, when a lookup failed.
bool refresh_logged(const Behaviour& owner, const std::function<void()>& refresh);
// The first refresh, then `refresh` as a handler of every language change until
// stop_following. Inside a change a failure names the object and stops the change.
void start_following(const Behaviour& owner, std::function<void()> refresh);
void stop_following(const Behaviour& owner);

}  // namespace tharvos
