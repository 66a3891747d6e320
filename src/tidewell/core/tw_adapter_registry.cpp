/*
 * Keeps the adapter lists free of duplicates and tolerant of destroyed adapters: additions prune
 * dead handles first, and lookups skip them. Moving a started adapter out of the waiting list
 * takes two calls, RegisterInitialized and Deregister, since neither does the other's part.
 */
#include "tidewell/core/tw_adapter_registry.h"

#include <algorithm>

namespace ZelvikGames::Tidewell {

namespace {

void Prune(AdapterRegistry::List& list) {
    std::erase_if(list, [](const NetworkHandle& h) { return !h; });
}

}  // namespace

IAdNetwork* AdapterRegistry::First(const List& list, Networks network) {
    // Registration order decides between several adapters of one network; null means no live
    // match.
    for (const NetworkHandle& h : list)
        if (IAdNetwork* n = h.Get(); n && n->Network() == network) return n;
    return nullptr;
}

bool AdapterRegistry::Contains(const List& list, const IAdNetwork* network) {
    return std::any_of(list.begin(), list.end(),
                       [network](const NetworkHandle& h) { return h.Is(network); });
}

void AdapterRegistry::Add(List& list, IAdNetwork* network) {
    // Dead entries go first, so a new adapter at a freed address is never taken for an old one.
    Prune(list);
    // An adapter that fails three times still has one entry.
    if (!Contains(list, network)) list.emplace_back(network);
}

void AdapterRegistry::Clear() {
    adNetworks.clear();
    initializedNetworks.clear();
    failedNetworks.clear();
}

void AdapterRegistry::Register(IAdNetwork* network) {
    Add(adNetworks, network);
}

void AdapterRegistry::Deregister(IAdNetwork* network) {
    std::erase_if(adNetworks, [network](const NetworkHandle& h) { return !h || h.Is(network); });
}

void AdapterRegistry::RegisterInitialized(IAdNetwork* network) {
    Add(initializedNetworks, network);
    // A start cancels an earlier failure, so the adapter no longer counts as failed or retriable.
    std::erase_if(failedNetworks,
                  [network](const NetworkHandle& h) { return !h || h.Is(network); });
}

void AdapterRegistry::RegisterFailed(IAdNetwork* network) {
    Add(failedNetworks, network);
}

void AdapterRegistry::RegisterNoIds(IAdNetwork* network) {
    Add(noIdsNetworks, network);
}

bool AdapterRegistry::HasNoIds(const IAdNetwork* network) const {
    return Contains(noIdsNetworks, network);
}

bool AdapterRegistry::AnyInitialized() const {
    return std::any_of(initializedNetworks.begin(), initializedNetworks.end(),
                       [](const NetworkHandle& h) { return static_cast<bool>(h); });
}

bool AdapterRegistry::AnyFailed() const {
    // Dead handles stay until the next change of the list, so a list that is not empty proves
    // nothing.
    return std::any_of(failedNetworks.begin(), failedNetworks.end(),
                       [](const NetworkHandle& h) { return static_cast<bool>(h); });
}

bool AdapterRegistry::AnyRetriable() const {
    // If the only failed adapter lacks ids, this is false while AnyFailed is true.
    return std::any_of(failedNetworks.begin(), failedNetworks.end(),
                       [this](const NetworkHandle& h) { return h && !HasNoIds(h.Get()); });
}

}  // namespace ZelvikGames::Tidewell
