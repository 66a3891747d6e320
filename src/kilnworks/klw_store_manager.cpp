/*
 * Runs a shop that trades coins and gems held in the save, and builds its screen in code. On first
 * opening the manager makes cards from VirtualItems and ties a card's click to its item's index. A
 * click checks the balance and asks for confirmation; accepting checks again, debits, credits and
 * refreshes the labels. Since the index is the item's id throughout, the list's order must not
 * change once cards exist. The builders at the end create the card and the panel these classes
 * work on.
 */
#include "kilnworks/klw_store_manager.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/native/alert_dialog.h"
#include "engine/ui/canvas_layers.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/kit_view_parts.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/save_data.h"
#include "shared/shared_utils.h"

namespace ZelvikGames::Kilnworks {

using namespace engine;
using Settings::KLWSettings;
using ZelvikGames::Shared::SharedUtils;
using ZelvikInteractive::Kilnworks::Generic::SoundType;

namespace {

std::string NameOf(CurrencyTypes currency) {
    return Shared::ToString(currency);
}

void PlaySound(SoundType sound) {
    if (GameManager::IsSFXControllerAvailable())
        KLW_SFXController::Instance()->PlaySingleSFX(sound);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// KLW_StoreButton

void KLW_StoreButton::Initialize(const VirtualItem& data) {
    virtualData = data;
    if (Text* t = UIReferences.Name.Get()) t->text = data.Name;
    if (Image* i = UIReferences.Icon.Get()) i->sprite = data.Icon;
    if (Text* t = UIReferences.Price.Get()) t->text = std::to_string(data.ItemToUse.Amount);
    // A currency other than gems shows the coin sprite. Both sprites must be set on the card
    // before this call; the click is wired by the manager, not here.
    if (Image* i = UIReferences.PriceIcon.Get())
        i->sprite = data.ItemToUse.Currency == CurrencyTypes::Gems ? gemSprite : coinSprite;
}

// ---------------------------------------------------------------------------------------------
// KLW_StoreManager

void KLW_StoreManager::Awake() {
    // A second store must leave before it takes instance_ or touches its panel, so the first keeps
    // its state across scene changes. A repeated Awake on the live store passes the test.
    if (KLW_StoreManager* live = instance_.Get(); live && live != this) {
        Destroy(&gameObject());
        return;
    }
    instance_ = this;
    if (GameObject* panel = StorePanel.Get()) panel->SetActive(false);
    DontDestroyOnLoad(&gameObject());
}

// Builds the cards once: isInitialized turns later calls away, so items added to VirtualItems
// afterwards get no card. An empty list also counts as initialized.
void KLW_StoreManager::Initialize() {
    if (isInitialized) return;
    tempID = -1;
    UpdateCurrency();
    Transform* container = VirtualButtonContainer.Get();
    // A grid of cards, four to a row, centred in the container.
    constexpr int kColumns = 4;
    constexpr float kCellWidth = 340, kCellHeight = 440;
    const int count = static_cast<int>(VirtualItems.size());
    const int columns = std::min(count, kColumns);
    const int rows = (count + kColumns - 1) / kColumns;
    for (int i = 0; i < count; ++i) {
        GameObject* go = Resources::Instantiate(VirtualButtonPrefab, container);
        KLW_StoreButton* card = go ? go->GetComponent<KLW_StoreButton>() : nullptr;
        Button* button = go ? go->GetComponent<Button>() : nullptr;
        // A template without both parts is destroyed so that no dead card stays in the container,
        // and the loop goes on. VirtualButtons is then shorter than VirtualItems, so its positions
        // are not item ids.
        if (!card || !button) {
            SharedUtils::Log("Store: the item button template " + VirtualButtonPrefab +
                                 " needs a KLW_StoreButton and a button",
                             SharedUtils::MessageSource::KLW, SharedUtils::MessageTypes::Error);
            if (go) Destroy(go);
            continue;
        }
        if (RectTransform* rt = RectTransform::Of(*go)) {
            const int row = i / kColumns, column = i % kColumns;
            // A short last row is centred on its own count. With 6 items there are 2 rows: row 0
            // has four cards at x = -510, -170, 170 and 510, row 1 has 6 - 4 = 2 at -170 and 170,
            // and the rows sit at y = 220 and -220.
            const int inRow = row == rows - 1 ? count - row * kColumns : columns;
            rt->anchoredPosition = {(static_cast<float>(column) - (inRow - 1) * 0.5f) * kCellWidth,
                                    ((rows - 1) * 0.5f - static_cast<float>(row)) * kCellHeight};
        }
        card->Initialize(VirtualItems[static_cast<size_t>(i)]);
        VirtualButtons.push_back(card);
        button->onClick.RemoveAllListeners();
        // The index is captured by value, since the loop variable is gone by the time the button
        // is pressed.
        button->onClick.AddListener([this, i] { QueuePurchaseVirtualItem(i); }, this);
    }
    isInitialized = true;
}

void KLW_StoreManager::OnDestroy() {
    // A store destroyed while open must give back its hold, or the hold would outlive the panel
    // that ends it. holdsTime_ keeps a store that never stopped time from releasing a hold it did
    // not set.
    if (holdsTime_ && World::HasCurrent()) Time::ReleaseHold(TimeHold::StorePanel);
}

void KLW_StoreManager::OpenStore(bool StopTime) {
    if (!isInitialized) Initialize();
    UpdateCurrency();
    if (GameObject* panel = StorePanel.Get()) panel->SetActive(true);
    ButtonPressed();
    if (StopTime) {
        // The pause scale comes from the settings and defaults to 0.01, so game time crawls rather
        // than stops. holdsTime_ records the hold for OnDestroy.
        Time::SetTimeScale(KLWSettings::GetPauseTimeScale());
        Time::SetHold(TimeHold::StorePanel, KLWSettings::GetPauseTimeScale());
        holdsTime_ = true;
    }
}

void KLW_StoreManager::CloseStore() {
    UpdateCurrency();
    if (GameObject* panel = StorePanel.Get()) panel->SetActive(false);
    // Goes to the default scale of the settings, not to the scale that was in force when the store
    // opened.
    Time::SetTimeScale(KLWSettings::GetDefaultTimeScale());
    Time::ReleaseHold(TimeHold::StorePanel);
    holdsTime_ = false;
    ButtonPressed();
}

// The result points into VirtualItems and is good only until that vector changes. Valid ids run
// from 0 to size - 1: with four items, both -1 and 4 are logged and give null.
const VirtualItem* KLW_StoreManager::Item(int32_t id) const {
    if (id < 0 || id >= static_cast<int32_t>(VirtualItems.size())) {
        SharedUtils::Log("Store: no virtual item " + std::to_string(id),
                         SharedUtils::MessageSource::KLW, SharedUtils::MessageTypes::Error);
        return nullptr;
    }
    return &VirtualItems[static_cast<size_t>(id)];
}

// An exact balance is enough: 100 coins pay a price of 100. Without a save the answer is false, so
// callers report a shortage and Purchase never reaches its dereference of the save.
bool KLW_StoreManager::CurrencyCheck(int32_t amount, CurrencyTypes currency) const {
    if (!SaveData::Instance) return false;
    switch (currency) {
        case CurrencyTypes::Coins:
            return SaveData::Instance->Coins >= amount;
        case CurrencyTypes::Gems:
            return SaveData::Instance->Gems >= amount;
    }
    return false;
}

void KLW_StoreManager::ShowShortage(CurrencyTypes currency) {
    ShowDismissPrompt("Uhh Ohh !", "You don't have enough " + NameOf(currency) + ".");
}

// First half of a purchase; nothing is debited here. tempID moves only after the balance check, so
// an item the player cannot afford leaves the earlier queued id in place.
void KLW_StoreManager::QueuePurchaseVirtualItem(int32_t id) {
    const VirtualItem* item = Item(id);
    if (!item) return;
    if (!CurrencyCheck(item->ItemToUse.Amount, item->ItemToUse.Currency)) {
        ShowShortage(item->ItemToUse.Currency);
        return;
    }
    tempID = id;
    ShowItemPurchasePrompt(item->Name, std::to_string(item->ItemToUse.Amount),
                           item->ItemToUse.Currency, id);
}

void KLW_StoreManager::ShowItemPurchasePrompt(const std::string& itemName,
                                              const std::string& itemPrice,
                                              CurrencyTypes currency) {
    ShowItemPurchasePrompt(itemName, itemPrice, currency, tempID);
}

// The prompt keeps the id it was shown for: another item queued while it is open moves tempID
// on, and must not change what this prompt's "Purchase" buys.
void KLW_StoreManager::ShowItemPurchasePrompt(const std::string& itemName,
                                              const std::string& itemPrice, CurrencyTypes currency,
                                              int32_t id) {
    tempCurrency = currency;
    AlertDialog dialog(AlertDialog::Style::Default);
    dialog.SetTitle("Confirm your purchase");
    dialog.SetMessage("Do you want to buy " + itemName + " for " + itemPrice + " " +
                      NameOf(currency) + "?");
    // The dialog may be answered after the store is destroyed. The handle is resolved at the press
    // and a null result drops the purchase, where a captured this would dangle.
    Handle<KLW_StoreManager> self = this;
    dialog.AddButton("Purchase", [self, id] {
        if (KLW_StoreManager* store = self.Get()) store->Purchase(id);
    });
    dialog.AddCancelButton("Cancel");
    dialog.Show();
}

// Buys the item queued last without a prompt. Before anything is queued tempID is -1, which Item
// rejects; it is not cleared after a purchase, so another call buys the same item again.
void KLW_StoreManager::PurchaseVirtualItem() {
    Purchase(tempID);
}

void KLW_StoreManager::Purchase(int32_t id) {
    const VirtualItem* found = Item(id);
    if (!found) return;
    const VirtualItem item = *found;
    // The balance may have changed since the prompt was shown (another purchase, the race): a
    // debit that cannot be made credits nothing.
    if (!CurrencyCheck(item.ItemToUse.Amount, item.ItemToUse.Currency)) {
        ShowShortage(item.ItemToUse.Currency);
        UpdateCurrency();
        return;
    }
    SaveData& save = *SaveData::Instance;
    // Price and reward carry their own currencies and are tested separately: Gem Pouch calls
    // RemoveCoins(100) here and AddGems(10) below.
    if (item.ItemToUse.Currency == CurrencyTypes::Gems)
        save.RemoveGems(item.ItemToUse.Amount);
    else
        save.RemoveCoins(item.ItemToUse.Amount);
    if (item.ItemToGive.Currency == CurrencyTypes::Gems)
        save.AddGems(item.ItemToGive.Amount);
    else
        save.AddCoins(item.ItemToGive.Amount);
    PlaySound(SoundType::VirtualItemPurchased);
    ShowDismissPrompt("Item Purchased", item.Name + " has been purchased and " +
                                            std::to_string(item.ItemToGive.Amount) + " " +
                                            NameOf(item.ItemToGive.Currency) +
                                            " have been to your inventory.");
    UpdateCurrency();
}

void KLW_StoreManager::ShowDismissPrompt(const std::string& title, const std::string& message) {
    AlertDialog dialog(AlertDialog::Style::Default);
    dialog.SetTitle(title);
    dialog.SetMessage(message);
    dialog.AddCancelButton("Ok");
    dialog.Show();
}

// The labels are copies of the save's numbers, so code that changes a balance must call this for
// the change to show. Without a save both read 0.
void KLW_StoreManager::UpdateCurrency() {
    const SaveData* save = SaveData::Instance.get();
    if (Text* t = Coins.Get()) t->text = std::to_string(save ? save->Coins : 0);
    if (Text* t = Gems.Get()) t->text = std::to_string(save ? save->Gems : 0);
}

void KLW_StoreManager::ButtonPressed() {
    PlaySound(SoundType::ButtonPressed);
}

// ---------------------------------------------------------------------------------------------
// Templates

namespace {

using view_parts::Child;
using view_parts::Label;

constexpr glm::vec4 kWindowColor{0.12f, 0.15f, 0.24f, 0.98f};
constexpr glm::vec4 kCardColor{0.22f, 0.28f, 0.42f, 1.0f};
constexpr glm::vec4 kLight{0.96f, 0.96f, 0.98f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.82f, 0.3f, 1.0f};

Image* Icon(GameObject* parent, const std::string& name, std::shared_ptr<Texture> sprite,
            glm::vec2 pos, glm::vec2 size) {
    GameObject* go = GameObject::Create(name);
    Child(go, parent, pos, size);
    // Touches pass through the icon, so it does not catch a press meant for the button it lies on.
    return go->AddComponent<Image>([&](Image& i) {
        i.sprite = std::move(sprite);
        i.raycastTarget = false;
    });
}

std::vector<VirtualItem> SampleItems(const std::shared_ptr<Texture>& coin,
                                     const std::shared_ptr<Texture>& gem) {
    using C = CurrencyTypes;
    // The columns are name, description, icon, price and reward: Gem Pouch costs 100 coins and
    // gives 10 gems.
    return {
        {"Gem Pouch", "A handful of gems", gem, {C::Coins, 100}, {C::Gems, 10}},
        {"Gem Chest", "A chest full of gems", gem, {C::Coins, 450}, {C::Gems, 50}},
        {"Coin Bag", "A bag of coins", coin, {C::Gems, 5}, {C::Coins, 100}},
        {"Coin Vault", "A vault of coins", coin, {C::Gems, 20}, {C::Coins, 450}},
    };
}

}  // namespace

// The card carries the Button and KLW_StoreButton that the manager's Initialize requires on the
// root. Its texts and icons stay empty until the card's own Initialize fills them from an item.
GameObject* BuildStoreButton() {
    GameObject* root = GameObject::Create("StoreButton");
    RectTransform::Require(*root).sizeDelta = {300, 400};
    root->AddComponent<Image>([](Image& i) { i.color = kCardColor; });
    root->AddComponent<Button>();
    Text* name = Label(root, "Name", "", 38, {0, 145}, {280, 60}, kLight);
    Image* icon = Icon(root, "Icon", nullptr, {0, 10}, {180, 180});
    GameObject* price = GameObject::Create("PriceTag");
    Child(price, root, {0, -140}, {260, 80});
    price->AddComponent<Image>([](Image& i) {
        i.color = {0.08f, 0.1f, 0.16f, 1.0f};
        i.raycastTarget = false;
    });
    Image* priceIcon = Icon(price, "PriceIcon", nullptr, {-80, 0}, {60, 60});
    Text* priceText = Label(price, "Price", "", 40, {30, 0}, {160, 70}, kGold);
    root->AddComponent<KLW_StoreButton>([&](KLW_StoreButton& b) {
        // Filled by position, so the order must match the struct's fields; swapping the two texts
        // or the two images would still compile.
        b.UIReferences = {name, icon, priceText, priceIcon};
        b.coinSprite = Resources::LoadTexture("Sprites/Coin");
        b.gemSprite = Resources::LoadTexture("Sprites/Gem");
    });
    return root;
}

GameObject* BuildStore() {
    GameObject* root = GameObject::Create("Store");
    root->AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = canvas_layer::Store; });
    RectTransform::Require(*root).Stretch();

