#pragma once
// Tweens that the flight starts in every physics step. Their cores come from a free list instead
// of the heap, so steady flight allocates nothing.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/tween/tweens.h"

namespace race_detail {

// Blocks of one size, kept for reuse once freed. Main thread only, like the tweens.
template <std::size_t Size>
class BlockPool {
  public:
    static void* Take() {
        auto& free = Free();
        if (free.empty()) return ::operator new(Size);
        void* p = free.back();
        free.pop_back();
        return p;
    }
    static void Give(void* p) {
        auto& free = Free();
        // Reserve ahead so that giving back never grows the list in the middle of a frame.
        if (free.size() == free.capacity()) free.reserve(free.size() * 2 + 64);
        free.push_back(p);
    }

  private:
    struct List : std::vector<void*> {
        ~List() {
            for (void* p : *this) ::operator delete(p);
        }
    };
    static List& Free() {
        static List list;
        return list;
    }
};

template <class T, class Get, class Set>
class PooledCore final : public engine::TweenCore {
  public:
    PooledCore(Get get, Set set, T end) : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    void Begin() override { start_ = static_cast<T>(get_()); }
    void Apply(float u) override {
        set_(u >= 1.0f ? end_ : engine::tween_detail::Lerp(start_, end_, u));
    }

    static void* operator new(std::size_t) { return BlockPool<sizeof(PooledCore)>::Take(); }
    static void operator delete(void* p) { BlockPool<sizeof(PooledCore)>::Give(p); }

  private:
    Get get_;
    Set set_;
    T start_{};
    T end_;
};

}  // namespace race_detail

// Like Tweens::To, with the core from a pool.
template <class T, class Get, class Set>
engine::Tween PooledTween(const engine::Object* target, Get get, Set set, T end, float duration) {
    return engine::TweenSystem::current().Add(
        target,
        std::unique_ptr<engine::TweenCore>(
            new race_detail::PooledCore<T, Get, Set>(std::move(get), std::move(set), end)),
        duration);
}
