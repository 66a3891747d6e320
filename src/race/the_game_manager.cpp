/*
 * Drives the race scene from set-up to final table: it shows one checkpoint at a time, keeps the
 * coin text in step with the save, finds a pose for a revive and fills the standings. Start
 * gathers pointers to the racers' own records, so results written during the race are there when
 * CopyPlayerData2UI sorts them. CurrentCheckpoint ties the course to the revive: NextCheckPoint
 * advances it, and RevivePose measures back from that ring. The chosen pose goes out through the
 * player's ReviveAsked event, not by moving the racer here. Missing scene references are skipped
 * or logged.
 */
#include "race/the_game_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/save_data.h"
#include "race/ai.h"
#include "race/input_manager.h"
#include "race/race_player.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikGames::Kilnworks::SaveData;

namespace {

void Show(const Handle<Transform>& t, bool on) {
    if (t) t->gameObject().SetActive(on);
}

void SetText(Text* text, std::string value) {
    if (text) text->text = std::move(value);
}

void SetText(const Handle<Text>& text, std::string value) {
    SetText(text.Get(), std::move(value));
}

// Gives null for a place outside 1 to 3, and the caller then leaves the win text as it was. Place
// 2 reads "2nd Pos".
const char* PlaceSuffix(int place) {
    switch (place) {
        case 1:
            return "st Pos";
        case 2:
            return "nd Pos";
        case 3:
            return "rd Pos";
        default:
            return nullptr;
    }
}

}  // namespace

void TheGameManager::Awake() {
    SetMode(GameManager::Instance().RaceModeOn);
    SetJetpacks();
    UpdateCoinCount();
}

namespace {
int SavedCoins() {
    return SaveData::Instance ? SaveData::Instance->Coins : 0;
}
}  // namespace

void TheGameManager::Start() {
    // The baseline for CoinsEarned; coins spent later in the race lower that figure.
    coinsAtStart_ = SavedCoins();
    UpdateCoinCount();
    CurrentCheckpoint = 0;
    ResetCheckpoints();
    for (const Handle<Transform>& racer : Players) {
        if (!racer) continue;
        if (auto* p = racer->gameObject().GetComponent<RacePlayer>())
            J_Data.push_back({p, &p->Data});
        else if (auto* ai = racer->gameObject().GetComponent<AI>())
            J_Data.push_back({ai, &ai->Data});
    }
}

void TheGameManager::SetMode(bool raceMode) {
    // Race mode leaves these objects as the scene set them; they are only ever switched off here.
    if (raceMode) return;
    for (const Handle<GameObject>& go : RaceModeObj)
        if (go) go->SetActive(false);
}

void TheGameManager::SetJetpacks() {
    const int player = GameManager::Instance().CurrentPlayer;
    // Player numbers start at 1, so player 1 takes Jetpacks[0], and a number of 0 gives -1 and is
    // refused below.
    const int index = player - 1;
    if (index < 0 || index >= static_cast<int>(Jetpacks.size()) || !Jetpacks[index]) {
        Log::Error("No jet pack for player " + std::to_string(player) + " (the scene has " +
                   std::to_string(Jetpacks.size()) + ")");
        return;
    }
    Show(Jetpacks[index], true);
}

void TheGameManager::ResetCheckpoints() {
    for (const Handle<Transform>& cp : Checkpoints) Show(cp, false);
    if (Checkpoints.empty()) {
        Log::Error("The race has no checkpoints");
        return;
    }
    Show(Checkpoints[0], true);
}

void TheGameManager::NextCheckPoint() {
    const int count = static_cast<int>(Checkpoints.size());
    // The last ring has no successor, so it stays shown and current. With 14 rings, a call at
    // index 12 moves to 13 and writes "13/13"; a call at 13 only logs.
    if (CurrentCheckpoint < 0 || CurrentCheckpoint + 1 >= count) {
        Log::Error("No checkpoint after " + std::to_string(CurrentCheckpoint) +
                   " (the course has " + std::to_string(count) + ")");
        return;
    }
    Show(Checkpoints[CurrentCheckpoint], false);
    CurrentCheckpoint += 1;
    Show(Checkpoints[CurrentCheckpoint], true);
    SetText(CheckpointText,
            std::to_string(CurrentCheckpoint) + "/" + std::to_string(kCheckpointTotal));
}

Transform* TheGameManager::GetCurrentCheckpoint() const {
    if (CurrentCheckpoint < 0 || CurrentCheckpoint >= static_cast<int>(Checkpoints.size()))
        return nullptr;
    return Checkpoints[CurrentCheckpoint].Get();
}

void TheGameManager::AddCoins(int amount) {
    // The record's operations act on the live record; without one they log its absence.
    if (SaveData::Instance)
        SaveData::Instance->AddCoins(amount);
    else
        SaveData().AddCoins(amount);
    UpdateCoinCount();
}

void TheGameManager::DeductCoins(int amount) {
    AddCoins(-amount);
}

void TheGameManager::UpdateCoinCount() {
    coinsShown_ = SavedCoins();
    SetText(CoinsText, SaveData::Instance ? SaveData::Instance->GetCoins() : SaveData().GetCoins());
}

void TheGameManager::LateUpdate() {
    // Comparing with the amount last shown means the text is rebuilt only when the saved coins
    // change.
    if (SavedCoins() != coinsShown_) UpdateCoinCount();
}

int TheGameManager::CoinsEarned() const {
    return SavedCoins() - coinsAtStart_;
}

void TheGameManager::OnTimerEnd() {
    // A finished player has won; a late countdown end changes nothing.
    if (ThePlayer && ThePlayer->HasFinished()) return;
    GameManager::Instance().GameLoose(0);
    if (ThePlayer)
        if (auto* input = ThePlayer->GetComponent<InputManager>()) input->SetEnabled(false);
}