    // The panel: a dim cover that keeps touches off the screen below, and the store's window.
    GameObject* panel = GameObject::Create("StorePanel");
    Child(panel, root, {0, 0}, {0, 0}).Stretch();
    panel->AddComponent<Image>([](Image& i) { i.color = {0, 0, 0, 0.6f}; });
    GameObject* window = GameObject::Create("Window");
    Child(window, panel, {0, 0}, {1540, 960});
    window->AddComponent<Image>([](Image& i) { i.color = kWindowColor; });
    Label(window, "Title", "Store", 64, {0, 405}, {600, 90}, kLight);

    const auto coin = Resources::LoadTexture("Sprites/Coin");
    const auto gem = Resources::LoadTexture("Sprites/Gem");
    Icon(window, "CoinIcon", coin, {-700, 405}, {70, 70});
    Text* coins =
        Label(window, "Coins", "0", 44, {-545, 405}, {220, 70}, kGold, Text::Alignment::Left);
    Icon(window, "GemIcon", gem, {-380, 405}, {70, 70});
    Text* gems =
        Label(window, "Gems", "0", 44, {-225, 405}, {220, 70}, kGold, Text::Alignment::Left);

    // Left empty for the cards. A full row reaches 510 + 150 = 660 from the centre, within this
    // container's half width of 720.
    GameObject* items = GameObject::Create("Items");
    Child(items, window, {0, -50}, {1440, 800});

