// Saved progress never goes backwards: values survive a reopen and a kill, a damaged file is
// moved aside for a fresh one, and a file that cannot be written leaves the game running on
// memory with one log line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "engine/store/store.hpp"
#include "support/case_name.hpp"
#include "support/not_on_web.hpp"
#include "support/processes.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {
namespace fs = std::filesystem;

using testing::case_name;
using testing::PrintTo;
using testing::TempDir;

std::string store_path(const TempDir& dir) { return store_path_in(dir.path().string()); }

// The echo is switched off so the failures these tests provoke stay out of the test output; the
// lines are still kept, and the tests read them back through tail().
struct QuietLog : Log {
    QuietLog() { set_echo(false); }
    std::vector<std::string> lines_with(std::string_view part) const {
        std::vector<std::string> found;
        for (auto& line : tail(kKeptLines))
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }
};

// Picks the setter by the alternative the value holds. get_if gives null for a text, and std::get
// would throw if StoreValue ever held a third type, so a new type needs a branch here.
void put(Store& store, const std::string& key, const StoreValue& value) {
    if (auto* number = std::get_if<int32_t>(&value))
        store.set_int(key, *number);
    else
        store.set_text(key, std::get<std::string>(value));
}

// Binary mode keeps the bytes as they are. A path that cannot be opened reads as an empty string
// rather than an error, so a caller comparing contents cannot tell a missing file from an empty
// one.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever stood there. The temporary stream closes at the end of the statement, so the
// bytes are in the file before the next open looks at it.
void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Works through a connection of its own and closes it before returning, so no lock of this helper
// is left for the Store or the raw read that follows.
void sql(const std::string& path, const char* statement) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// "progress.db.damaged-YYYYMMDDTHHMMSSZ", then "-2", "-3", … when that name was taken.
bool is_aside_name(std::string_view name) {
    // In the pattern '#' stands for a digit and the other characters for themselves:
    // 20240102T030405Z matches, 2024-01-02 does not.
    constexpr std::string_view kPrefix = "progress.db.damaged-", kStamp = "########T######Z";
    if (name.substr(0, kPrefix.size()) != kPrefix) return false;
    name.remove_prefix(kPrefix.size());
    // Must come before the loop, which indexes `name` up to the stamp's length.
    if (name.size() < kStamp.size()) return false;
    for (std::size_t at = 0; at < kStamp.size(); ++at)
        if (kStamp[at] == '#' ? !std::isdigit(static_cast<unsigned char>(name[at])) : name[at] != kStamp[at])
            return false;
    name.remove_prefix(kStamp.size());
    if (name.empty()) return true;
    // The size test is needed because all_of is true for an empty range: "-2" passes, while a bare
    // "-" would otherwise pass too.
    return name.size() > 1 && name[0] == '-' &&
           std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Directory order is unspecified, so the names are sorted to give the same result on each run. The
// fresh progress.db and its companion files do not match the pattern and are left out.
std::vector<fs::path> aside_files(const TempDir& dir) {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(dir.path()))
        if (is_aside_name(entry.path().filename().string())) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Store, AbsentKeysAndTheOtherTypeReadAsZeroAndEmpty) {
    TempDir dir;
    QuietLog log;
    Store store(store_path(dir), log);
    store.set_int("cash", 500);
    store.set_text("Gun", "AK");

    EXPECT_EQ(store.get_int("nothing"), 0);
    EXPECT_EQ(store.get_text("nothing"), "");
    EXPECT_FALSE(store.has("nothing"));
    // The second pass reads the same mismatched keys again; the exact log comparison at the end
    // would fail if it added lines.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(store.get_text("cash"), "");
        EXPECT_EQ(store.get_int("Gun"), 0);
    }
    // A key read as the wrong type gives 0 or "", yet it still counts as present, unlike "nothing"
    // above.
    EXPECT_TRUE(store.has("Gun"));
    EXPECT_FALSE(store.has("gun")) << "keys are case-sensitive";
    EXPECT_EQ(store.get_int("Cash"), 0);
    EXPECT_TRUE(store.durable());
    const std::string path = store_path(dir);
    // Comparing the whole log also shows that the absent keys "nothing" and "Cash" logged nothing.
    // The order is that of the first mismatched reads: "cash" as a text, then "Gun" as a number.
    EXPECT_EQ(log.tail(10), (std::vector<std::string>{
                                path + ": key \"cash\" holds a number where a text is read; it reads as \"\"",
                                path + ": key \"Gun\" holds a text where a number is read; it reads as 0"}))
        << "the other type is logged once a key, however often it is read";
}

