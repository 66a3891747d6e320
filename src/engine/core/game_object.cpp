#include "engine/core/game_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

// ----------------------------------------------------------------------------------------------
// Transform

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

void Transform::SetRotation(const glm::quat& r) {
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * r : r;
    Changed();
}

Transform::~Transform() {
    // The watchers outlive nothing here; they only learn that they watch no more.
    for (TransformWatch* w = watches_; w;) {
        TransformWatch* next = w->next_;
        w->watched_ = nullptr;
        w->next_ = nullptr;
        w = next;
    }
}

void Transform::AddWatch(TransformWatch& w) {
    if (w.watched_ == this) return;
    if (w.watched_) w.watched_->RemoveWatch(w);
    w.watched_ = this;
    w.next_ = watches_;
    watches_ = &w;
    CountWatches(this, 1);
}

void Transform::RemoveWatch(TransformWatch& w) {
    if (w.watched_ != this) return;
    for (TransformWatch** link = &watches_; *link; link = &(*link)->next_) {
        if (*link != &w) continue;
        *link = w.next_;
        break;
    }
    w.watched_ = nullptr;
    w.next_ = nullptr;
    CountWatches(this, -1);
}

void Transform::CountWatches(Transform* from, int delta) {
    for (Transform* t = from; t; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::NotifyChanged() {
    int own = 0;
    for (TransformWatch* w = watches_; w; w = w->next_) {
        ++own;
        w->OnTransformChanged();
    }
    if (own == watchedBelow_) return;
    for (Transform* child : children_)
        if (child->watchedBelow_) child->NotifyChanged();
}

namespace {
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

glm::vec3 ToEuler(const glm::quat& q) {
    // Rotation matrix of qy*qx*qz; m[col][row].
    const glm::mat3 m = glm::mat3_cast(q);
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}
}  // namespace

glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(FromEuler(d));
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(FromEuler(d));
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    glm::vec3 out = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(out) : out;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    glm::vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    glm::vec3 unrotated = glm::inverse(localRotation_) * (local - localPosition_);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::Translate(const glm::vec3& delta, bool relativeToSelf) {
    SetPosition(position() + (relativeToSelf ? rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf) {
    const glm::quat q = FromEuler(eulerDegrees);
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;  // no direction: the rotation stays
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    const glm::vec3 pos = position();
    const glm::quat rot = rotation();
    const glm::vec3 scale = lossyScale();
    // The watches below move with this subtree from the old parents' counts to the new ones'.
    const int watched = watchedBelow_;
    if (watched) CountWatches(parent_, -watched);
    World::Current().Reparent(*this, parent);
    if (watched) CountWatches(parent_, watched);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        localScale_ = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
    }
    Changed();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (!c->gameObject_->IsDestroying() && c->gameObject_->name() == childName) return c;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& s = parent_->children_;
        return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    SceneData* scene = World::Current().Scene(gameObject_->sceneHandle());
    if (!scene) return 0;
    auto& r = scene->roots;
    return static_cast<int>(std::find(r.begin(), r.end(), gameObject_) - r.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (parent_)
        move(parent_->children_, this);
    else if (SceneData* s = World::Current().Scene(gameObject_->sceneHandle()))
        move(s->roots, gameObject_);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// ----------------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return World::Current().CreateObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    World::Current().ForEachObject(false, [&](GameObject& go) {
        if (go.name() == name) found = &go;
        return found != nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Current().ForEachObject(false, [&](GameObject& go) {
        if (go.CompareTag(tag)) found = &go;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Current().ForEachObject(false, [&](GameObject& go) {
        if (go.CompareTag(tag)) out.push_back(&go);
        return false;
    });
    return out;
}

void GameObject::SetActive(bool active) {
    World::Current().SetActive(this, active);
}

void GameObject::Attach(std::unique_ptr<Component> c, uint8_t mask) {
    World::Current().Attach(this, std::move(c), mask);
}

void Destroy(GameObject* object) {
    if (object && World::HasCurrent()) World::Current().DestroyObject(object);
}

void Destroy(Component* component) {
    if (component && World::HasCurrent()) World::Current().DestroyComponent(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroying()) return;
    World& w = World::Current();
    GameObject* root = &object->transform().root()->gameObject();
    const int persistent = w.PersistentScene().handle;
    if (root->sceneHandle() == persistent) return;
    if (SceneData* s = w.Scene(root->sceneHandle())) std::erase(s->roots, root);
    w.PersistentScene().roots.push_back(root);
    w.MoveToScene(root, persistent);
}

}  // namespace engine
