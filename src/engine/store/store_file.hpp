#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/core/log.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tharvos {

using StoreValue = std::variant<int32_t, std::string>;

// Lets reads look a key up by string_view without building a std::string first. Keys are short
// names ("cash", "Map111"), and a game reads a few every frame: FNV-1a, inline, costs about a
// third of the standard library's string hash there.
struct StoreKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        uint64_t hash = 14695981039346656037u;
        for (unsigned char c : key) hash = (hash ^ c) * 1099511628211u;
        return static_cast<std::size_t>(hash);
    }
};
template <class Value>
using StoreMap = std::unordered_map<std::string, Value, StoreKeyHash, std::equal_to<>>;
using StoreValues = StoreMap<StoreValue>;
// Changes that still have to reach the file: per key, the value to write, or none to erase it.
using StoreChanges = StoreMap<std::optional<StoreValue>>;

// The SQLite file under the store: one table of keys and values, checked when it is opened, its
// statements prepared once and kept for the life of the connection, values always bound. Every
// write names its own rows; nothing here rewrites a row it was not asked to change.
class StoreFile {
public:
    enum class Opened { kYes, kDamaged, kUnwritable };

    StoreFile() = default;
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Opens or creates the file at `path` for writing and reads every entry into `values`.
    // kDamaged: not a database, fails its integrity check, or holds tables that are not ours.
    // kUnwritable: cannot be opened or written for any other reason (read-only, locked, its
    // folder cannot be written). Unless kYes, the file is left closed, `values` may hold part of
    // what was read, and error() says why.
    Opened open(const std::string& path, StoreValues& values, Log& log);
    // Reads every entry of the file at `path` into `values` without writing to the file or
    // beside it: for a copy of the game that does not own the data folder, or a file that
    // cannot be written. A missing file reads as empty. False leaves the reason in error().
    bool read(const std::string& path, StoreValues& values, Log& log);
    void close();

    // All three commit before they return; false leaves the reason in error().
    bool write(std::string_view key, const StoreValue& value);
    bool erase(std::string_view key);
    // In one transaction: every entry gone first when `erase_all_first`, then `changes`.
    bool apply(bool erase_all_first, const StoreChanges& changes);

    const std::string& error() const { return error_; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    bool read_file(const std::string& file, const std::string& path, StoreValues& values, Log& log);
    bool read_copy(const std::string& path, StoreValues& values, Log& log);
    enum class Integrity { kCheck, kNothingToCheck };
    Opened check(bool& has_table, Integrity integrity);
    Opened check_integrity();
    bool switch_to_wal();
    bool create_table();
    bool load(const std::string& path, StoreValues& values, Log& log);
    bool prepare_writes();
    Statement prepare(const char* sql, unsigned flags);
    bool exec(const char* sql);
    bool run(sqlite3_stmt* statement);
    Opened refuse(Opened outcome, std::string reason);
    Opened refuse_with_last_error();
    std::string last_error() const;

    std::unique_ptr<sqlite3, CloseDatabase> db_;
    Statement write_;
    Statement erase_;
    Statement erase_all_;
    std::string error_;
};

// Empty when the folder that holds `path` can be written, else why not, in words for a log line.
std::string folder_unwritable_reason(const std::string& path);

}  // namespace tharvos