TEST(Store, ValuesReadBackAfterReopen) {
    TempDir dir;
    // Each entry guards an edge: keys that differ only in case, both ends of int32, zero and an
    // empty text that must not turn into absence, quotes in a key, a text with a NUL inside (hence
    // the explicit length 3, without which it would end at "a"), and an empty key.
    const StoreValues written = {{"cash", 500},
                                 {"Cash", -7},
                                 {"low", std::numeric_limits<int32_t>::min()},
                                 {"high", std::numeric_limits<int32_t>::max()},
                                 {"zero", 0},
                                 {"Language", std::string("العربية")},
                                 {"empty", std::string()},
                                 {"quote's \"key\"", std::string("a\0b", 3)},
                                 {"", 1}};
    {
        QuietLog log;
        Store store(store_path(dir), log);
        // The loop below writes 500 under the same key, so the new value has to replace the old
        // one's type as well as its content.
        store.set_text("cash", "replaced below by an int");
        store.set_int("gone", 1);
        for (auto& [key, value] : written) put(store, key, value);
        store.erase("gone");
        store.erase("never there");
    }
    QuietLog log;
    Store reopened(store_path(dir), log);
    // Comparing all entries, rather than key by key, also proves that "gone" did not come back and
    // that erasing an absent key added nothing.
    EXPECT_EQ(reopened.entries(), written);
    EXPECT_TRUE(reopened.durable());
    EXPECT_TRUE(log.tail(10).empty());
}

TEST(Store, ValuesSurviveAKillRightAfterTheSetReturns) {
    THARVOS_NOT_ON_WEB(testing::kNeedsProcesses);
    TempDir dir;
    // The pipe carries one byte from child to parent once the last set has returned, so the kill
    // cannot land before the writes it is meant to follow.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        QuietLog log;
        Store store(store_path(dir), log);
        for (int32_t kill_count = 1; kill_count <= 50; ++kill_count) store.set_int("kills", kill_count);
        store.set_text("Gun", "AK");
        store.set_int("cash", 750);
        char durable = store.durable() ? 1 : 0;
        // _exit leaves without running destructors or the test framework's own exit work, which
        // belongs to the parent process.
        if (write(ready[1], &durable, 1) != 1) _exit(1);
        // Keeps the child alive with the store still open until the signal arrives. Returning from
        // here would destroy the store, and the test would then show an orderly quit instead of a
        // kill.
        pause();
        _exit(0);
    }
    // The parent drops its copy of the write end so that a child dying early makes read() return 0
    // and fail the assertion; with the copy open, read() would wait forever.
    close(ready[1]);
    char durable = 0;
    ASSERT_EQ(read(ready[0], &durable, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child's end means its file locks are gone before the store is reopened
    // below.
    waitpid(child, &status, 0);
    // Rules out a child that left through _exit, in which case the reopen would prove nothing
    // about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(durable, 1);

    QuietLog log;
    Store reopened(store_path(dir), log);
    EXPECT_EQ(reopened.get_int("kills"), 50);
    EXPECT_EQ(reopened.get_text("Gun"), "AK");
    EXPECT_EQ(reopened.get_int("cash"), 750);
    EXPECT_TRUE(log.tail(10).empty());
}

// A real store file, closed, with a few pages of entries.
void write_real_store(const std::string& path) {
    QuietLog log;
    Store store(path, log);
    // 300 texts of 100 bytes are 30,000 bytes of values alone, more than seven pages of 4096
    // bytes, so the damages below have pages past the first to hit.
    for (int key = 0; key < 300; ++key) store.set_text("key" + std::to_string(key), std::string(100, 'v'));
}

// The lambdas capture nothing and so convert to plain function pointers. Each one gets the path of
// a store that does not exist yet and must leave a file there.
struct Damage {
    const char* what;
    void (*damage)(const std::string& path);
};
const Damage kDamages[] = {
    {"one garbage byte", [](const std::string& path) { write_bytes(path, "x"); }},
    {"garbage", [](const std::string& path) { write_bytes(path, std::string(10000, '\x5a')); }},
    {"text that is not a database", [](const std::string& path) { write_bytes(path, "cash=500\nGun=AK\n"); }},
    {"truncated",
     [](const std::string& path) {
         write_real_store(path);
         // Half of more than seven pages still includes the whole first page, so the file goes on
         // looking like a database and only its later pages are missing.
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"scribbled table page",
     [](const std::string& path) {
         write_real_store(path);
         std::string bytes = read_bytes(path);
         // Guards the fill below, which touches bytes 4096 to 4159. A failed assertion here leaves
         // the lambda only; the calling test goes on and reports its own failures.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         std::fill_n(bytes.begin() + 4096, 64, '\xff');  // the header of page 2, the table's root
         write_bytes(path, bytes);
     }},
    {"someone else's database", [](const std::string& path) { sql(path, "CREATE TABLE scores(name, points)"); }},
    // Reading every entry never visits the free pages: only the integrity check finds that the
    // header counts one more than the list holds.
    {"free page list shorter than its count",
     [](const std::string& path) {
         write_real_store(path);
         // The pattern matches key1, key10 to key19 and key100 to key199: 111 of the 300 rows,
         // some 11,000 bytes of values, enough to empty whole pages. sql() has closed its
         // connection by the time the bytes are read below.
         sql(path, "DELETE FROM entries WHERE key LIKE 'key1%'");
         std::string bytes = read_bytes(path);
         // The header's big-endian count of free pages, at 36.
         ASSERT_NE(bytes.substr(36, 4), std::string(4, '\0')) << "the deletes left no free page";
         // Byte 39 is the lowest of the four, so a count of 3 becomes 4 while the list itself
         // keeps its length. The deletes free far fewer than 255 pages, so the byte does not wrap.
         ++bytes[39];
         write_bytes(path, bytes);
     }},
};

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsMovedAsideWithALogLineAndAFreshStoreWorks) {
    TempDir dir;
    const std::string path = store_path(dir);
    GetParam().damage(path);
    // Taken before the store opens, because opening moves this file away and puts a new one at the
    // same path.
    const std::string damaged_bytes = read_bytes(path);

    QuietLog log;
    {
        Store store(path, log);
        EXPECT_TRUE(store.durable());
        EXPECT_TRUE(store.entries().empty());
        store.set_int("cash", 10);
    }
    auto aside = aside_files(dir);
    // An assertion rather than an expectation, since aside[0] is used right below.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_bytes(aside[0]), damaged_bytes) << "the damaged file is kept as it was";

    auto lines = log.tail(10);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path + ": damaged ("), std::string::npos) << lines[0];
    // The line has to name the file's new place in full, so a player can find the old progress
    // from the log alone.
    EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];

    // The first log already holds the damage line, so a second one is needed to show that the
    // replacement file opens without complaint.
    QuietLog reopen_log;
    Store reopened(path, reopen_log);
    EXPECT_EQ(reopened.get_int("cash"), 10);
    EXPECT_TRUE(reopen_log.tail(10).empty());
}

