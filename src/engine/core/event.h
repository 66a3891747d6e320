#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/object.h"

namespace engine {

// Token of a closure subscription; removes exactly that subscription.
struct Subscription {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Subscription&) const = default;
};

// Multicast event with the hub's rules:
// - Add appends (a handler added twice runs twice and needs two removals);
// - Remove drops the most recently added occurrence and ignores an unknown handler;
// - a raise calls, in order, the handlers present when it began (added ones wait for the next
//   raise, ones removed during it still run in it);
// - member handlers bound to an engine Object are skipped and dropped once the owner is destroyed;
// - a handler that throws is logged (with its owner's name) and the raise goes on to the next.
// Raising never allocates.
template <class... Args>
class Event {
    using Fn = std::function<void(Args...)>;
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    enum class Kind : uint8_t { Member, Free, Closure };

    struct Entry {
        Kind kind = Kind::Closure;
        const void* owner = nullptr;
        Key key{};
        uint64_t token = 0;
        std::shared_ptr<ObjectLife> life;  // set when the owner is an engine Object
        std::shared_ptr<const Fn> fn;      // shared so a raise can hold it while the list grows
        uint64_t addedAt = 0;
        uint64_t removedAt = 0;  // 0 while subscribed
    };

  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void Add(C* owner, M method) {
        Entry e;
        e.kind = Kind::Member;
        e.owner = owner;
        e.key = KeyOf(method);
        if constexpr (std::is_base_of_v<Object, C>)
            e.life = static_cast<const Object*>(owner)->Life();
        e.fn = std::make_shared<const Fn>(
            [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); });
        Push(std::move(e));
    }
    // Free or static functions; identity is the function. (A lambda goes to the closure form.)
    template <class F>
    requires std::is_same_v<F, void (*)(Args...)>
    void Add(F fn) {
        Entry e;
        e.kind = Kind::Free;
        e.key = KeyOf(fn);
        e.fn = std::make_shared<const Fn>(fn);
        Push(std::move(e));
    }
    // A closure; `owner`, when given, ends the subscription with the owner's life.
    Subscription Add(Fn fn, const Object* owner = nullptr) {
        Entry e;
        e.kind = Kind::Closure;
        e.token = ++nextToken_;
        e.fn = std::make_shared<const Fn>(std::move(fn));
        if (owner) e.life = owner->Life();
        uint64_t t = e.token;
        Push(std::move(e));
        return Subscription{t};
    }

    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    bool Remove(C* owner, M method) {
        Key k = KeyOf(method);
        return RemoveLast([&](const Entry& e) {
            return e.kind == Kind::Member && e.owner == owner && e.key == k;
        });
    }
    template <class F>
    requires std::is_same_v<F, void (*)(Args...)>
    bool Remove(F fn) {
        Key k = KeyOf(fn);
        return RemoveLast([&](const Entry& e) { return e.kind == Kind::Free && e.key == k; });
    }
    bool Remove(Subscription s) {
        return s.id != 0 && RemoveLast([&](const Entry& e) { return e.token == s.id; });
    }
    void RemoveAll() {
        ++serial_;
        for (auto& e : entries_)
            if (e.removedAt == 0) e.removedAt = serial_;
        Compact();
    }

    // Number of live subscriptions.
    int Count() const {
        int n = 0;
        for (const auto& e : entries_)
            if (e.removedAt == 0 && !OwnerGone(e)) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) {
        const uint64_t begin = ++serial_;
        const size_t count = entries_.size();
        ++raising_;
        struct RaiseScope {
            Event* ev;
            ~RaiseScope() {
                if (--ev->raising_ == 0) ev->Compact();
            }
        } scope{this};
        for (size_t i = 0; i < count; ++i) {
            Entry& e = entries_[i];
            if (e.addedAt >= begin) continue;
            if (e.removedAt != 0 && e.removedAt < begin) continue;
            if (OwnerGone(e)) {
                if (e.removedAt == 0) e.removedAt = begin;
                continue;
            }
            // Hold the function: the handler may add to the list, which can move entries.
            std::shared_ptr<const Fn> fn = e.fn;
            const Object* owner = e.life ? e.life->ptr : nullptr;
            Guard(owner, "event handler", [&fn, &args...] { (*fn)(args...); });
        }
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

  private:
    template <class P>
    static Key KeyOf(P p) {
        static_assert(sizeof(P) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &p, sizeof(P));
        return k;
    }
    static bool OwnerGone(const Entry& e) { return e.life && (e.life->destroying || !e.life->ptr); }

    void Push(Entry e) {
        e.addedAt = ++serial_;
        // Make room without a snapshot copy; a raise in progress indexes, never iterates.
        entries_.push_back(std::move(e));
    }
    template <class Pred>
    bool RemoveLast(Pred pred) {
        for (size_t i = entries_.size(); i-- > 0;) {
            Entry& e = entries_[i];
            if (e.removedAt == 0 && pred(e)) {
                e.removedAt = ++serial_;
                if (raising_ == 0) Compact();
                return true;
            }
        }
        return false;
    }
    void Compact() {
        if (raising_ != 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removedAt != 0 || OwnerGone(e); });
    }

    std::vector<Entry> entries_;
    uint64_t serial_ = 0;
    uint64_t nextToken_ = 0;
    int raising_ = 0;
};

}  // namespace engine
