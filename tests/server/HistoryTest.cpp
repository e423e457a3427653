// The history of games: names, results worked out from inputs, Glicko-2,
// and the store (SQLite in a real file, a real PostgreSQL server) and its
// journal.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pqxx/pqxx>
#include <thread>

#include "replay/ReplayCheck.h"
#include "replay/ReplayReader.h"
#include "server/GameJournal.h"
#include "server/GameOutcome.h"
#include "server/GameStore.h"
#include "server/Glicko2.h"
#include "server/PlayerIdentity.h"
#include "tests/support/RealPostgres.h"

namespace qx::server {
namespace {

using Result = GameOutcome::Result;

// A folder of its own under the system's temporary folder, removed after.
struct TempFolder {
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qxhist-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

// A quick match of `confirmed` ticks with no inputs between two keyed
// players, as the room hands it over.
FinishedGame QuietGame(uint32_t agreed, uint32_t confirmed) {
    FinishedGame g;
    g.id = "G" + std::to_string(agreed) + "-" + std::to_string(confirmed);
    g.code = "7K2M9QXZ";
    g.seed = 1234;
    g.agreedTicks = agreed;
    g.quick = true;
    g.players[0].name = "Ada";
    g.players[0].keyHash = std::string(64, 'a');
    g.players[1].name = "Bob";
    g.players[1].keyHash = std::string(64, 'b');
    g.startedAt = 1'765'000'000'000;
    g.endedAt = g.startedAt + 10'000;
    g.confirmed = confirmed;
    g.inputs[0].assign(confirmed, 0);  // an empty tick is one byte
    g.inputs[1].assign(confirmed, 0);
    return g;
}

TEST(Glicko2, MatchesTheWorkedExampleOfGlickmansPaper) {
    const GlickoRating player{1500, 200, 0.06};
    const GlickoRating after = RateGlicko2(
        player, {{{1400, 30, 0.06}, 1}, {{1550, 100, 0.06}, 0}, {{1700, 300, 0.06}, 0}});
    EXPECT_NEAR(after.rating, 1464.06, 0.01);
    EXPECT_NEAR(after.deviation, 151.52, 0.01);
    EXPECT_NEAR(after.volatility, 0.05999, 0.00001);
    EXPECT_TRUE(GlickoRating{}.Provisional());
}

TEST(PlayerName, KeepsAnyScriptAndRefusesInvisibleCharacters) {
    const struct {
        const char* typed;
        const char* clean;  // null: refused
    } cases[] = {
        {"Ada", "Ada"},
        {"  \xc5\xbdlu\xc5\xa5ou\xc4\x8dk\xc3\xbd  ", "\xc5\xbdlu\xc5\xa5ou\xc4\x8dk\xc3\xbd"},
        {"\xe6\x9d\x8e\xe5\xb0\x8f\xe9\xbe\x8d", "\xe6\x9d\x8e\xe5\xb0\x8f\xe9\xbe\x8d"},
        {"Z\xcc\x8c", "\xc5\xbd"},  // Z and a combining caron: one character in NFC
        {"'; DROP TABLE x;--", "'; DROP TABLE x;--"},
        {"<script>x</script>", "<script>x</script>"},
        {"", nullptr},
        {"   ", nullptr},
        {"abcdefghijklmnopqrstu", nullptr},  // 21 characters
        {"a\x01z", nullptr},                 // a control character
        {"a\xe2\x80\x8bz", nullptr},         // zero width space (format)
        {"a\xe2\x80\xa8z", nullptr},         // line separator
        {"a\xe3\x80\x80z", nullptr},         // ideographic space
        {"\xe3\x85\xa4", nullptr},           // Hangul filler (default-ignorable)
        {"\xee\x80\x80", nullptr},           // private use
        {"\xff", nullptr},                   // no UTF-8
    };
    for (const auto& c : cases) {
        std::string clean, why;
        const bool ok = CleanName(c.typed, clean, why);
        EXPECT_EQ(ok, c.clean != nullptr) << c.typed << ": " << why;
        if (ok && c.clean) {
            EXPECT_EQ(clean, c.clean);
        }
    }
}

// Who wins is the server's own reading of the inputs and of who left.
TEST(GameOutcome, ResultsComeFromTheInputsAndWhoLeft) {
    const auto make = [](uint32_t agreed, uint32_t confirmed, int firstOut) {
        FinishedGame g = QuietGame(agreed, confirmed);
        g.firstOut = firstOut;
        return g;
    };
    struct Case {
        const char* what;
        FinishedGame game;
        Result result;
        const char* reason;
        bool rated;
    };
    std::vector<Case> cases = {
        {"played to the end", make(300, 300, 0), Result::Draw, "played", true},
        {"within the slack of the end", make(300, 280, 1), Result::Draw, "played", true},
        {"the Emperor left early", make(3000, 100, 0), Result::RebelWon, "left", true},
        {"no length: the leaver loses, unrated", make(0, 100, 1), Result::EmperorWon, "left",
         false},
    };
    FinishedGame silent = make(3000, 100, 1);
    silent.silent[1] = true;
    cases.push_back({"the Rebel went silent", silent, Result::EmperorWon, "silent", true});
    FinishedGame both = silent;
    both.silent[0] = true;
    cases.push_back({"both silent", both, Result::None, "both-silent", false});
    FinishedGame desync = make(3000, 100, 0);
    desync.bye[0] = static_cast<uint8_t>(net::ByeReason::Desync);
    cases.push_back({"a desync", desync, Result::None, "desync", false});
    FinishedGame unrecorded = make(300, 300, -1);
    unrecorded.recordedAll = false;
    cases.push_back({"not recorded", unrecorded, Result::None, "not-recorded", false});
    FinishedGame anonymous = make(300, 300, -1);
    anonymous.players[1] = {};
    cases.push_back({"an anonymous player", anonymous, Result::Draw, "played", false});
    FinishedGame self = make(300, 300, -1);
    self.players[1].keyHash = self.players[0].keyHash;
    cases.push_back({"one key on both sides", self, Result::Draw, "played", false});
    FinishedGame unasked = make(300, 300, -1);
    unasked.quick = false;
    cases.push_back({"an invite room not marked rated", unasked, Result::Draw, "played", false});

    for (const Case& c : cases) {
        const GameOutcome outcome = GameOutcome::Of(c.game);
        EXPECT_EQ(outcome.result, c.result) << c.what;
        EXPECT_EQ(outcome.reason, c.reason) << c.what;
        EXPECT_EQ(outcome.rated, c.rated) << c.what;
        EXPECT_EQ(outcome.ticks, c.game.confirmed) << c.what;
    }
    // The replay is one every host plays: it checks out to its end.
    const GameOutcome outcome = GameOutcome::Of(QuietGame(300, 300));
    ReplayError error;
    const std::optional<Replay> replay = ReadReplayText(outcome.replay, error);
    ASSERT_TRUE(replay) << error.detail;
    EXPECT_EQ(replay->tickCount, 300);
    EXPECT_EQ(CheckReplay(*replay).code, ReplayError::Code::None);
    FinishedGame damaged = QuietGame(300, 300);
    damaged.inputs[0][5] = 200;  // no tick's inputs
    EXPECT_EQ(GameOutcome::Of(damaged).reason, "damaged");
}

// Each back end in turn: SQLite in a file, and PostgreSQL in a real server
// started for the suite when a test needs it (each test in a database of
// its own).
class StoreTest : public ::testing::TestWithParam<const char*> {
  protected:
    static void TearDownTestSuite() {
        delete postgres;
        postgres = nullptr;
    }