namespace {

// The way from the ring's centre back to a revive pose is open for the racer: a sphere of its
// size swept there touches nothing solid but the racer's own (lying) limbs.
bool ClearWay(const glm::vec3& ring, const glm::vec3& pose, const Transform* racer) {
    const glm::vec3 d = pose - ring;
    const float length = glm::length(d);
    // A way this short has no usable direction: dividing by a length of zero below would give no
    // valid vector.
    if (length < 1e-3f) return true;
    RaycastHit hit;
    if (!Physics::SphereCast(ring, TheGameManager::kReviveClearance, d / length, hit,
                             length + TheGameManager::kReviveClearance, false))
        return true;
    // The collider hit may sit deep in the racer's hierarchy, so its parents are climbed until the
    // racer turns up. With a null racer no parent matches, and any hit blocks the way.
    for (const Transform* t = hit.transform(); t; t = t->parent())
        if (t == racer) return true;
    return false;
}

}  // namespace

bool TheGameManager::RevivePose(glm::vec3& position, glm::quat& rotation) const {
    Transform* cp = GetCurrentCheckpoint();
    if (!cp) return false;
    // The ring's axis, turned to point from the side the course comes from: the previous ring's
    // side (a ring may face either way along the course).
    glm::vec3 ahead = cp->forward();
    Transform* previous = CurrentCheckpoint > 0
                              ? Checkpoints[static_cast<size_t>(CurrentCheckpoint - 1)].Get()
                              : nullptr;
    // A positive dot product means the previous ring lies on the side the axis points to, so the
    // axis is flipped. With this ring at z = 100, the previous at z = 60 and forward along -z, the
    // product is 40; ahead becomes +z and the pose lands at z = 92.
    if (previous && glm::dot(previous->position() - cp->position(), ahead) > 0.0f) ahead = -ahead;
    const glm::vec3 ring = cp->position();
    position = ring - ahead * kReviveLead;
    rotation = LookRotation(ahead);
    const Transform* racer = ThePlayer ? &ThePlayer->transform() : nullptr;
    if (ClearWay(ring, position, racer)) return true;
    // Blocked (a wall beside the ring's axis): further back along the axis, then along the
    // course from the previous ring, until the way to the ring is open.
    std::vector<glm::vec3> backs{ahead};
    // Rings at the same spot give no direction to normalize, so the course line is then left out.
    if (previous && glm::distance(previous->position(), ring) > 1e-3f)
        backs.push_back(glm::normalize(ring - previous->position()));
    // The search stops at the previous ring: 40 units apart, it tries 8, 11, 14 and so on up to
    // 38. The max in the loop keeps one try when the rings are closer than kReviveLead.
    const float reach = previous ? glm::distance(previous->position(), ring) : kReviveSearch;
    for (const glm::vec3& back : backs)
        for (float d = kReviveLead; d <= std::max(reach, kReviveLead); d += kReviveStep) {
            const glm::vec3 p = ring - back * d;
            if (!ClearWay(ring, p, racer)) continue;
            position = p;
            rotation = LookRotation(back);
            return true;
        }
    // The outputs still hold the first pose, since the search writes them only on success; the
    // revive goes ahead there despite the blocked way.
    Log::Warning("No clear revive pose before checkpoint " + std::to_string(CurrentCheckpoint));
    return true;
}

void TheGameManager::RevivePlayer() {
    glm::vec3 position;
    glm::quat rotation;
    // The pose variables start unset and are filled only when RevivePose returns true, so this
    // test must come before their use.
    if (!ThePlayer || !RevivePose(position, rotation)) {
        Log::Error("Cannot revive: no player or no current checkpoint");
        return;
    }
    ThePlayer->ReviveAsked.Invoke(position, rotation);
}

void TheGameManager::CopyPlayerData2UI() {
    // A racer taken out of the scene leaves the standings.
    std::erase_if(J_Data, [](const RacerRecord& r) { return !r.Get(); });
    // The comparison reads through the data pointers, so records of vanished racers must be gone
    // by now. Racers with equal places come out in no fixed order.
    std::sort(J_Data.begin(), J_Data.end(), [](const RacerRecord& a, const RacerRecord& b) {
        return a.data->position < b.data->position;
    });
    if (ThePlayer)
        if (const char* suffix = PlaceSuffix(ThePlayer->Data.position))
            SetText(WinPostText, std::to_string(ThePlayer->Data.position) + suffix);
    if (!PositionPlacements) {
        Log::Error("The race has no standings table");
        return;
    }
    // The shorter of table and list sets the limit: surplus rows keep their scene text, and
    // surplus racers are not listed.
    const int rows = std::min(PositionPlacements->childCount(), static_cast<int>(J_Data.size()));
    for (int i = 0; i < rows; ++i) {
        Log::Info(std::to_string(i));
        Transform* row = PositionPlacements->GetChild(i);
        if (row->childCount() < 4) {
            Log::Error("Standings row " + std::to_string(i) + " has " +
                       std::to_string(row->childCount()) + " of its 4 texts");
            continue;
        }
        const SkyrunnerData& d = *J_Data[static_cast<size_t>(i)].data;
        SetText(row->GetChild(0)->gameObject().GetComponent<Text>(), std::to_string(d.position));
        SetText(row->GetChild(1)->gameObject().GetComponent<Text>(), d.SkyrunnerName);
        SetText(row->GetChild(2)->gameObject().GetComponent<Text>(), d.TeamName);
        SetText(row->GetChild(3)->gameObject().GetComponent<Text>(), d.Time);
    }
    Show(PositionPlacements, true);
}