    GameObject* close = GameObject::Create("CloseButton");
    RectTransform& closeRect = Child(close, window, {-60, -60}, {90, 90});
    // Anchoring at (1, 1) ties the button to the window's upper right corner, so its position of
    // -60, -60 counts inward from there and not from the centre.
    closeRect.anchorMin = closeRect.anchorMax = {1, 1};
    close->AddComponent<Image>([](Image& i) { i.color = {0.84f, 0.27f, 0.27f, 1.0f}; });
    Button* closeButton = close->AddComponent<Button>();
    Label(close, "Text", "X", 44, {0, 0}, {90, 90}, kLight);

    // Added after the children because its fields point at the panel, container and labels made
    // above. It sits on the root, not on the panel, so hiding the panel leaves the store itself
    // active.
    KLW_StoreManager* store = root->AddComponent<KLW_StoreManager>([&](KLW_StoreManager& s) {
        s.VirtualItems = SampleItems(coin, gem);
        s.VirtualButtonPrefab = KLW_StoreManager::kButtonTemplate;
        s.VirtualButtonContainer = &items->transform();
        s.StorePanel = panel;
        s.Coins = coins;
        s.Gems = gems;
    });
    closeButton->onClick.AddListener(store, &KLW_StoreManager::CloseStore);
    return root;
}

}  // namespace ZelvikGames::Kilnworks
