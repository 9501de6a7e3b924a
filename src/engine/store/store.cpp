#include "engine/store/store.hpp"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace tharvos {
namespace fs = std::filesystem;
namespace {

std::string utc_stamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Two damaged files in the same second must not overwrite each other.
std::string unused_aside_path(const std::string& path) {
    const std::string base = path + ".damaged-" + utc_stamp();
    std::string candidate = base;
    std::error_code error;
    for (int copy = 2; fs::exists(candidate, error); ++copy) candidate = base + "-" + std::to_string(copy);
    return candidate;
}

// The log and index files go along: SQLite would fold a leftover log into the fresh file, and
// whoever looks at the damaged one needs its log.
void move_companions(const std::string& path, const std::string& aside) {
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code error;
        if (fs::exists(path + suffix, error)) fs::rename(path + suffix, aside + suffix, error);
    }
}

std::string home_dir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return ".";
}

}  // namespace

Store::Store(std::string path, Log& log) : path_(std::move(path)), log_(log) {
    open();
}

void Store::open() {
    std::error_code error;
    if (fs::path folder = fs::path(path_).parent_path(); !folder.empty()) fs::create_directories(folder, error);
    if (error) return run_from_memory(fmt::format("cannot create its folder ({})", error.message()));

    switch (file_.open(path_, values_, log_)) {
        case StoreFile::Opened::kYes:
            file_open_ = true;
            return;
        case StoreFile::Opened::kUnwritable:
            return run_from_memory(file_.error());
        case StoreFile::Opened::kDamaged:
            return start_fresh(file_.error());
    }
}

// The damaged file is kept, renamed, so nothing the player had is destroyed by the game.
void Store::start_fresh(const std::string& reason) {
    values_.clear();
    const std::string aside = unused_aside_path(path_);
    std::error_code error;
    fs::rename(path_, aside, error);
    if (error)
        return run_from_memory(
            fmt::format("damaged ({}) and cannot be moved to {} ({}); left as it is", reason, aside, error.message()));
    move_companions(path_, aside);
    log_.write(fmt::format("{}: damaged ({}); moved it to {} and started a fresh store", path_, reason, aside));

    if (file_.open(path_, values_, log_) == StoreFile::Opened::kYes)
        file_open_ = true;
    else
        run_from_memory(file_.error());
}

void Store::run_from_memory(std::string_view reason) {
    log_.write(fmt::format("{}: {}; progress is kept in memory for this run only", path_, reason));
}

int32_t Store::get_int(std::string_view key) const {
    auto entry = values_.find(key);
    if (entry == values_.end()) return 0;
    const auto* number = std::get_if<int32_t>(&entry->second);
    return number ? *number : 0;
}

std::string Store::get_text(std::string_view key) const {
    auto entry = values_.find(key);
    if (entry == values_.end()) return {};
    const auto* text = std::get_if<std::string>(&entry->second);
    return text ? *text : std::string();
}

bool Store::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Store::set_int(std::string_view key, int32_t value) {
    set(key, value);
}

void Store::set_text(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void Store::set(std::string_view key, StoreValue value) {
    auto entry = values_.find(key);
    if (entry == values_.end())
        entry = values_.emplace(std::string(key), std::move(value)).first;
    else if (entry->second == value && !unsaved_)
        return;  // already on disk; a game setting its flags every frame costs no writes
    else
        entry->second = std::move(value);
    save(entry->first, &entry->second);
}

void Store::erase(std::string_view key) {
    auto entry = values_.find(key);
    if (entry == values_.end()) return;
    // The node keeps the key alive even when `key` views the entry being erased.
    auto node = values_.extract(entry);
    save(node.key(), nullptr);
}

void Store::clear() {
    values_.clear();
    save_all();
}

// `value` null erases the key.
void Store::save(std::string_view key, const StoreValue* value) {
    if (!file_open_) return;
    if (unsaved_) return save_all();
    if (!(value ? file_.write(key, *value) : file_.erase(key))) report_unsaved(fmt::format("{:?}", key));
}

void Store::save_all() {
    if (!file_open_) return;
    unsaved_ = false;
    if (!file_.rewrite(values_)) report_unsaved("its content");
}

void Store::report_unsaved(std::string_view what) {
    unsaved_ = true;
    if (!reported_failures_.insert(file_.error()).second) return;
    log_.write(fmt::format("{}: cannot save {} ({}); kept in memory, saved with the next write that succeeds", path_,
                           what, file_.error()));
}

std::string default_data_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base = xdg && *xdg == '/' ? fs::path(xdg) : fs::path(home_dir()) / ".local" / "share";
    return (base / "tharvos").string();
}

std::string store_path_in(const std::string& dir) {
    return (fs::path(dir) / "progress.db").string();
}

}  // namespace tharvos