INSTANTIATE_TEST_SUITE_P(Store, DamagedStore, ::testing::ValuesIn(kDamages), case_name<Damage>);

// Where nothing is saved yet the store opens without the integrity check (it has nothing to
// find there); every file that holds something is checked, as the damaged stores above show.
struct NothingSaved {
    const char* what;
    void (*prepare)(const std::string& path);
};
// SQLite takes a file of zero bytes for a new, empty database. That makes it the neighbour of the
// "one garbage byte" damage above, which does get moved aside.
const NothingSaved kNothingSaved[] = {
    {"no file", [](const std::string&) {}},
    {"an empty file", [](const std::string& path) { write_bytes(path, ""); }},
};

class NothingSavedYet : public ::testing::TestWithParam<NothingSaved> {};

TEST_P(NothingSavedYet, OpensAFreshStoreThatKeepsWhatIsSaved) {
    TempDir dir;
    const std::string path = store_path(dir);
    GetParam().prepare(path);
    // One log serves both opens, so the emptiness check at the end covers the first start and the
    // reopen together.
    QuietLog log;
    {
        Store store(path, log);
        EXPECT_TRUE(store.durable());
        EXPECT_TRUE(store.entries().empty());
        store.set_int("cash", 10);
    }
    Store reopened(path, log);
    EXPECT_EQ(reopened.get_int("cash"), 10);
    // Taking the empty file for a damaged one would leave it here under an aside name.
    EXPECT_TRUE(aside_files(dir).empty());
    EXPECT_TRUE(log.tail(10).empty());
}

INSTANTIATE_TEST_SUITE_P(Store, NothingSavedYet, ::testing::ValuesIn(kNothingSaved), case_name<NothingSaved>);

// The two rounds usually fall within the same second and so ask for the same stamped name; the
// second file then has to take a numbered one. If the clock ticks between them the names differ
// anyway, and the checks hold either way.
TEST(Store, ASecondDamagedFileDoesNotReplaceTheFirstAside) {
    TempDir dir;
    const std::string path = store_path(dir);
    QuietLog log;
    for (const char* garbage : {"first garbage", "second garbage"}) {
        // In the second round this overwrites the fresh store left by the first, which was closed
        // when the loop body ended.
        write_bytes(path, garbage);
        Store store(path, log);
        EXPECT_TRUE(store.durable());
    }
    auto aside = aside_files(dir);
    ASSERT_EQ(aside.size(), 2u);
    // A set, because which file sorts first does not matter. If one garbage had replaced the
    // other, the set would hold a single text and the comparison would fail.
    std::set<std::string> kept = {read_bytes(aside[0]), read_bytes(aside[1])};
    EXPECT_EQ(kept, (std::set<std::string>{"first garbage", "second garbage"}));
}

