/*
 * Runs the race manager in a small test world and checks what it does to checkpoints, jet packs,
 * race-mode objects, standings, coins and position gates. A test builds its scene objects first,
 * then passes them to MakeManager, which wires them in, runs one frame and leaves the manager in
 * gm for the test to drive. The GameManager and SaveData instances are global, so values the
 * manager needs at start-up are written to them before MakeManager. Tests that need several
 * managers destroy the old one and run a frame before building the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/save_data.h"
#include "race/ai.h"
#include "race/input_manager.h"
#include "race/player.h"
#include "race/the_game_manager.h"
#include "test_world.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikGames::Kilnworks::SaveData;

// Holds the three texts that every manager is wired to and the most recent manager. After a test
// destroys the manager, gm must not be used until MakeManager has set it again.
class RaceManagerTest : public WorldTest {
  protected:
    // The initial text lets a test prove that the manager left a text alone. With the empty
    // default, a table cell that was not filled compares equal to "".
    Text* MakeText(const std::string& name, Transform* parent = nullptr,
                   const std::string& initial = "") {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform().SetParent(parent, false);
        return go->AddComponent<Text>([&](Text& t) { t.text = initial; });
    }

    // The checkpoints are left as created and not switched here, so the shown and hidden states
    // checked later come from the manager.
    std::vector<Transform*> MakeCheckpoints(int n) {
        std::vector<Transform*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(&GameObject::Create("Checkpoint " + std::to_string(i))->transform());
        return out;
    }

    // A standings table with `rows` rows of `cells` texts each.
    Transform* MakeTable(int rows, int cells = 4) {
        GameObject* table = GameObject::Create("PositionPlacements");
        for (int r = 0; r < rows; ++r) {
            GameObject* row = GameObject::Create("Row");
            row->transform().SetParent(&table->transform(), false);
            for (int c = 0; c < cells; ++c) MakeText("Cell", &row->transform());
        }
        // Hidden at first, so that the standings test can see CopyPlayerData2UI show it.
        table->SetActive(false);
        return &table->transform();
    }

    // The name goes into the racer's record as well as onto the object, because the standings are
    // checked against the record's name.
    Player* MakePlayer(const std::string& name) {
        return GameObject::Create(name)->AddComponent<Player>(
            [&](Player& p) { p.Data.SkyrunnerName = name; });
    }
    // Returns the component rather than the object, so that a test can write the rival's place
    // into Data after the manager has started.
    AI* MakeRival(const std::string& name) {
        return GameObject::Create(name)->AddComponent<AI>(
            [&](AI& a) { a.Data.SkyrunnerName = name; });
    }

    // The shared texts are assigned before init runs, so init can replace them. Passing nullptr
    // gives a manager with the three texts and nothing else from the test.
    TheGameManager* MakeManager(const std::function<void(TheGameManager&)>& init) {
        gm = GameObject::Create("Race Manager")
                 ->AddComponent<TheGameManager>([&](TheGameManager& m) {
                     m.CheckpointText = checkpointText;
                     m.CoinsText = coinsText;
                     m.WinPostText = winPost;
                     // Calling an empty std::function throws, so a null init has to be skipped.
                     if (init) init(m);
                 });
        // The manager does its start-up work within this frame, and tests look at the results
        // right after the call.
        RunFrames(1);
        return gm;
    }

    // These initializers run after the WorldTest base is constructed and before the test body, so
    // the texts exist by the time MakeManager wires them.
    Text* checkpointText = MakeText("Checkpoint Text", nullptr, "0/13");
    Text* coinsText = MakeText("Coins Text");
    Text* winPost = MakeText("Win Post Text", nullptr, "Finish in the top 3!");
    TheGameManager* gm = nullptr;
};

// Only the current checkpoint is shown, and the text counts over 13 whatever the list length.
TEST_F(RaceManagerTest, CheckpointTextAfterTheFifthCheckpoint) {
    // Six is the shortest list in which five advances from index 0 still land on an entry, the
    // last one. The other two lengths are above 13, to show that the total in the text does not
    // follow the list.
    for (int length : {6, 14, 20}) {
        SCOPED_TRACE(length);
        std::vector<Transform*> cps = MakeCheckpoints(length);
        MakeManager([&](TheGameManager& m) { m.Checkpoints = cps; });
        for (int i = 0; i < length; ++i) EXPECT_EQ(cps[i]->gameObject().activeSelf(), i == 0);
        for (int i = 0; i < 5; ++i) gm->NextCheckPoint();
        EXPECT_EQ(checkpointText->text, "5/13");
        EXPECT_EQ(gm->GetCurrentCheckpoint(), cps[5]);
        for (int i = 0; i < length; ++i) EXPECT_EQ(cps[i]->gameObject().activeSelf(), i == 5);
        // The checkpoint text is shared between rounds, so the old manager and its checkpoints go
        // before the next length is tried.
        Destroy(&gm->gameObject());
        for (Transform* t : cps) Destroy(&t->gameObject());
        RunFrames(1);
    }
}

// A course shorter than the race expects: no read past the end, an error, the last one stays.
TEST_F(RaceManagerTest, CheckpointsPastTheEndOfTheList) {
    std::vector<Transform*> cps = MakeCheckpoints(3);
    MakeManager([&](TheGameManager& m) { m.Checkpoints = cps; });
    // With indexes 0 to 2, the first two calls reach index 2 and the other three find nothing
    // after it, so both the index and the text stay at 2.
    for (int i = 0; i < 5; ++i) gm->NextCheckPoint();
    EXPECT_EQ(gm->CurrentCheckpoint, 2);
    EXPECT_EQ(gm->GetCurrentCheckpoint(), cps[2]);
    EXPECT_TRUE(cps[2]->gameObject().activeSelf());
    EXPECT_EQ(checkpointText->text, "2/13");
    EXPECT_TRUE(log.Contains("No checkpoint after 2"));

    Destroy(&gm->gameObject());
    RunFrames(1);
    // This manager has an empty checkpoint list and no player assigned, and both calls below have
    // to cope with that.
    MakeManager(nullptr);
    EXPECT_EQ(gm->GetCurrentCheckpoint(), nullptr);
    gm->NextCheckPoint();
    gm->RevivePlayer();
    EXPECT_TRUE(log.Contains("The race has no checkpoints"));
}

// CurrentPlayer counts from 1 while the list counts from 0, so player 2 gets packs[1]. The packs
// start inactive, which makes the one switched on stand out.
TEST_F(RaceManagerTest, JetPackOfTheSelectedPlayer) {
    std::vector<Transform*> packs;
    for (int i = 0; i < 3; ++i) {
        GameObject* p = GameObject::Create("Jetpack " + std::to_string(i + 1));
        p->SetActive(false);
        packs.push_back(&p->transform());
    }
    GameManager::Instance().CurrentPlayer = 2;
    MakeManager([&](TheGameManager& m) { m.Jetpacks = packs; });
    EXPECT_FALSE(packs[0]->gameObject().activeSelf());
    EXPECT_TRUE(packs[1]->gameObject().activeSelf());
    EXPECT_FALSE(packs[2]->gameObject().activeSelf());

    // No jet pack at that index: an error, nothing else.
    Destroy(&gm->gameObject());
    RunFrames(1);
    // Player 4 would need index 3, one past the end of three packs. Player 0, tried further down,
    // would need index -1, so both bounds are covered.
    GameManager::Instance().CurrentPlayer = 4;
    MakeManager([&](TheGameManager& m) { m.Jetpacks = packs; });
    EXPECT_TRUE(log.Contains("No jet pack for player 4 (the scene has 3)"));
    GameManager::Instance().CurrentPlayer = 0;
    Destroy(&gm->gameObject());
    RunFrames(1);
    MakeManager([&](TheGameManager& m) { m.Jetpacks = packs; });
    EXPECT_TRUE(log.Contains("No jet pack for player 0"));
}

// Free flight hides every race-only object; race mode hides none.
TEST_F(RaceManagerTest, RaceModeObjects) {
    for (bool raceMode : {true, false}) {
        SCOPED_TRACE(raceMode);
        // Must be set before MakeManager, since the test makes no later call that could apply the
        // mode to the objects.
        GameManager::Instance().RaceModeOn = raceMode;
        std::vector<GameObject*> objs{GameObject::Create("Rival"), GameObject::Create("Timer")};
        MakeManager([&](TheGameManager& m) { m.RaceModeObj = objs; });
        for (GameObject* go : objs) EXPECT_EQ(go->activeSelf(), raceMode);
        Destroy(&gm->gameObject());
        for (GameObject* go : objs) Destroy(go);
        RunFrames(1);
    }
}

// The countdown's end reports the loss once and takes the controls away.
TEST_F(RaceManagerTest, TimerEndLosesTheRace) {
    GameObject* racer = GameObject::Create("Player");
    Player* player = racer->AddComponent<Player>();
    // The controls sit on the player's object, and the manager is handed only the Player.
    auto* input = racer->AddComponent<InputManager>();
    MakeManager([&](TheGameManager& m) { m.ThePlayer = player; });
    gm->OnTimerEnd();
    EXPECT_EQ(GameManager::Instance().CurrentGameState, GameManager::GameState::GameLoose);
    EXPECT_FALSE(input->enabled());
    // The second end still reaches the game manager, which answers with a warning.
    gm->OnTimerEnd();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Game loose is being called multiple times !"));
}

// The racers' own records are listed (a racer without either component is skipped) and sorted by
// place; the player's place 1 to 3 sets the win text; rows are filled while both rows and records
// last.
TEST_F(RaceManagerTest, StandingsTable) {
    struct Case {
        const char* what;
        int playerPlace;
        // Entry i is the place of "Rival i+1", in the order the rivals are created.
        std::vector<int> rivalPlaces;
        int rows;
        const char* winText;
        std::vector<std::string> names;  // shown rows, top first
    };
    // In the first case the places are You 2, Rival 1 at 1, Rival 2 at 3 and Rival 3 at 0. Sorted
    // upwards they give Rival 3, Rival 1, You, Rival 2, so a racer whose place is still 0 is
    // listed first.
    const Case cases[] = {
        {"second place", 2, {1, 3, 0}, 4, "2nd Pos", {"Rival 3", "Rival 1", "You", "Rival 2"}},
        {"fourth place keeps the scene's text",
         4,
         {1, 2, 3},
         4,
         "Finish in the top 3!",
         {"Rival 1", "Rival 2", "Rival 3", "You"}},
        {"first place, more rows than racers",
         1,
         {2, 3, 4},
         6,
         "1st Pos",
         {"You", "Rival 1", "Rival 2", "Rival 3", "", ""}},
        {"third place, fewer rows", 3, {1, 2, 4}, 2, "3rd Pos", {"Rival 1", "Rival 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text outlives each case, and the fourth-place case would otherwise find "2nd Pos"
        // left by the case before it.
        winPost->text = "Finish in the top 3!";
        Player* player = MakePlayer("You");
        std::vector<Transform*> racers{&player->transform()};
        std::vector<AI*> rivals;
        for (size_t i = 0; i < c.rivalPlaces.size(); ++i) {
            rivals.push_back(MakeRival("Rival " + std::to_string(i + 1)));
            racers.push_back(&rivals.back()->transform());
        }
        // Has neither a Player nor an AI, so five racers must give only four records.
        racers.push_back(&GameObject::Create("Spectator")->transform());
        Transform* table = MakeTable(c.rows);
        MakeManager([&](TheGameManager& m) {
            m.ThePlayer = player;
            m.Players = racers;
            m.PositionPlacements = table;
        });
        ASSERT_EQ(gm->J_Data.size(), c.rivalPlaces.size() + 1);
        // Places are written by the racers after the first frame; the manager sees them.
        player->Data.position = c.playerPlace;
        player->Data.Time = "01:05";
        for (size_t i = 0; i < rivals.size(); ++i) rivals[i]->Data.position = c.rivalPlaces[i];

        gm->CopyPlayerData2UI();
        EXPECT_TRUE(table->gameObject().activeSelf());
        EXPECT_EQ(winPost->text, c.winText);
        // With six rows and four records, the last two rows keep their empty names.
        for (int r = 0; r < c.rows; ++r) {
            Transform* row = table->GetChild(r);
            EXPECT_EQ(row->GetChild(1)->gameObject().GetComponent<Text>()->text, c.names[r]);
        }
        Transform* you = nullptr;
        for (int r = 0; r < c.rows; ++r)
            if (table->GetChild(r)->GetChild(1)->gameObject().GetComponent<Text>()->text == "You")
                you = table->GetChild(r);
        // In the last case the player is third but the table has two rows, so "You" is not shown
        // and there are no cells to check.
        if (you) {
            EXPECT_EQ(you->GetChild(0)->gameObject().GetComponent<Text>()->text,
                      std::to_string(c.playerPlace));
            EXPECT_EQ(you->GetChild(3)->gameObject().GetComponent<Text>()->text, "01:05");
        }
        Destroy(&gm->gameObject());
        Destroy(&table->gameObject());
        for (Transform* t : racers) Destroy(&t->gameObject());
        RunFrames(1);
    }
}

// A row without its four texts is reported and skipped; the others are filled.
TEST_F(RaceManagerTest, ShortStandingsRowIsSkipped) {
    Player* player = MakePlayer("You");
    AI* rival = MakeRival("Rival");
    Transform* table = MakeTable(1);
    GameObject* shortRow = GameObject::Create("Short Row");
    // Added after the full row, so it has index 1, the number the log message gives. The rival in
    // second place is the record that meets it.
    shortRow->transform().SetParent(table, false);
    MakeText("Only", &shortRow->transform());
    MakeManager([&](TheGameManager& m) {
        m.ThePlayer = player;
        m.Players = {&player->transform(), &rival->transform()};
        m.PositionPlacements = table;
    });
    player->Data.position = 1;
    rival->Data.position = 2;
    gm->CopyPlayerData2UI();
    EXPECT_EQ(table->GetChild(0)->GetChild(1)->gameObject().GetComponent<Text>()->text, "You");
    // Even the one text that exists stays empty: a short row is not filled in part.
    EXPECT_EQ(shortRow->transform().GetChild(0)->gameObject().GetComponent<Text>()->text, "");
    EXPECT_TRUE(log.Contains("Standings row 1 has 1 of its 4 texts"));
}

// Starting from 1000, the text goes "1K", then 1500 as "1.5K", then 800 in plain digits because it
// is below a thousand. The first text appears without any coin call, so the balance is set before
// the manager starts.
TEST_F(RaceManagerTest, CoinsInTheirShortForm) {
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Coins = 1000;
    MakeManager(nullptr);
    EXPECT_EQ(coinsText->text, "1K");
    gm->AddCoins(500);
    EXPECT_EQ(SaveData::Instance->Coins, 1500);
    EXPECT_EQ(coinsText->text, "1.5K");
    gm->DeductCoins(700);
    EXPECT_EQ(coinsText->text, "800");
}

// The n-th gate a racer passes takes gate record n, whichever gate it is; each pass hands out the
// record's place and moves it on; gates beyond the records are ignored.
TEST_F(RaceManagerTest, PositionGatesHandOutPlaces) {
    Text* positionText = MakeText("Position Text");
    Player* player = MakePlayer("You");
    std::vector<Transform*> racers{&player->transform()};
    for (int i = 0; i < 3; ++i) racers.push_back(&MakeRival("Rival")->transform());
    GameObject* gateGo = GameObject::Create("Gate");
    gateGo->SetTag("PositionTrigger");
    auto* gate = gateGo->AddComponent<BoxCollider>([](BoxCollider& c) { c.SetIsTrigger(true); });
    MakeManager([&](TheGameManager& m) {
        // A default record hands out place 1 first: after one pass its count is 2.
        m.P_Triggers.assign(2, PositionTriggers{});
        m.P_Triggers[1].count = 3;  // two racers went through the second gate already
        m.Players = racers;
        m.PositionText = positionText;
    });
    // The trigger callback is called directly, so no physics is needed. The first pass takes place
    // 1 from record 0, and the second takes place 3 from record 1 and moves its count to 4. The
    // "/4" is the number of racers in Players.
    player->OnTriggerEnter(*gate);
    EXPECT_EQ(positionText->text, "1/4");
    EXPECT_EQ(player->Data.position, 1);
    EXPECT_EQ(gm->P_Triggers[0].count, 2);
    player->OnTriggerEnter(*gate);
    EXPECT_EQ(positionText->text, "3/4");
    EXPECT_EQ(player->CurrentPosition, 3);
    EXPECT_EQ(gm->P_Triggers[1].count, 4);
    player->OnTriggerEnter(*gate);  // no third record
    // The racer's count stops at the number of records, and the last place stays on display.
    EXPECT_EQ(player->TriggerCount, 2);
    EXPECT_EQ(positionText->text, "3/4");
}
