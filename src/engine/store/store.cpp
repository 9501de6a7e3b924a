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

constexpr std::string_view kSecondCopyText =
    "another copy of the game is running on this data folder; this one shows the progress saved so far and saves "
    "nothing";

std::string cannot_save(std::string_view reason) {
    return fmt::format("nothing can be saved ({}); progress is kept in memory for this run only", reason);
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

Store::~Store() {
    if (saving_ == Saving::kYes && has_pending()) save_pending();
}

void Store::open() {
    std::error_code error;
    if (fs::path folder = fs::path(path_).parent_path(); !folder.empty()) fs::create_directories(folder, error);
    if (error) return stop_saving(Saving::kCannot, cannot_save("cannot create its folder: " + error.message()));

    switch (lock_.take(path_ + ".lock")) {
        case StoreLock::Taken::kYes:
            return open_file();
        case StoreLock::Taken::kHeldElsewhere:
            return read_without_saving(Saving::kSecondCopy, kSecondCopyText);
        case StoreLock::Taken::kUnavailable:
            return read_without_saving(Saving::kCannot, cannot_save(unwritable_reason(lock_.error())));
    }
}

void Store::open_file() {
    switch (file_.open(path_, values_, log_)) {
        case StoreFile::Opened::kYes:
            saving_ = Saving::kYes;
            return;
        case StoreFile::Opened::kUnwritable:
            return read_without_saving(Saving::kCannot, cannot_save(unwritable_reason(file_.error())));
        case StoreFile::Opened::kDamaged:
            return start_fresh(file_.error());
    }
}

// A folder that cannot be written is the plainer reason: SQLite's own words for it blame a
// file it could not create.
std::string Store::unwritable_reason(const std::string& error) const {
    std::string folder = folder_unwritable_reason(path_);
    return folder.empty() ? error : folder;
}

// The damaged file is kept, renamed, so nothing the player had is destroyed by the game.
void Store::start_fresh(const std::string& reason) {
    values_.clear();
    const std::string aside = unused_aside_path(path_);
    std::error_code error;
    fs::rename(path_, aside, error);
    if (error)
        return stop_saving(Saving::kCannot,
                           cannot_save(fmt::format("damaged ({}) and cannot be moved to {} ({}); left as it is",
                                                   reason, aside, error.message())));
    move_companions(path_, aside);
    log_.write(fmt::format("{}: damaged ({}); moved it to {} and started a fresh store", path_, reason, aside));

    if (file_.open(path_, values_, log_) == StoreFile::Opened::kYes)
        saving_ = Saving::kYes;
    else
        stop_saving(Saving::kCannot, cannot_save(unwritable_reason(file_.error())));
}

// Only the copy that owns the folder moves a damaged file aside; this one reads what it can.
void Store::read_without_saving(Saving why, std::string_view what) {
    values_.clear();
    std::string unread;
    if (!file_.read(path_, values_, log_)) {
        values_.clear();
        unread = fmt::format("; the saved progress cannot be read ({})", file_.error());
    }
    stop_saving(why, what, unread);
}

void Store::stop_saving(Saving why, std::string_view what, std::string_view unread) {
    saving_ = why;
    not_saving_reason_ = fmt::format("{}: {}{}", path_, what, unread);
    log_.write(not_saving_reason_);
}

void Store::reload() {
    if (saving_ == Saving::kYes && has_pending()) save_pending();
    file_.close();
    values_.clear();
    pending_.clear();
    erase_all_pending_ = false;
    saving_ = Saving::kCannot;
    not_saving_reason_.clear();
    reported_failures_.clear();
    reported_other_type_.clear();
    open();
}

int32_t Store::get_int(std::string_view key) const {
    auto entry = values_.find(key);
    if (entry == values_.end()) return 0;
    if (const auto* number = std::get_if<int32_t>(&entry->second)) return *number;
    report_other_type(entry->first, "a text where a number is read; it reads as 0");
    return 0;
}

std::string Store::get_text(std::string_view key) const {
    auto entry = values_.find(key);
    if (entry == values_.end()) return {};
    if (const auto* text = std::get_if<std::string>(&entry->second)) return *text;
    report_other_type(entry->first, "a number where a text is read; it reads as \"\"");
    return {};
}

void Store::report_other_type(const std::string& key, std::string_view what) const {
    if (reported_other_type_.insert(key).second) log_.write(fmt::format("{}: key {:?} holds {}", path_, key, what));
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
    else if (entry->second == value && !pending_.contains(key))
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
    if (saving_ != Saving::kYes) return;
    pending_.clear();
    erase_all_pending_ = true;
    save_pending();
}

// `value` null erases the key. With nothing pending the change is written alone; after a
// failure it joins the pending changes, which go to the file together or not at all.
void Store::save(std::string_view key, const StoreValue* value) {
    if (saving_ != Saving::kYes) return;
    const bool was_pending = has_pending();
    if (!was_pending && (value ? file_.write(key, *value) : file_.erase(key))) return committed();
    pending_.insert_or_assign(std::string(key), value ? std::optional<StoreValue>(*value) : std::nullopt);
    if (!was_pending) return report_unsaved(fmt::format("{:?}", key));
    save_pending();
}

void Store::save_pending() {
    if (!file_.apply(erase_all_pending_, pending_)) {
        return report_unsaved(erase_all_pending_ ? std::string("the erase of every key")
                                                 : fmt::format("{} changes", pending_.size()));
    }
    pending_.clear();
    erase_all_pending_ = false;
    committed();
}

void Store::report_unsaved(std::string_view what) {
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
