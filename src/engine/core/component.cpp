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
    return Coroutine(World::Current().routines().Start(this, std::string(), std::move(routine)));
}

Coroutine Component::StartCoroutine(std::string name, Routine routine) {
    return Coroutine(World::Current().routines().Start(this, std::move(name), std::move(routine)));
}

void Component::StopCoroutine(Coroutine routine) {
    World::Current().routines().Stop(routine.Ref());
}

void Component::StopCoroutine(std::string_view name) {
    RoutineScheduler& routines = World::Current().routines();
    // The matches are gathered first: stopping may run destructors that start routines on this
    // component. A few fit on the stack, so that stopping a routine by name allocates nothing.
    constexpr size_t kOnStack = 8;
    TaskRef found[kOnStack];
    size_t count = 0;
    std::vector<TaskRef> more;
    for (const TaskRef& r : routines_) {
        const std::string* n = routines.Name(r);
        if (!n || *n != name) continue;
        if (count < kOnStack)
            found[count++] = r;
        else
            more.push_back(r);
    }
    for (size_t i = 0; i < count; ++i) routines.Stop(found[i]);
    for (const TaskRef& r : more) routines.Stop(r);
}

void Component::StopAllCoroutines() {
    RoutineScheduler& routines = World::Current().routines();
    std::vector<TaskRef> refs = std::move(routines_);
    routines_.clear();
    for (const TaskRef& r : refs) routines.Stop(r);
}

void Component::Invoke(std::string name, std::function<void()> fn, float delay) {
    World::Current().invokes().Add(this, std::move(name), std::move(fn), delay, -1.0);
}

void Component::InvokeRepeating(std::string name, std::function<void()> fn, float delay,
                                float period) {
    World::Current().invokes().Add(this, std::move(name), std::move(fn), delay, period);
}

void Component::CancelInvoke(std::string_view name) {
    World::Current().invokes().Cancel(this, &name);
}
void Component::CancelInvoke() {
    World::Current().invokes().Cancel(this, nullptr);
}
bool Component::IsInvoking(std::string_view name) const {
    return World::Current().invokes().Has(this, &name);
}
bool Component::IsInvoking() const {
    return World::Current().invokes().Has(this, nullptr);
}

}  // namespace engine