    void SetUp() override {
        if (IsPostgres()) {
            if (!postgres) postgres = new test::RealPostgres();
            ASSERT_FALSE(postgres->Url().empty()) << "no PostgreSQL could be started";
            static int made = 0;
            const std::string name = "t" + std::to_string(++made);
            pqxx::connection admin(postgres->Url());
            pqxx::nontransaction(admin).exec("CREATE DATABASE " + name);
            location = postgres->Url();
            location.replace(location.find("/postgres?"), 9, "/" + name);
        } else {
            location = folder.path + "/history.sqlite";
        }
    }
    bool IsPostgres() const { return std::string(GetParam()) == "postgresql"; }
    std::unique_ptr<GameStore> Opened() {
        auto store = GameStore::Make(location);
        std::string error;
        EXPECT_EQ(store->Open(error), GameStore::OpenResult::Ok) << error;
        return store;
    }
    // Runs SQL on the store's database outside the store.
    void Execute(const std::string& sql) {
        if (IsPostgres()) {
            pqxx::connection c(location);
            pqxx::nontransaction(c).exec(sql);
        } else {
            sqlite3* db = nullptr;
            sqlite3_open(location.c_str(), &db);
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
    }

    static test::RealPostgres* postgres;
    TempFolder folder;
    std::string location;
};
test::RealPostgres* StoreTest::postgres = nullptr;

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(StoreTest, KeepsGamesRatingsAndReplays) {
    std::string error;
    FinishedGame game = QuietGame(3000, 100);
    game.firstOut = 0;  // the Emperor left: the Rebel wins, rated
    game.players[0].name = "'); DROP TABLE x;--";
    game.players[1].name = "</script>\"\\";
    GameOutcome outcome = GameOutcome::Of(game);
    outcome.replay += std::string("\0\xff\x01", 3);  // bytes, not text, survive
    int64_t id = 0;
    {
        auto store = Opened();
        ASSERT_TRUE(store->Keep(game, outcome, id, error)) << error;
        int64_t again = 0;
        ASSERT_TRUE(store->Keep(game, outcome, again, error)) << error;  // a journal read twice
        EXPECT_EQ(again, id);
    }
    auto store = Opened();  // opened again: the schema is there, nothing migrates twice
    const std::string games = store->GamesJson("", 50).value_or("");
    EXPECT_NE(games.find("\"id\":" + std::to_string(id)), std::string::npos) << games;
    EXPECT_NE(games.find(R"("ended":"2025-12-06T05:46:50.000Z")"), std::string::npos) << games;
    EXPECT_NE(games.find(R"("name":"'); DROP TABLE x;--")"), std::string::npos) << games;
    EXPECT_NE(games.find(R"("name":"\u003c/script\u003e\"\\")"), std::string::npos) << games;
    EXPECT_NE(games.find(R"("result":"rebel","reason":"left","rated":true)"), std::string::npos);
    EXPECT_NE(games.find(R"("rating_before":1500.00)"), std::string::npos) << games;
    EXPECT_EQ(games.find("\"id\":", games.find("\"id\":") + 1), std::string::npos);  // once
    EXPECT_EQ(store->GamesJson("'); DROP TABLE x;--", 50), games);
    EXPECT_EQ(store->GamesJson(std::string(64, 'b'), 50), games);
    EXPECT_EQ(store->GamesJson("Nobody", 50), "{\"games\":[]}\n");
    const std::string board = store->LeaderboardJson(10).value_or("");
    const size_t rebel = board.find("\\u003c/script"), emperor = board.find("DROP TABLE");
    ASSERT_NE(rebel, std::string::npos) << board;
    EXPECT_LT(rebel, emperor) << board;  // the winner first
    std::optional<std::string> replay;
    ASSERT_TRUE(store->Replay(id, replay));
    EXPECT_EQ(replay, outcome.replay);
    ASSERT_TRUE(store->Replay(id + 1, replay));
    EXPECT_FALSE(replay);
    ASSERT_TRUE(store->DropReplaysBefore(game.endedAt + 1, error)) << error;
    ASSERT_TRUE(store->Replay(id, replay));
    EXPECT_FALSE(replay);  // the result stays, the replay goes
    EXPECT_NE(store->GamesJson("", 50).value_or("").find("\"replay\":null"), std::string::npos);
}

// A database of a later version is not written; one of the first version
// (SQLite: its version in user_version, no servers table) is brought up to
// date with its games.
TEST_P(StoreTest, MigratesOlderAndRefusesNewerSchemas) {
    std::string error;
    int64_t id = 0;
    ASSERT_TRUE(
        Opened()->Keep(QuietGame(300, 300), GameOutcome::Of(QuietGame(300, 300)), id, error));
    Execute(IsPostgres() ? "DROP TABLE servers; UPDATE schema_version SET version=1"
                         : "DROP TABLE servers; DROP TABLE schema_version; PRAGMA user_version=1");
    auto store = Opened();
    EXPECT_NE(store->GamesJson("", 5).value_or("").find("\"id\":" + std::to_string(id)),
              std::string::npos);
    store->Close();
    Execute("UPDATE schema_version SET version=99");
    EXPECT_NE(GameStore::Make(location)->Open(error), GameStore::OpenResult::Ok);
    EXPECT_NE(error.find("newer version (99)"), std::string::npos) << error;
}

// Servers of a fleet sharing one PostgreSQL: they start at once (one
// migrates, the others wait for it) and keep games of the same two players
// at once; no rating update is lost.
TEST_P(StoreTest, ServersSharingTheDatabaseLoseNoRatingUpdate) {
    if (!IsPostgres()) GTEST_SKIP() << "a SQLite file is one server's";
    constexpr int kServers = 3, kGames = 8;
    std::vector<std::thread> servers;
    servers.reserve(kServers);
    std::atomic<int> failures{0};
    for (int s = 0; s < kServers; ++s) {
        servers.emplace_back([&, s] {
            auto store = GameStore::Make(location);
            std::string error;
            if (store->Open(error) != GameStore::OpenResult::Ok) ++failures;
            for (int g = 0; g < kGames; ++g) {
                FinishedGame game = QuietGame(300, 300);
                game.id = std::to_string(s) + "-" + std::to_string(g);
                if (g % 2) std::swap(game.players[0], game.players[1]);
                int64_t id = 0;
                if (!store->Keep(game, GameOutcome::Of(game), id, error)) ++failures;
            }
        });
    }
    for (std::thread& t : servers) t.join();
    EXPECT_EQ(failures, 0);
    const std::string board = Opened()->LeaderboardJson(10).value_or("");
    const std::string played = "\"games\":" + std::to_string(kServers * kGames);
    int counted = 0;  // Ada's and Bob's
    for (size_t at = board.find(played); at != std::string::npos; at = board.find(played, at + 1)) {
        ++counted;
    }
    EXPECT_EQ(counted, 2) << board;
}

TEST(SqliteStore, RefusesADamagedFile) {
    TempFolder folder;
    const std::string damaged = folder.path + "/damaged.sqlite";
    std::ofstream(damaged) << std::string(8192, 'x');
    std::string error;
    EXPECT_EQ(GameStore::Make(damaged)->Open(error), GameStore::OpenResult::Damaged);
}

// A URL that names no reachable server fails within the time limit with
// a message that keeps the password out.
TEST(PostgresStore, AnUnreachableDatabaseIsToldQuicklyWithoutItsPassword) {
    std::string error;
    const auto store = GameStore::Make("postgresql://quarnex:secret@127.0.0.1:1/quarnex");
    EXPECT_EQ(store->Open(error), GameStore::OpenResult::Unavailable);
    EXPECT_EQ(error.find("secret"), std::string::npos) << error;
    EXPECT_NE(error.find("quarnex:***@127.0.0.1:1"), std::string::npos) << error;
}

// A crash while a game was being appended leaves a cut record: the games
// before it are read back, the cut one (never acknowledged) is not.
TEST(GameJournal, ReadsBackWholeGamesAndLeavesACutTailOut) {
    TempFolder folder;
    GameJournal journal(folder.path + "/journal.bin");
    std::string error;
    const FinishedGame first = QuietGame(300, 300), second = QuietGame(3000, 10);
    ASSERT_TRUE(journal.Append(first, error)) << error;
    ASSERT_TRUE(journal.Append(second, error)) << error;
    std::ofstream(journal.Path(), std::ios::app | std::ios::binary).write("QXG1\x40\x00", 6);
    const std::vector<FinishedGame> games = journal.ReadAll(error);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0], first);
    EXPECT_EQ(games[1], second);
    EXPECT_NE(error.find("cut short"), std::string::npos);
    ASSERT_TRUE(journal.Clear(error));
    EXPECT_TRUE(journal.ReadAll(error).empty());
}

}  // namespace
}  // namespace qx::server
