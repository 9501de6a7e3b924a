// Two copies of the game on one data folder, and another program holding the store's file:
// real processes, because the locks involved are per process. One copy owns the folder and
// saves; any other plays from what was saved and writes nothing, so saved progress never goes
// backwards.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/store/store.hpp"
#include "support/processes.hpp"
#include "support/temp_game.hpp"
#include "support/not_on_web.hpp"

namespace tharvos {
namespace {
namespace fs = std::filesystem;

using testing::ChildProcess;
using testing::Signal;
using testing::TempDir;

struct QuietLog : Log {
    QuietLog() { set_echo(false); }
};

const char* saving_name(Store::Saving saving) {
    switch (saving) {
        case Store::Saving::kYes:
            return "owner";
        case Store::Saving::kSecondCopy:
            return "second copy";
        case Store::Saving::kCannot:
            return "cannot save";
    }
    return "?";
}

// What a copy of the game reports when it is done: whether it owned the folder, whether all it
// set is on disk, and its log lines.
std::string report(const Store& store, const Log& log) {
    std::string lines;
    for (const std::string& line : log.tail(Log::kKeptLines)) lines += "\n  " + line;
    return fmt::format("{}{}{}", saving_name(store.saving()), store.durable() ? ", durable" : "", lines);
}

// Starts `copies` games on `path` at the same moment; each runs `play` on its store.
std::vector<std::string> run_copies_together(const std::string& path, int copies,
                                             const std::function<void(Store&, int copy)>& play) {
    Signal start;
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int copy = 0; copy < copies; ++copy)
        children.push_back(std::make_unique<ChildProcess>([&, copy] {
            start.wait();
            QuietLog log;
            Store store(path, log);
            play(store, copy);
            return report(store, log);
        }));
    start.release_all();
    std::vector<std::string> reports;
    for (auto& child : children) reports.push_back(child->finish());
    std::sort(reports.begin(), reports.end());
    return reports;
}

const std::string kSecondCopyLine = "another copy of the game is running on this data folder";

StoreValues saved_values(const std::string& path) {
    QuietLog log;
    Store store(path, log);
    EXPECT_EQ(store.saving(), Store::Saving::kYes) << "the copies have ended; the folder is free";
    return store.entries();
}

TEST(StoreProcesses, TwoCopiesEarningCoinsAtOnceNeverUndoEachOther) {
    THARVOS_NOT_ON_WEB(testing::kNeedsProcesses);
    TempDir dir;
    const std::string path = store_path_in(dir.path().string());
    auto reports = run_copies_together(path, 2, [](Store& store, int) {
        for (int stage = 0; stage < 50; ++stage) store.set_int("cash", store.get_int("cash") + 500);
    });

    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "owner, durable");
    EXPECT_EQ(reports[1].rfind("second copy\n  " + path + ": " + kSecondCopyLine, 0), 0u) << reports[1];
    EXPECT_EQ(std::count(reports[1].begin(), reports[1].end(), '\n'), 1) << "one line, once:\n" << reports[1];
    EXPECT_EQ(saved_values(path), (StoreValues{{"cash", 25000}})) << "the owner's coins, every one of them";

    // Started again alone, a copy owns the folder and earns on top of what was saved.
    reports = run_copies_together(path, 1, [](Store& store, int) {
        for (int stage = 0; stage < 50; ++stage) store.set_int("cash", store.get_int("cash") + 500);
    });
    EXPECT_EQ(reports, std::vector<std::string>{"owner, durable"});
    EXPECT_EQ(saved_values(path), (StoreValues{{"cash", 50000}}));
}