// Each blocker makes writes to the file fail and returns what lifts it again.
struct WriteBlocker {
    // Call the returned function exactly once: it closes the connection or restores the limits,
    // and until then the block stays in force for the tests that follow.
    const char* what;
    std::function<void()> (*block)(const std::string& path);
};
const WriteBlocker kWriteBlockers[] = {
    {"locked by another process",
     [](const std::string& path) -> std::function<void()> {
         sqlite3* other = nullptr;
         sqlite3_open(path.c_str(), &other);
         // IMMEDIATE takes the write lock at once without changing anything. SQLite keeps two
         // connections apart even inside one process, so this one stands in for the other program.
         EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         return [other] {
             sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         };
     }},
    // Stands in for a full disk, and works as root, which a read-only file does not.
    {"no room to grow",
     [](const std::string&) -> std::function<void()> {
         rlimit before{};
         getrlimit(RLIMIT_FSIZE, &before);
         rlimit tiny = before;
         // Only the soft limit is lowered. The hard one keeps its value, which is what lets an
         // ordinary process raise the soft limit again afterwards.
         tiny.rlim_cur = 1;
         // By default this signal ends the process. Ignored, it lets the oversized write fail with
         // an error the store can handle, so it must be in place before the limit is, and on the
         // way back the limit goes first.
         auto old_handler = signal(SIGXFSZ, SIG_IGN);
         setrlimit(RLIMIT_FSIZE, &tiny);
         return [before, old_handler] {
             setrlimit(RLIMIT_FSIZE, &before);
             signal(SIGXFSZ, old_handler);
         };
     }},
};

class BlockedWrites : public ::testing::TestWithParam<WriteBlocker> {};

