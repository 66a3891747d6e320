#pragma once
// The manager's adapter registry: the adapters still to start, those started, those whose start
// failed and those refused for missing ids. Adapters are components; every entry is a weak
// handle, so an adapter destroyed during the run drops out of each list.
#include <vector>

#include "engine/engine.h"
#include "tidewell/base/i_ad_network.h"

namespace ZelvikGames::Tidewell {

// Weak handle to an adapter: reads null once the component behind it is destroyed.
class NetworkHandle {
  public:
    NetworkHandle() = default;
    NetworkHandle(IAdNetwork* network)
        : component_(dynamic_cast<engine::Component*>(network)), network_(network) {}

    IAdNetwork* Get() const { return component_ ? network_ : nullptr; }
    IAdNetwork* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The same live adapter.
    bool Is(const IAdNetwork* network) const { return network && Get() == network; }

  private:
    engine::Handle<engine::Component> component_;
    IAdNetwork* network_ = nullptr;
};

class AdapterRegistry {
  public:
    using List = std::vector<NetworkHandle>;

    // Empties the three start lists; the missing-ids list lasts the run.
    void Clear();
    void Register(IAdNetwork* network);
    void Deregister(IAdNetwork* network);
    void RegisterInitialized(IAdNetwork* network);
    void RegisterFailed(IAdNetwork* network);
    void RegisterNoIds(IAdNetwork* network);

    bool HasNoIds(const IAdNetwork* network) const;
    bool AnyInitialized() const;
    bool AnyFailed() const;
    // A failed adapter that a retry could start.
    bool AnyRetriable() const;
    IAdNetwork* FirstRegistered(Networks network) const { return First(adNetworks, network); }
    IAdNetwork* FirstInitialized(Networks network) const {
        return First(initializedNetworks, network);
    }
    // Copies for passes that outlive a change of the lists.
    List Registered() const { return adNetworks; }
    List Initialized() const { return initializedNetworks; }
    List Failed() const { return failedNetworks; }

  private:
    static IAdNetwork* First(const List& list, Networks network);
    static bool Contains(const List& list, const IAdNetwork* network);
    static void Add(List& list, IAdNetwork* network);

    List adNetworks;
    List initializedNetworks;
    List failedNetworks;
    List noIdsNetworks;
};

}  // namespace ZelvikGames::Tidewell
