#include "engine/store/store_file.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

namespace tharvos {
namespace {

// "CREATE TABLE" gives the exact statement SQLite keeps in sqlite_schema for our one table (it
// drops an "IF NOT EXISTS"); any other schema is not a store file. STRICT with ANY keeps each
// value's own type, so an int never comes back a text.
std::string table_statement(std::string_view create) {
    return fmt::format("{} entries(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID", create);
}

// Long enough to ride out a short write by another process, short enough not to stall a frame
// for long; past it the write fails like any other and the value stays in memory.
constexpr int kBusyTimeoutMs = 100;

// Opening or reading happens once a launch, so it may wait far longer for another process than
// a write during play: on a busy device a second process's first open can take this long, and a
// second copy started beside a first run must outwait that run's first writes.
constexpr auto kOpenPatience = std::chrono::milliseconds(2000);

// The smallest page size; a database that holds anything is at least one page long.
constexpr std::uintmax_t kSmallestDatabase = 512;

bool is_damage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string column_text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// A default-constructed string_view has no data pointer, which SQLite would store as NULL.
void bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::uintmax_t file_size_or_zero(const std::string& path) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Only these three mean something in the path part of an SQLite file URI.
std::string uri_path(const std::string& path) {
    std::string escaped;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#')
            escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace

std::string folder_unwritable_reason(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const std::string shown = folder.empty() ? "." : folder.string();
    if (access(shown.c_str(), W_OK) == 0) return {};
    return fmt::format("its folder {} is not writable ({})", shown, std::strerror(errno));
}

void StoreFile::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void StoreFile::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

StoreFile::Opened StoreFile::open(const std::string& path, StoreValues& values, Log& log) {
    close();
    // SQLite reads a one-byte file as an empty database and would write over it.
    const std::uintmax_t size = file_size_or_zero(path);
    if (size > 0 && size < kSmallestDatabase)
        return refuse(Opened::kDamaged, fmt::format("too short to be a database: {} bytes", size));

    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    db_.reset(db);
    if (!db_) return refuse(Opened::kUnwritable, "out of memory");
    if (code != SQLITE_OK) return refuse_with_last_error();
    sqlite3_busy_timeout(db, static_cast<int>(kOpenPatience.count()));

    // A file that holds nothing yet (none was there, or an empty one) is an empty database: the
    // integrity check has nothing to find in it, and on the page preparing that check costs more
    // than the rest of a first open. Its schema is still read, as the first read of the file.
    bool has_table = false;
    if (Opened checked = check(has_table, size > 0 ? Integrity::kCheck : Integrity::kNothingToCheck);
        checked != Opened::kYes)
        return checked;
    // SQLite quietly opens a file it may not write read-only.
    if (sqlite3_db_readonly(db, "main") == 1) return refuse(Opened::kUnwritable, "the file is read-only");

    // WAL with synchronous=NORMAL: a commit is complete once its pages are written to the log
    // file, without waiting for the disk, so a set costs microseconds rather than an fsync. The
    // written pages sit in the operating system's cache, so a crash or kill of the game loses
    // nothing; only a power cut or OS crash can lose the newest commits, and even then the file
    // stays consistent. FULL would make every coin wait for an fsync: about five times slower
    // on a fast disk (roughly 70 against 15 microseconds a set), far worse on slow flash.
    if (!switch_to_wal() || !exec("PRAGMA synchronous=NORMAL")) return refuse_with_last_error();
    // The rollback after a failed create has already cleared SQLite's own error.
    if (!create_table()) return refuse(Opened::kUnwritable, error_);
    if (!load(path, values, log) || !prepare_writes()) return refuse_with_last_error();
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return Opened::kYes;
}

// Two connections opening a new file at once (the folder's lock keeps two copies of the game
// apart, but not another program) each hold a read lock while switching it to WAL and want the
// write lock; SQLite sees the deadlock and fails one of them at once instead of waiting. A
// moment later the other has switched the file, and switching it again changes nothing.
bool StoreFile::switch_to_wal() {
    const auto give_up = std::chrono::steady_clock::now() + kOpenPatience;
    for (;;) {
        if (exec("PRAGMA journal_mode=WAL")) return true;
        if ((sqlite3_errcode(db_.get()) & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= give_up)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Two connections opening a new file at once both find no table; the write transaction makes
// one wait for the other, and the second then creates nothing.
bool StoreFile::create_table() {
    if (!exec("BEGIN IMMEDIATE")) return false;
    if (exec(table_statement("CREATE TABLE IF NOT EXISTS").c_str()) && exec("COMMIT")) return true;
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool StoreFile::read(const std::string& path, StoreValues& values, Log& log) {
    close();
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return true;  // nothing saved yet
    if (std::uintmax_t size = file_size_or_zero(path); size > 0 && size < kSmallestDatabase) {
        error_ = fmt::format("too short to be a database: {} bytes", size);
        return false;
    }
    if (read_file(path, path, values, log)) return true;
    return !folder_unwritable_reason(path).empty() && read_copy(path, values, log);
}

// Reads `file`, naming it `path` in log lines.
bool StoreFile::read_file(const std::string& file, const std::string& path, StoreValues& values, Log& log) {
    error_.clear();
    values.clear();
    sqlite3* db = nullptr;
    sqlite3_open_v2(("file:" + uri_path(file) + "?mode=ro").c_str(), &db,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(db);
    if (!db_) {
        error_ = "out of memory";
        return false;
    }
    sqlite3_busy_timeout(db, static_cast<int>(kOpenPatience.count()));
    bool has_table = false;
    const bool read = check(has_table, Integrity::kCheck) == Opened::kYes && (!has_table || load(path, values, log));
    if (!read && error_.empty()) error_ = last_error();
    close();
    return read;
}

// SQLite reads a file in WAL mode through an index file beside it, which it cannot create in a
// folder that cannot be written; the newest commits may sit only in the log file (-wal). Nobody
// can be writing in such a folder, so a copy of the file and its log in a private folder of
// our own reads exactly what is there.
bool StoreFile::read_copy(const std::string& path, StoreValues& values, Log& log) {
    namespace fs = std::filesystem;
    const std::string reason = error_;
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "tharvos-read-XXXXXX").string();
    if (error || !mkdtemp(pattern.data())) return false;
    const fs::path copy = fs::path(pattern) / "progress.db";
    fs::copy_file(path, copy, error);
    if (!error && fs::exists(path + "-wal", error)) fs::copy_file(path + "-wal", copy.string() + "-wal", error);
    const bool read = !error && read_file(copy.string(), path, values, log);
    fs::remove_all(pattern, error);
    if (!read) error_ = reason;
    return read;
}

void StoreFile::close() {
    write_.reset();
    erase_.reset();
    erase_all_.reset();
    db_.reset();
}

// The first read of the file is here, so a file that is not a database at all fails here.
StoreFile::Opened StoreFile::check(bool& has_table, Integrity integrity) {
    if (integrity == Integrity::kCheck)
        if (Opened checked = check_integrity(); checked != Opened::kYes) return checked;

    Statement schema = prepare("SELECT type, name, sql FROM sqlite_schema", 0);
    if (!schema) return refuse_with_last_error();
    int code;
    while ((code = sqlite3_step(schema.get())) == SQLITE_ROW) {
        if (column_text(schema.get(), 2) != table_statement("CREATE TABLE"))
            return refuse(Opened::kDamaged, fmt::format("holds {} {:?}, which is not the store's",
                                                        column_text(schema.get(), 0), column_text(schema.get(), 1)));
        has_table = true;
    }
    return code == SQLITE_DONE ? Opened::kYes : refuse_with_last_error();
}

StoreFile::Opened StoreFile::check_integrity() {
    Statement integrity = prepare("PRAGMA integrity_check", 0);
    if (!integrity || sqlite3_step(integrity.get()) != SQLITE_ROW) return refuse_with_last_error();
    if (std::string verdict = column_text(integrity.get(), 0); verdict != "ok") {
        // One finding a line; the log line keeps to one.
        for (auto at = verdict.find('\n'); at != std::string::npos; at = verdict.find('\n', at))
            verdict.replace(at, 1, "; ");
        return refuse(Opened::kDamaged, "integrity check: " + verdict);
    }
    return Opened::kYes;
}

// A value the store cannot hold (someone edited the file) reads as absent rather than costing
// the player the whole file; it is overwritten the next time the game sets that key.
bool StoreFile::load(const std::string& path, StoreValues& values, Log& log) {
    Statement select = prepare("SELECT key, value FROM entries", 0);
    if (!select) return false;
    sqlite3_stmt* row = select.get();
    int code;
    while ((code = sqlite3_step(row)) == SQLITE_ROW) {
        std::string key = column_text(row, 0);
        int type = sqlite3_column_type(row, 1);
        if (type == SQLITE_TEXT) {
            values.insert_or_assign(std::move(key), column_text(row, 1));
            continue;
        }
        if (type == SQLITE_INTEGER) {
            sqlite3_int64 number = sqlite3_column_int64(row, 1);
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
                values.insert_or_assign(std::move(key), static_cast<int32_t>(number));
                continue;
            }
        }
        log.write(fmt::format("{}: key {:?} holds {:?}, which is neither an int32 nor a text; it reads as absent",
                              path, key, column_text(row, 1)));
    }
    return code == SQLITE_DONE;
}

bool StoreFile::prepare_writes() {
    write_ = prepare("INSERT OR REPLACE INTO entries(key, value) VALUES (?1, ?2)", SQLITE_PREPARE_PERSISTENT);
    erase_ = prepare("DELETE FROM entries WHERE key = ?1", SQLITE_PREPARE_PERSISTENT);
    erase_all_ = prepare("DELETE FROM entries", SQLITE_PREPARE_PERSISTENT);
    return write_ && erase_ && erase_all_;
}

bool StoreFile::write(std::string_view key, const StoreValue& value) {
    sqlite3_stmt* statement = write_.get();
    bind_text(statement, 1, key);
    if (const auto* number = std::get_if<int32_t>(&value))
        sqlite3_bind_int(statement, 2, *number);
    else
        bind_text(statement, 2, std::get<std::string>(value));
    return run(statement);
}

bool StoreFile::erase(std::string_view key) {
    bind_text(erase_.get(), 1, key);
    return run(erase_.get());
}

bool StoreFile::apply(bool erase_all_first, const StoreChanges& changes) {
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool written = !erase_all_first || run(erase_all_.get());
    for (auto change = changes.begin(); written && change != changes.end(); ++change)
        written = change->second ? write(change->first, *change->second) : erase(change->first);
    if (written && exec("COMMIT")) return true;
    // The reason is already in error_; a failed commit may have rolled back by itself.
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

StoreFile::Statement StoreFile::prepare(const char* sql, unsigned flags) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db_.get(), sql, -1, flags, &statement, nullptr);
    return Statement(statement);
}

// Steps a write statement to its end and readies it for the next use.
bool StoreFile::run(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (code == SQLITE_DONE) return true;
    error_ = last_error();
    return false;
}

bool StoreFile::exec(const char* sql) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error_ = last_error();
    return false;
}

StoreFile::Opened StoreFile::refuse(Opened outcome, std::string reason) {
    error_ = std::move(reason);
    close();
    return outcome;
}

StoreFile::Opened StoreFile::refuse_with_last_error() {
    return refuse(is_damage(sqlite3_errcode(db_.get())) ? Opened::kDamaged : Opened::kUnwritable, last_error());
}

// SQLite's message, with the system's reason when a system call failed ("unable to open database
// file" alone does not say that the folder is missing).
std::string StoreFile::last_error() const {
    std::string message = sqlite3_errmsg(db_.get());
    int code = sqlite3_errcode(db_.get()) & 0xff;
    if (int system = sqlite3_system_errno(db_.get());
        system != 0 && (code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_FULL))
        message += " (" + std::generic_category().message(system) + ")";
    return message;
}

}  // namespace tharvos