// What was left unsaved goes to the file with the next write that succeeds, or, failing that,
// when the game quits.
TEST_P(BlockedWrites, AreLoggedOnceKeptInMemoryAndSavedByTheNextWriteOrAtQuit) {
    // Only this row needs setrlimit, and it is picked out by its text: renaming it in
    // kWriteBlockers means renaming it here too.
    if (std::string_view(GetParam().what) == "no room to grow") {
        THARVOS_NOT_ON_WEB("it limits the file's size (setrlimit)");
    }
    for (const bool quit_instead : {false, true}) {
        SCOPED_TRACE(quit_instead ? "caught up by quitting" : "caught up by the next write");
        TempDir dir;
        const std::string path = store_path(dir);
        QuietLog log;
        {
            Store store(path, log);
            // Both keys reach the file before the block, so the changes below have a saved value
            // to replace and a saved row to remove.
            store.set_int("cash", 100);
            store.set_int("kills", 1);

            auto unblock = GetParam().block(path);
            // Four changes fail in a row. The first concerns "cash", which is why the single log
            // line checked below names that key, and the other three must add nothing.
            store.set_int("cash", 200);
            store.erase("kills");
            store.set_text("Gun", "AK");
            store.set_int("cash", 300);
            // Lifted before checking: the size limit would also swallow the test's own output.
            unblock();
            EXPECT_FALSE(store.durable());
            EXPECT_EQ(store.get_int("cash"), 300);
            EXPECT_EQ(store.get_text("Gun"), "AK");

            auto failures = log.tail(10);
            ASSERT_EQ(failures.size(), 1u) << failures.back();
            EXPECT_NE(failures[0].find(path + ": cannot save \"cash\" ("), std::string::npos) << failures[0];

            // This write has to carry the earlier unsaved changes along with its own. In the other
            // round nothing more is written, and the store's destructor at the end of the scope
            // does the catching up.
            if (!quit_instead) {
                store.set_int("Rate", 1);
                EXPECT_TRUE(store.durable());
            }
        }
        // Catching up is silent: the one line from the first failure is still the only one.
        EXPECT_EQ(log.tail(10).size(), 1u);
        // "kills" is missing from the list because its erase also has to reach the file, and
        // "cash" is 300, the last of the values set while blocked.
        StoreValues expected = {{"cash", 300}, {"Gun", std::string("AK")}};
        if (!quit_instead) expected.emplace("Rate", 1);
        QuietLog reopen_log;
        EXPECT_EQ(Store(path, reopen_log).entries(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Store, BlockedWrites, ::testing::ValuesIn(kWriteBlockers), case_name<WriteBlocker>);

// A store saved by a game that was killed: its newest commits sit only in the log file (-wal).
void save_and_get_killed(const std::string& path, const StoreValues& values) {
    testing::ChildProcess game([&]() -> std::string {
        QuietLog log;
        Store store(path, log);
        for (auto& [key, value] : values) put(store, key, value);
        // The signal strikes while `store` is in scope, so its destructor never runs and the log
        // is not folded into the main file. The return below is there for the lambda's type.
        kill(getpid(), SIGKILL);
        return {};
    });
    game.finish();
}

// Rows of the table below that write their values by hand must write exactly these, as the test
// compares the opened store with this map.
const StoreValues kSaved = {{"cash", 500}, {"Gun", std::string("AK")}};

// Replaces the whole mode. On a folder the execute bit is what allows opening files inside it,
// while the missing write bit forbids creating, renaming and removing them.
void make_read_only(const fs::path& path) { fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec); }

// These rest on file permissions, which root ignores: they run as an ordinary user.
struct UnwritablePlace {
    const char* what;
    std::string (*prepare)(const TempDir& dir);  // returns the store path
    StoreValues readable;                       // what was saved there before
    const char* reason;                         // what the log line gives as the reason
};
const UnwritablePlace kUnwritablePlaces[] = {
    {"file standing where the folder goes",
     [](const TempDir& dir) {
         // A regular file takes the name the data folder needs, so no folder can be created there
         // whatever the permissions.
         std::ofstream(dir.path() / "tharvos") << "not a folder";
         return store_path_in((dir.path() / "tharvos").string());
     },
     {},
     "(cannot create its folder: "},
    {"read-only folder",
     [](const TempDir& dir) {
         make_read_only(dir.path());
         return store_path(dir);
     },
     {},
     " is not writable (Permission denied)"},
    {"folder that cannot be created",
     [](const TempDir& dir) {
         make_read_only(dir.path());
         return store_path_in((dir.path() / "tharvos").string());
     },
     {},
     "(cannot create its folder: Permission denied)"},
    {"saved store in a read-only folder",
     [](const TempDir& dir) {
         {
             // The inner scope closes the store while its folder can still be written, so its
             // closing work is done before the permissions change.
             QuietLog log;
             Store store(store_path(dir), log);
             store.set_int("cash", 500);
             store.set_text("Gun", "AK");
         }
         make_read_only(dir.path());
         return store_path(dir);
     },
     kSaved,
     " is not writable (Permission denied)"},
    // SQLite cannot read such a file in place: it needs an index file (-shm) it cannot create.
    {"read-only folder with a leftover log and no index",
     [](const TempDir& dir) {
         save_and_get_killed(store_path(dir), kSaved);
         EXPECT_TRUE(fs::exists(store_path(dir) + "-wal"));
         // Has to happen before the folder turns read-only, because removing a file needs write
         // permission on the folder that holds it.
         fs::remove(store_path(dir) + "-shm");
         make_read_only(dir.path());
         return store_path(dir);
     },
     kSaved,
     " is not writable (Permission denied)"},
    {"read-only file",
     [](const TempDir& dir) {
         {
             QuietLog log;
             Store store(store_path(dir), log);
             store.set_int("cash", 500);
             store.set_text("Gun", "AK");
         }
         // Here the folder stays writable and just the database file loses its write bit, so a
         // check of the folder alone would miss this case.
         fs::permissions(store_path(dir), fs::perms::owner_read);
         return store_path(dir);
     },
     kSaved,
     "(the file is read-only)"},
};

// Every file under `folder`, with a hash of its bytes.
std::map<std::string, std::size_t> folder_contents(const fs::path& folder) {
    std::map<std::string, std::size_t> contents;
    std::error_code error;
    // Uses the overloads that report through `error`, so a folder that cannot be listed ends the
    // walk early instead of throwing.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it); it.increment(error))
        if (it->is_regular_file())
            contents[fs::relative(it->path(), folder).string()] = std::hash<std::string>{}(read_bytes(it->path()));
    return contents;
}

class UnwritableStore : public ::testing::TestWithParam<UnwritablePlace> {};

TEST_P(UnwritableStore, ReadsWhatIsThereSaysWhyAndKeepsChangesInMemory) {
    THARVOS_NOT_ON_WEB("it runs as an ordinary user, in a child process");
    testing::run_as_ordinary_user([] {
        TempDir dir;
        const std::string path = GetParam().prepare(dir);
        // Taken after the preparation and before the store opens, so any difference found later is
        // the store's doing.
        const auto before = folder_contents(dir.path());
        QuietLog log;
        {
            Store store(path, log);
            EXPECT_EQ(store.saving(), Store::Saving::kCannot);
            EXPECT_FALSE(store.durable());
            EXPECT_EQ(store.entries(), GetParam().readable);
            // These calls go through memory alone: clear() must drop both the values read from the
            // file and the ones just set, leaving "kills" as the single entry.
            store.set_int("cash", 900);
            store.set_text("Gun", "M4");
            store.clear();
            store.set_int("kills", 3);
            EXPECT_EQ(store.get_int("kills"), 3);
            EXPECT_FALSE(store.has("cash"));
            // The reason offered to the game is the very line that was logged. With an empty log,
            // at() throws here instead of reading past the end.
            EXPECT_EQ(store.not_saving_reason(), log.tail(1).at(0));
        }
        auto lines = log.tail(10);
        ASSERT_EQ(lines.size(), 1u);
        // rfind with position 0 can match nowhere but at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(lines[0].rfind(path + ": nothing can be saved (", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(GetParam().reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("; progress is kept in memory for this run only"), std::string::npos) << lines[0];
        // A reader may leave SQLite's empty companion files beside a file it may not write.
        const auto after = folder_contents(dir.path());
        // Files that appear are accepted, while those present before must keep their bytes. For
        // the row with a leftover log this means the -wal file may be neither removed nor emptied
        // by the reader.
        for (const auto& [name, hash] : before)
            EXPECT_TRUE(after.contains(name) && after.at(name) == hash) << name << " is left as it was";
    });
}

INSTANTIATE_TEST_SUITE_P(Store, UnwritableStore, ::testing::ValuesIn(kUnwritablePlaces), case_name<UnwritablePlace>);

// Rows another program wrote that the game does not expect. Each reads as absent with a log
// line once (a game reads some keys every frame), prints, and stays in the file as it was.
struct OddEntry {
    const char* what;
    const char* value_sql;  // what the other program stored under "cash"
    std::string (*read)(const Store& store);
    const char* reads_as;
    const char* line;  // the log line after the path, or null for none
};
// Both readers ask for "cash", the key under which the test inserts the odd value, and both return
// text so that one table can hold either.
std::string read_int(const Store& store) { return std::to_string(store.get_int("cash")); }
std::string read_text(const Store& store) { return store.get_text("cash"); }
// 2147483648 is one more than the largest int32, though SQLite stores it as an ordinary integer.
// The last row still counts as a text: it comes back byte for byte and logs nothing. Its literal
// is split because \xffA would be read as one escape.
const OddEntry kOddEntries[] = {
    {"text where a number is read", "'500'", read_int, "0",
     "key \"cash\" holds a text where a number is read; it reads as 0"},
    {"number where a text is read", "500", read_text, "",
     "key \"cash\" holds a number where a text is read; it reads as \"\""},
    {"real number", "1.5", read_int, "0",
     "key \"cash\" holds \"1.5\", which is neither an int32 nor a text; it reads as absent"},
    {"integer past 32 bits", "2147483648", read_int, "0",
     "key \"cash\" holds \"2147483648\", which is neither an int32 nor a text; it reads as absent"},
    {"blob", "X'01FF'", read_text, "",
     "key \"cash\" holds \"\\x01\\xff\", which is neither an int32 nor a text; it reads as absent"},
    {"text that is not UTF-8", "CAST(X'FF41' AS TEXT)", read_text, "\xff" "A", nullptr},
};

std::string quoted_cash(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* select = nullptr;
    // quote() renders the value as an SQL literal, so the type shows as well as the content: 500
    // for a number, '500' for a text, X'01FF' for a blob. Equal results mean the row kept both.
    sqlite3_prepare_v2(db, "SELECT quote(value) FROM entries WHERE key = 'cash'", -1, &select, nullptr);
    std::string quoted = sqlite3_step(select) == SQLITE_ROW
                             ? reinterpret_cast<const char*>(sqlite3_column_text(select, 0))
                             : "(no row)";
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return quoted;
}

class OddStoreEntry : public ::testing::TestWithParam<OddEntry> {};

TEST_P(OddStoreEntry, ReadsAsAbsentWithOneLogLineAndIsLeftInTheFile) {
    TempDir dir;
    const std::string path = store_path(dir);
    {
        QuietLog log;
        // This short-lived store creates the `entries` table that the INSERT below needs, and is
        // closed again at the end of the statement.
        Store(path, log).set_int("Rate", 1);
    }
    // The value is pasted in as SQL rather than bound, because rows such as CAST(X'FF41' AS TEXT)
    // are expressions to be evaluated.
    sql(path, fmt::format("INSERT INTO entries VALUES ('cash', {})", GetParam().value_sql).c_str());
    const std::string stored = quoted_cash(path);

    QuietLog log;
    {
        Store store(path, log);
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(GetParam().read(store), GetParam().reads_as);
        // Writing "Rate" with the odd row loaded shows that saving one key does not rewrite the
        // others from what the game could make of them.
        store.set_int("Rate", 2);
        EXPECT_TRUE(store.durable());
    }
    const std::vector<std::string> expected =
        GetParam().line ? std::vector<std::string>{path + ": " + GetParam().line} : std::vector<std::string>{};
    EXPECT_EQ(log.tail(10), expected);
    EXPECT_EQ(quoted_cash(path), stored) << "another key's write leaves the row as it was";
}

INSTANTIATE_TEST_SUITE_P(Store, OddStoreEntry, ::testing::ValuesIn(kOddEntries), case_name<OddEntry>);

// The owner of the folder, held here without a store of its own.
struct OwnerElsewhere {
    explicit OwnerElsewhere(const std::string& path) {
        EXPECT_EQ(lock.take(path + ".lock"), StoreLock::Taken::kYes);
    }
    StoreLock lock;
};

TEST(Store, ASecondCopyShowsWhatWasSavedAndWritesNothing) {
    THARVOS_NOT_ON_WEB(testing::kNeedsProcesses);
    TempDir dir;
    const std::string path = store_path(dir);
    {
        QuietLog log;
        Store(path, log).set_int("cash", 500);
    }
    // Kept behind a pointer so the test can let go of the folder halfway through, as if the first
    // copy had quit.
    auto owner = std::make_unique<OwnerElsewhere>(path);
    QuietLog log;
    Store second(path, log);
    EXPECT_EQ(second.saving(), Store::Saving::kSecondCopy);
    EXPECT_FALSE(second.durable());
    EXPECT_EQ(second.entries(), (StoreValues{{"cash", 500}}));
    // None of these changes may reach the file or add a log line; the comparison after reload()
    // and the exact log check below depend on that.
    second.set_int("cash", 900);
    second.clear();
    second.set_text("Gun", "AK");
    EXPECT_EQ(second.entries(), (StoreValues{{"Gun", std::string("AK")}})) << "the run goes on from memory";
    const std::string line = path + ": another copy of the game is running on this data folder; this one shows the "
                                    "progress saved so far and saves nothing";
    EXPECT_EQ(second.not_saving_reason(), line);
    EXPECT_EQ(log.tail(10), std::vector<std::string>{line});

    // A relaunch after the first copy has quit takes the folder and saves from then on.
    owner.reset();
    // reload() tries for the folder again and reads the file anew, so the "Gun" held in memory
    // gives way to the saved 500.
    second.reload();
    EXPECT_EQ(second.saving(), Store::Saving::kYes);
    EXPECT_EQ(second.entries(), (StoreValues{{"cash", 500}})) << "nothing the second copy did reached the file";
    second.set_int("cash", 600);
    EXPECT_TRUE(second.durable());
    EXPECT_EQ(second.not_saving_reason(), "");
}

TEST(Store, ASecondCopyLeavesADamagedFileWhereItIs) {
    THARVOS_NOT_ON_WEB(testing::kNeedsProcesses);
    TempDir dir;
    const std::string path = store_path(dir);
    write_bytes(path, std::string(10000, '\x5a'));
    // Has to take the folder before the store opens; otherwise the store would become the owner
    // and move the damaged file aside.
    OwnerElsewhere owner(path);
    QuietLog log;
    {
        Store second(path, log);
        EXPECT_EQ(second.saving(), Store::Saving::kSecondCopy);
        EXPECT_TRUE(second.entries().empty());
    }
    EXPECT_TRUE(aside_files(dir).empty()) << "only the owner moves a damaged file aside";
    EXPECT_EQ(read_bytes(path), std::string(10000, '\x5a'));
    auto lines = log.tail(10);
    ASSERT_EQ(lines.size(), 1u);
    // Both facts share one line: that this copy saves nothing, and why it shows no progress.
    EXPECT_NE(lines[0].find("saves nothing; the saved progress cannot be read (file is not a database)"),
              std::string::npos)
        << lines[0];
}

// A second copy started beside a first run finds the file mid-write (still being switched to
// its log, under the writer's lock) and waits for it rather than showing no progress.
TEST(Store, ASecondCopyWaitsOutTheOwnersWriteAndShowsItsProgress) {
    THARVOS_NOT_ON_WEB(testing::kNeedsProcesses);
    TempDir dir;
    const std::string path = store_path(dir);
    {
        QuietLog log;
        Store(path, log).set_int("cash", 500);
    }
    OwnerElsewhere owner(path);
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    // In the log mode a reader need not wait for a writer. Leaving that mode and then taking the
    // exclusive lock shuts readers out as well, so the store below really meets a file it cannot
    // read yet.
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The commit has to come from another thread, because this one is busy inside the store's
    // constructor, waiting for the lock that the commit releases.
    std::thread finish_write([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    });

    QuietLog log;
    Store second(path, log);
    // Joined before the connection is closed, as the thread uses it until its commit is done. No
    // assertion may return between its start and this line, since destroying an unjoined thread
    // ends the program.
    finish_write.join();
    sqlite3_close(writer);
    EXPECT_EQ(second.saving(), Store::Saving::kSecondCopy);
    EXPECT_EQ(second.entries(), (StoreValues{{"cash", 500}})) << second.not_saving_reason();
}

TEST(Store, ClearRemovesEveryKeyFromTheFileToo) {
    TempDir dir;
    QuietLog log;
    {
        Store store(store_path(dir), log);
        store.set_int("cash", 500);
        store.set_text("Gun", "AK");
        store.clear();
        EXPECT_TRUE(store.entries().empty());
        EXPECT_EQ(store.get_int("cash"), 0);
        // Written after the clear to show that the store goes on saving, and that the clear does
        // not also remove what comes later.
        store.set_int("Rate", 1);
    }
    Store reopened(store_path(dir), log);
    EXPECT_EQ(reopened.entries(), (StoreValues{{"Rate", 1}}));
    EXPECT_TRUE(log.tail(10).empty());
}

// What a connection of its own reads under `key` in the file at `path`: "" when absent.
std::string value_in_file(const std::string& path, const char* key) {
    sqlite3* db = nullptr;
    // A separate connection sees committed data alone, which is what lets the hook test tell a
    // finished write from one in progress. Numbers come back as text, so 100 reads as "100".
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?", -1, &select, nullptr);
    // SQLITE_STATIC makes SQLite use the caller's pointer without copying, so `key` has to live
    // until the statement is finalized below.
    sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
    std::string value;
    if (sqlite3_step(select) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return value;
}

// The browser copies the file into its own storage from this hook: it must come after every
// write that reached the file, with that write already in it, and never for one that did not.
TEST(Store, CommitHookFollowsEveryWriteThatReachedTheFile) {
    TempDir dir;
    const std::string path = store_path(dir);
    QuietLog log;
    Store store(path, log);
    std::vector<std::string> cash_at_each_call;
    // Each call records what the file says about "cash" at that moment, so the list shows both how
    // often the hook ran and what was already committed.
    store.set_on_commit([&] { cash_at_each_call.push_back(value_in_file(path, "cash")); });
    // Lives outside the steps because one step takes the lock and the next one releases it.
    std::function<void()> unblock;  // another connection holding the file's write lock

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> calls_after;
    };
    // The steps build on each other and must keep their order; each list is the full history so
    // far. Setting 100 again adds no call, and neither does the refused write. The text adds a
    // second "100" since "cash" has not changed, the catching up adds a single "200" for two
    // changes, and the clear adds "" because the row is gone.
    const Step steps[] = {
        {"a new value", [&] { store.set_int("cash", 100); }, {"100"}},
        {"the same value again", [&] { store.set_int("cash", 100); }, {"100"}},
        {"a text", [&] { store.set_text("Gun", "AK"); }, {"100", "100"}},
        {"an erase", [&] { store.erase("Gun"); }, {"100", "100", "100"}},
        {"a write the file refused",
         [&] {
             // Row 0 is the lock held by another connection. The other blocker caps file sizes for
             // the whole process, so the rows must keep their order.
             unblock = kWriteBlockers[0].block(path);
             store.set_int("cash", 200);
         },
         {"100", "100", "100"}},
        {"the next write catching up",
         [&] {
             unblock();
             store.set_int("Rate", 1);
         },
         {"100", "100", "100", "200"}},
        {"a clear", [&] { store.clear(); }, {"100", "100", "100", "200", ""}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(cash_at_each_call, step.calls_after) << step.what;
    }
}

TEST(Store, OpensInAFolderItCreates) {
    TempDir dir;
    // Neither "share" nor "tharvos" exists yet, so the store has to create more than one level.
    const std::string path = store_path_in((dir.path() / "share" / "tharvos").string());
    QuietLog log;
    Store store(path, log);
    store.set_int("cash", 5);
    EXPECT_TRUE(store.durable());
    EXPECT_EQ(store.path(), path);
    EXPECT_TRUE(fs::exists(path));
}

struct DataDirCase {
    const char* xdg_data_home;  // null: unset
    const char* expected;
};
// A trailing slash must not be doubled, and a relative or empty value counts the same as an unset
// one, falling back to the folder under HOME.
constexpr DataDirCase kDataDirs[] = {
    {"/data/xdg", "/data/xdg/tharvos"},
    {"/data/xdg/", "/data/xdg/tharvos"},
    {"relative/xdg", "/home/player/.local/share/tharvos"},
    {"", "/home/player/.local/share/tharvos"},
    {nullptr, "/home/player/.local/share/tharvos"},
};

TEST(Store, DataDirFollowsXdgDataHomeOnlyWhenItIsAbsolute) {
    // Copies the value, because the pointer from getenv may go stale once the variable is set
    // again. An unset variable stays distinct from an empty one, so that restoring can unset it.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    };
    const auto home = saved("HOME"), xdg = saved("XDG_DATA_HOME");
    // A fixed home makes the fallback path predictable on whatever machine runs the test.
    setenv("HOME", "/home/player", 1);
    for (const auto& c : kDataDirs) {
        c.xdg_data_home ? setenv("XDG_DATA_HOME", c.xdg_data_home, 1) : unsetenv("XDG_DATA_HOME");
        // An expectation and not an assertion: a failing row must not return early, or the changed
        // environment would leak into later tests.
        EXPECT_EQ(default_data_dir(), c.expected) << (c.xdg_data_home ? c.xdg_data_home : "unset");
    }
    restore("HOME", home);
    restore("XDG_DATA_HOME", xdg);
    EXPECT_EQ(store_path_in("/data/tharvos"), "/data/tharvos/progress.db");
}

}  // namespace
}  // namespace tharvos
