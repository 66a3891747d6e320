#pragma once
// The virtual-item store: a persistent panel that trades the save file's coins and gems. Each
// item button asks for a confirmation in a native alert; the confirmed purchase debits the
// price, credits the reward and reports the result in a second alert.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "kilnworks/generic_enums.h"

namespace ZelvikGames::Kilnworks {

using ZelvikInteractive::Kilnworks::Generic::CurrencyTypes;

struct CurrencyData {
    CurrencyTypes Currency = CurrencyTypes::Coins;
    int32_t Amount = 0;

    CurrencyData() = default;
    CurrencyData(CurrencyTypes currency, int32_t amount) : Currency(currency), Amount(amount) {}
};

struct VirtualItem {
    std::string Name;
    std::string Description;  // not shown by the store
    std::shared_ptr<engine::Texture> Icon;
    CurrencyData ItemToUse;   // the price
    CurrencyData ItemToGive;  // what the player receives
};

class KLW_StoreButton : public engine::Component {
  public:
    struct ButtonUI {
        engine::Handle<engine::Text> Name;
        engine::Handle<engine::Image> Icon;
        engine::Handle<engine::Text> Price;
        // Beside the price: which currency it is paid in.
        engine::Handle<engine::Image> PriceIcon;
    };

    ButtonUI UIReferences;
    VirtualItem virtualData;
    std::shared_ptr<engine::Texture> coinSprite, gemSprite;

    void Initialize(const VirtualItem& data);
};

class KLW_StoreManager : public engine::Component {
  public:
    static constexpr const char* kTemplate = "Prefabs/Store";
    static constexpr const char* kButtonTemplate = "Prefabs/StoreButton";

    static KLW_StoreManager* Instance() { return instance_.Get(); }

    bool isInitialized = false;
    std::vector<VirtualItem> VirtualItems;
    std::string VirtualButtonPrefab;  // template path of one item button
    engine::Handle<engine::Transform> VirtualButtonContainer;
    engine::Handle<engine::GameObject> StorePanel;
    engine::Handle<engine::Text> Coins, Gems;
    std::vector<engine::Handle<KLW_StoreButton>> VirtualButtons;
    int32_t tempID = -1;
    CurrencyTypes tempCurrency = CurrencyTypes::Coins;

    // Keeps the first store of the run; a later copy destroys its whole object at once.
    void Awake() override;
    void OnDestroy() override;

    void Initialize();
    void OpenStore(bool StopTime);
    void CloseStore();
    void QueuePurchaseVirtualItem(int32_t id);
    bool CurrencyCheck(int32_t amount, CurrencyTypes currency) const;
    // Its "Purchase" buys the item awaiting confirmation when it is shown.
    void ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                                CurrencyTypes currency);
    // Buys the item awaiting confirmation.
    void PurchaseVirtualItem();
    void ShowDismissPrompt(const std::string& title, const std::string& message);
    void UpdateCurrency();

  private:
    bool holdsTime_ = false;  // opened with StopTime and not closed since
    void ButtonPressed();
    void ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                                CurrencyTypes currency, int32_t id);
    void Purchase(int32_t id);
    void ShowShortage(CurrencyTypes currency);
    const VirtualItem* Item(int32_t id) const;

    static inline engine::Handle<KLW_StoreManager> instance_;
};

// "Prefabs/Store": the persistent store on its own canvas with the sample items, panel hidden.
engine::GameObject* BuildStore();
// "Prefabs/StoreButton": one item's card with its name, icon and price.
engine::GameObject* BuildStoreButton();

}  // namespace ZelvikGames::Kilnworks
