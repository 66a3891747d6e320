#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool on) {
    World::Current().SetComponentEnabled(this, on);
}

Coroutine Component::StartCoroutine(Routine routine) {
    return Coroutine(World::Current().StartRoutine(this, std::string(), std::move(routine)));
}

Coroutine Component::StartCoroutine(std::string name, Routine routine) {
    return Coroutine(World::Current().StartRoutine(this, std::move(name), std::move(routine)));
}

void Component::StopCoroutine(Coroutine routine) {
    World::Current().StopRoutine(routine.Ref());
}

void Component::StopCoroutine(std::string_view name) {
    World& w = World::Current();
    // The matches are gathered first: stopping may run destructors that start routines on this
    // component. A few fit on the stack, so that stopping a routine by name allocates nothing.
    constexpr size_t kOnStack = 8;
    TaskRef found[kOnStack];
    size_t count = 0;
    std::vector<TaskRef> more;
    for (const TaskRef& r : routines_) {
        const std::string* n = w.RoutineName(r);
        if (!n || *n != name) continue;
        if (count < kOnStack)
            found[count++] = r;
        else
            more.push_back(r);
    }
    for (size_t i = 0; i < count; ++i) w.StopRoutine(found[i]);
    for (const TaskRef& r : more) w.StopRoutine(r);
}

void Component::StopAllCoroutines() {
    World& w = World::Current();
    std::vector<TaskRef> refs = std::move(routines_);
    routines_.clear();
    for (const TaskRef& r : refs) w.StopRoutine(r);
}

void Component::Invoke(std::string name, std::function<void()> fn, float delay) {
    World::Current().AddInvoke(this, std::move(name), std::move(fn), delay, -1.0);
}

void Component::InvokeRepeating(std::string name, std::function<void()> fn, float delay,
                                float period) {
    World::Current().AddInvoke(this, std::move(name), std::move(fn), delay, period);
}

void Component::CancelInvoke(std::string_view name) {
    World::Current().CancelInvokes(this, &name);
}
void Component::CancelInvoke() {
    World::Current().CancelInvokes(this, nullptr);
}
bool Component::IsInvoking(std::string_view name) const {
    return World::Current().HasInvoke(this, &name);
}
bool Component::IsInvoking() const {
    return World::Current().HasInvoke(this, nullptr);
}

}  // namespace engine
