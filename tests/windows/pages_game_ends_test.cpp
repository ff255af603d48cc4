// The game ends while a page is being refreshed, after some of its tables were read and before
// the others: the refresh fails with the read message, lists nothing and leaves nothing open,
// and once the game runs again the next refresh lists every horse.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "demo/simulated_game.h"
#include "gamelink/game_link.h"
#include "gamelink/read_cache.h"
#include "tests/windows/pages_window_harness.h"
#include "tests/windows/process_resources.h"

namespace {

// Ends `game` from inside a refresh, just before the read cache's fetch number `endBefore`
// (counting from 1) reads its table from the game, and counts the fetches while it lives.
class GameEnder {
public:
    GameEnder(SimulatedGame& game, int endBefore) : game_(game), endBefore_(endBefore) {
        SetReadCacheFetchObserver(&GameEnder::BeforeFetch, this);
    }
    ~GameEnder() { SetReadCacheFetchObserver(nullptr, nullptr); }
    GameEnder(const GameEnder&) = delete;
    GameEnder& operator=(const GameEnder&) = delete;

    int Fetches() const { return fetches_; }
    bool EndedTheGame() const { return ended_; }

private:
    static void BeforeFetch(std::uint32_t, void* context) {
        auto* self = static_cast<GameEnder*>(context);
        if (++self->fetches_ != self->endBefore_) return;
        self->game_.End();
        self->ended_ = self->game_.Ended();
    }

    SimulatedGame& game_;
    int endBefore_;
    int fetches_ = 0;
    bool ended_ = false;
};

struct GameEndsMidRefresh : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(window.opened);
        StartGame();
    }
    void StartGame() {
        game.reset();  // the ended game's process goes first: only one game may run
        game.emplace();
        ASSERT_TRUE(game->Running()) << Utf8FromWide(game->Error());
    }
    // The rows the reader of page `tab` must return from the game running now.
    std::vector<HorseRow> ExpectedRows(int tab) {
        const DemoExpectation expectation(*game);
        EXPECT_TRUE(expectation.Built());
        return expectation.Rows(window.dialog.Page(tab).Kind().category, kNoBoxes[tab]);
    }

    ZelkorWindow window{FreshSettingsFile()};
    std::optional<SimulatedGame> game;
};

TEST_F(GameEndsMidRefresh, TheRefreshFailsWholeLeavesNothingOpenAndTheNextGameListsEveryHorse) {
    // The broodmare page fetches its own table, the abilities, the pedigrees and so on, the
    // stallions last; the young horse page ten tables. Each case ends the game before one of them.
    const struct {
        int tab;
        int endBefore;
        const char* caption;
        const char* what;
    } cases[] = {
        {3, 3, "繁殖牝馬 0頭 - Zelkor", "broodmares, after their own and the ability table"},
        {3, 9, "繁殖牝馬 0頭 - Zelkor", "broodmares, before their last table"},
        {0, 6, "幼駒 0頭 - Zelkor", "young horses, halfway through their tables"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CHorseListPage& page = window.dialog.Page(c.tab);
        window.ClickTab(c.tab);
        // The page lists the horses first, so the failed refresh has rows to let go of. (The
        // first refresh of a run also opens what the system keeps for the program's lifetime:
        // under Wine, two registry keys of the mouse settings.)
        window.Refresh(c.tab);
        ASSERT_GT(page.RowCount(), 0);
        const long handlesBefore = process_resources::HandleCount();
        ASSERT_GT(handlesBefore, 0);
        {
            GameEnder ender(*game, c.endBefore);
            DialogAnswerer answer;
            window.Refresh(c.tab);
            Sleep(200);
            answer.Join();
            EXPECT_TRUE(ender.EndedTheGame()) << "fetches seen: " << ender.Fetches();
            EXPECT_EQ(answer.Messages(),
                      std::vector<std::string>{"メモリの読み込みに失敗しました。"});
        }
        EXPECT_EQ(page.RowCount(), 0);
        EXPECT_EQ(page.Rows(), nullptr);
        EXPECT_EQ(page.ListView().GetItemCount(), 0);
        EXPECT_EQ(window.Caption(), c.caption);
        EXPECT_TRUE(page.IsWindowEnabled()) << "the page takes input again";
        EXPECT_FALSE(IsGameOpen());
        EXPECT_EQ(gameLink.gameProcessId, 0u);
        // The link's handle to the game is closed; the test's own stays open until StartGame.
        EXPECT_EQ(process_resources::HandleCount(), handlesBefore);

        StartGame();
        window.Refresh(c.tab);
        const std::vector<HorseRow> expected = ExpectedRows(c.tab);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(DifferenceFromExpectedRows(page, expected), "");
        EXPECT_EQ(page.ListView().GetItemCount(), page.RowCount());
    }
}

}  // namespace
