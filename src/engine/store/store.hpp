#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/log.hpp"
#include "engine/store/store_file.hpp"

namespace tharvos {

// The player's saved progress: integers and texts under case-sensitive keys. Reads come from
// memory; every change is committed to the file before the call returns. The game never stops
// over the file: a damaged one is moved aside and replaced by a fresh one, and when the file
// cannot be written the values live in memory for the rest of the run.
class Store {
public:
    // Opens `path` (creating its folder and the file if needed) and reads every entry.
    Store(std::string path, Log& log);
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Absent keys read as 0 and "". A key holding the other type reads as absent too: an int
    // is never turned into a text or back, so a misspelt type shows up as a reset value.
    int32_t get_int(std::string_view key) const;
    std::string get_text(std::string_view key) const;
    bool has(std::string_view key) const;

    void set_int(std::string_view key, int32_t value);
    void set_text(std::string_view key, std::string_view value);
    void erase(std::string_view key);
    // A fresh install: every key gone, from the file too.
    void clear();

    const StoreValues& entries() const { return values_; }
    const std::string& path() const { return path_; }
    // True while everything set this run is on disk; false when running from memory or after
    // a write failed (until a later write catches up).
    bool durable() const { return file_open_ && !unsaved_; }

private:
    void open();
    void start_fresh(const std::string& reason);
    void set(std::string_view key, StoreValue value);
    void save(std::string_view key, const StoreValue* value);
    void save_all();
    void report_unsaved(std::string_view what);
    void run_from_memory(std::string_view reason);

    std::string path_;
    Log& log_;
    StoreFile file_;
    StoreValues values_;
    bool file_open_ = false;
    // A write failed this run, so the file lags memory; the next write saves everything.
    bool unsaved_ = false;
    // Each distinct write failure is logged once per run; a game retrying every frame would
    // otherwise flood the log.
    std::unordered_set<std::string> reported_failures_;
};

// $XDG_DATA_HOME/tharvos when that is set and absolute, else ~/.local/share/tharvos.
std::string default_data_dir();
std::string store_path_in(const std::string& dir);

}  // namespace tharvos
