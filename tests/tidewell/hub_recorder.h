/*
 * Turns hub events into lines of text, so that a test can check which events fired, in what order
 * and with which arguments. The constructor visits the events through ForEachHubEvent, picks a
 * handler by the event's type at compile time and stores a matching removal for the destructor.
 * The handlers go through Note, which appends to calls and then runs onCall. The events must
 * outlive the recorder, because the destructor still reaches them.
 */
#pragma once
// Subscribes a recorder to every hub event and notes each call as "Event(placement|message)".
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "hub_events.h"
#include "shared/shared_utils.h"

namespace tidewell_test {

using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Tidewell::AdMessage;

// Quotes a present message, so that an empty one ('') can be told from one that is absent.
inline std::string Text(AdMessage m) {
    return m ? "'" + std::string(*m) + "'" : "absent";
}

class HubRecorder {
  public:
    // Called with each note as it happens; lets a test see what else happened at that moment.
    std::function<void(const std::string&)> onCall;

    HubRecorder() {
        test_support::ForEachHubEvent([this](const char* name, auto& event) {
            using E = std::remove_reference_t<decltype(event)>;
            // The handlers hold copies of this lambda, and with them the raw recorder address and
            // the name pointer; both must stay valid until the handler is removed.
            const auto note = [this, name](const std::string& args) {
                Note(std::string(name) + "(" + args + ")");
            };
            engine::Subscription s;
            if constexpr (std::is_same_v<E, TidewellEvents::PlacementEvent>) {
                s = event.Add([note](PlacementNames p, AdMessage m) {
                    note(ZelvikGames::Shared::ToString(p) + "|" + Text(m));
                });
            } else if constexpr (std::is_same_v<E, TidewellEvents::MessageEvent>) {
                s = event.Add([note](AdMessage m) { note(Text(m)); });
            } else if constexpr (std::is_same_v<E, engine::Event<>>) {
                s = event.Add([note] { note(""); });
            } else if constexpr (std::is_same_v<E, engine::Event<bool, AdMessage>>) {
                s = event.Add([note](bool ok, AdMessage m) {
                    note(std::string(ok ? "true" : "false") + "|" + Text(m));
                });
            } else if constexpr (std::is_same_v<E,
                                                engine::Event<bool, ZelvikGames::Shared::Networks,
                                                              AdMessage>>) {
                s = event.Add([note](bool ok, ZelvikGames::Shared::Networks n, AdMessage m) {
                    note(std::string(ok ? "true" : "false") + "|" +
                         ZelvikGames::Shared::ToString(n) + "|" + Text(m));
                });
            } else {
                // An event whose signature fits neither the cases above nor these parameters stops
                // the build here instead of going unrecorded.
                s = event.Add([note](ZelvikGames::Tidewell::AdType t,
                                     ZelvikGames::Tidewell::AdEventType e, AdMessage m) {
                    note(std::string(ToString(t)) + "|" + std::string(ToString(e)) + "|" + Text(m));
                });
            }
            // The subscription is copied because the local ends with this visit, while the event
            // is kept by reference.
            unsubscribe_.push_back([&event, s] { event.Remove(s); });
        });
    }
    ~HubRecorder() {
        for (auto& remove : unsubscribe_) remove();
    }
    // A copy would carry the same removals while the handlers went on writing to the original.
    HubRecorder(const HubRecorder&) = delete;
    HubRecorder& operator=(const HubRecorder&) = delete;

    std::vector<std::string> calls;

  private:
    void Note(std::string s) {
        // Stored before onCall runs, so the callback already finds this note at the end of calls.
        calls.push_back(s);
        if (onCall) onCall(s);
    }

    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace tidewell_test
