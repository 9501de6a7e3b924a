#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/core/log.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tharvos {

using StoreValue = std::variant<int32_t, std::string>;

// Lets reads look a key up by string_view without building a std::string first.
struct StoreKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using StoreValues = std::unordered_map<std::string, StoreValue, StoreKeyHash, std::equal_to<>>;

// The SQLite file under the store: one table of keys and values, checked when it is opened, its
// statements prepared once and kept for the life of the connection, values always bound.
class StoreFile {
public:
    enum class Opened { kYes, kDamaged, kUnwritable };

    StoreFile() = default;
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Opens or creates the file at `path` and reads every entry into `values`.
    // kDamaged: not a database, fails its integrity check, or holds tables that are not ours.
    // kUnwritable: cannot be opened or written for any other reason (no such folder, read-only,
    // locked); the entries of a readable read-only file, or of a file in a read-only folder, are
    // still read.
    // Unless kYes, the file is left closed and error() says why.
    Opened open(const std::string& path, StoreValues& values, Log& log);
    void close();

    // All three commit before they return; false leaves the reason in error().
    bool write(std::string_view key, const StoreValue& value);
    bool erase(std::string_view key);
    // Replaces the whole content with `values`, in one transaction.
    bool rewrite(const StoreValues& values);

    const std::string& error() const { return error_; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    Opened open_for_writing(const std::string& path, StoreValues& values, Log& log);
    void read_as_it_is(const std::string& path, StoreValues& values, Log& log);
    Opened check(bool& has_table);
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

}  // namespace tharvos
