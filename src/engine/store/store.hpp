#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/log.hpp"
#include "engine/store/store_file.hpp"
#include "engine/store/store_lock.hpp"

namespace tharvos {

// The player's saved progress: integers and texts under case-sensitive keys. Reads come from
// memory; every change is committed to the file before the call returns. The game never stops
// over the file: a damaged one is moved aside and replaced by a fresh one, and when the file
// cannot be written the values live in memory for the rest of the run.
//
// One running game owns a data folder (a lock file beside the store). A second copy started on
// it plays from the progress saved so far and writes nothing, so two copies never undo each
// other's coins; saving() and not_saving_reason() say so, and the log has the line once.
class Store {
public:
    enum class Saving {
        kYes,         // this copy owns the folder and the file takes writes
        kSecondCopy,  // another running copy of the game owns the folder
        kCannot,      // the folder or the file cannot be written (or read-only, or locked)
    };

    // Opens `path` (creating its folder and the file if needed) and reads every entry.
    Store(std::string path, Log& log);
    // A last try at what a failed write left unsaved.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Absent keys read as 0 and "". A key holding the other type reads as absent too, with a
    // log line once per key: an int is never turned into a text or back, so a misspelt type
    // shows up as a reset value.
    int32_t get_int(std::string_view key) const;
    std::string get_text(std::string_view key) const;
    bool has(std::string_view key) const;

    void set_int(std::string_view key, int32_t value);
    void set_text(std::string_view key, std::string_view value);
    void erase(std::string_view key);
    // A fresh install: every key gone, from the file too.
    void clear();

    // Reads everything again from the file, as a new launch would, keeping the folder's lock
    // if this store holds it (so no other copy can take the folder in between), or trying to
    // take it if not.
    void reload();

    const StoreValues& entries() const { return values_; }
    const std::string& path() const { return path_; }
    Saving saving() const { return saving_; }
    // Unless saving() is kYes: the one line that says why nothing is saved (the log has it too).
    const std::string& not_saving_reason() const { return not_saving_reason_; }
    // True while everything set this run is on disk; false when not saving, or after a write
    // failed (until a later write catches up).
    bool durable() const { return saving_ == Saving::kYes && !has_pending(); }

    // Called after every write that reached the file, once it is committed: the browser copies
    // the file into its own storage then, since its files live in memory. One hook at a time;
    // an empty one removes it.
    void set_on_commit(std::function<void()> hook) { on_commit_ = std::move(hook); }

private:
    void open();
    void open_file();
    std::string unwritable_reason(const std::string& error) const;
    void start_fresh(const std::string& reason);
    void read_without_saving(Saving why, std::string_view what);
    void stop_saving(Saving why, std::string_view what, std::string_view unread = {});
    void set(std::string_view key, StoreValue value);
    void save(std::string_view key, const StoreValue* value);
    void save_pending();
    bool has_pending() const { return erase_all_pending_ || !pending_.empty(); }
    void report_unsaved(std::string_view what);
    void committed() const {
        if (on_commit_) on_commit_();
    }
    void report_other_type(const std::string& key, std::string_view what) const;

    std::string path_;
    Log& log_;
    StoreLock lock_;
    StoreFile file_;
    StoreValues values_;
    Saving saving_ = Saving::kCannot;
    std::string not_saving_reason_;
    // What failed writes left in memory, per key and after an erase of everything when
    // `erase_all_pending_`: the next write retries exactly these, so the file never loses a
    // row this run did not change.
    StoreChanges pending_;
    bool erase_all_pending_ = false;
    // Each distinct write failure is logged once per run; a game retrying every frame would
    // otherwise flood the log.
    std::unordered_set<std::string> reported_failures_;
    // Keys already reported as holding the other type; the game reads some keys every frame.
    mutable std::unordered_set<std::string> reported_other_type_;
    std::function<void()> on_commit_;
};

// $XDG_DATA_HOME/tharvos when that is set and absolute, else ~/.local/share/tharvos.
std::string default_data_dir();
std::string store_path_in(const std::string& dir);

}  // namespace tharvos