TEST(StoreProcesses, TwoFreshStartsAtOnceGiveOneOwnerThatKeepsEveryKey) {
    THARVOS_NOT_ON_WEB(testing::kNeedsProcesses);
    for (int round = 0; round < 10; ++round) {
        TempDir dir;
        const std::string path = store_path_in((dir.path() / "tharvos").string());  // the folder too is new
        auto reports = run_copies_together(path, 2, [](Store& store, int copy) {
            for (int key = 0; key < 20; ++key) store.set_int(fmt::format("copy{}-key{}", copy, key), key);
        });

        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0], "owner, durable") << "round " << round;
        EXPECT_EQ(reports[1], "second copy\n  " + path + ": " + kSecondCopyLine +
                                  "; this one shows the progress saved so far and saves nothing")
            << "round " << round;
        const StoreValues saved = saved_values(path);
        EXPECT_EQ(saved.size(), 20u) << "round " << round;
        for (int key = 0; key < 20; ++key) {
            const bool saved_by_either = saved.contains(fmt::format("copy0-key{}", key)) ||
                                         saved.contains(fmt::format("copy1-key{}", key));
            EXPECT_TRUE(saved_by_either) << "round " << round << ": key " << key;
        }
    }
}

// Below the lock: two first opens of one new file both create the table or find it made.
TEST(StoreProcesses, TwoFirstOpensOfANewFileBothSucceed) {
    THARVOS_NOT_ON_WEB(testing::kNeedsProcesses);
    for (int round = 0; round < 20; ++round) {
        TempDir dir;
        const std::string path = store_path_in(dir.path().string());
        Signal start;
        std::vector<std::unique_ptr<ChildProcess>> children;
        for (int copy = 0; copy < 2; ++copy)
            children.push_back(std::make_unique<ChildProcess>([&] {
                start.wait();
                QuietLog log;
                StoreValues values;
                StoreFile file;
                return file.open(path, values, log) == StoreFile::Opened::kYes ? std::string("opened") : file.error();
            }));
        start.release_all();
        for (auto& child : children) EXPECT_EQ(child->finish(), "opened") << "round " << round;
    }
}

// Another program (not a copy of the game, so the folder's lock means nothing to it) holds a
// write transaction on the file past the store's busy timeout, and commits rows of its own.
TEST(StoreProcesses, AWriteThatTimedOutIsRetriedAloneAndLeavesOtherRowsAlone) {
    THARVOS_NOT_ON_WEB(testing::kNeedsProcesses);
    TempDir dir;
    const std::string path = store_path_in(dir.path().string());
    Signal holding, tried, committed;
    ChildProcess other([&] {
        tried.wait();  // for the store to create the file
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        std::string failed;
        auto exec = [&](const char* statement) {
            if (sqlite3_exec(db, statement, nullptr, nullptr, nullptr) != SQLITE_OK)
                failed += fmt::format("{}: {}; ", statement, sqlite3_errmsg(db));
        };
        exec("BEGIN IMMEDIATE");
        holding.send();
        tried.wait();
        exec("INSERT INTO entries VALUES ('other', 7)");
        exec("UPDATE entries SET value = 5 WHERE key = 'kills'");
        exec("COMMIT");
        sqlite3_close(db);
        committed.send();
        return failed.empty() ? std::string("committed") : failed;
    });

    QuietLog log;
    {
        Store store(path, log);
        for (int key = 0; key < 30; ++key) store.set_int(fmt::format("Gun{}", key), key);
        store.set_int("kills", 1);
        store.set_int("cash", 100);
        tried.send();  // the file exists
        holding.wait();

        store.set_int("cash", 200);  // times out
        store.erase("Gun3");         // joins the pending changes
        EXPECT_FALSE(store.durable());
        tried.send();
        committed.wait();

        store.set_int("Rate", 1);  // the next write carries the pending ones along
        EXPECT_TRUE(store.durable());
    }
    EXPECT_EQ(other.finish(), "committed");

    StoreValues expected = {{"cash", 200}, {"Rate", 1},
                            {"other", 7},   // the other program's row survives
                            {"kills", 5}};  // and a row this run did not change is not written over
    for (int key = 0; key < 30; ++key)
        if (key != 3) expected.emplace(fmt::format("Gun{}", key), key);
    EXPECT_EQ(saved_values(path), expected);
    auto lines = log.tail(10);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], path + ": cannot save \"cash\" (database is locked); kept in memory, saved with the next "
                               "write that succeeds");
}

}  // namespace
}  // namespace tharvos
