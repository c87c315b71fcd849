/*
 * Keeps the parent and child links, and derives world position, rotation and scale from the local
 * values on each call by walking up the parents; nothing is cached, so a change to a parent shows
 * at once in its whole subtree. World setters do the reverse: they take out the parent's part and
 * store a local value. A link is held on both sides, in parent_ and in the parent's children_, and
 * the two must change together.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace eng {

Transform::~Transform() = default;

// Clears the link on both sides but calls neither OnParentChanged nor the engine; that is left to
// the caller, as in SetParent.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf is true for the transform itself, so this also refuses making it its own parent. A
    // cycle would make the walks up the parents endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: " + gameObject()->name() + " can't be moved under its own descendant " +
                   parent->gameObject()->name());
        return;
    }
    Object* o = gameObject();
    // The active state and world values depend on the old parent, so they must be read before
    // detaching.
    bool wasActive = o->activeInHierarchy();
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (worldPositionStays) {
        SetRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3(1, 1, 1);
        // World scale 2 under a parent scale of 4 gives local 0.5; with a parent scale of 0 the
        // world value is kept as the local one.
        auto div = [](float a, float b) { return b == 0.f ? a : a / b; };
        localScale_ = Vector3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z));
        OnParentChanged();
        // Comes after OnParentChanged, so the world position is set last, on top of what an
        // override changed.
        SetPosition(wp);
    } else {
        OnParentChanged();
    }
    // The engine is told only when the move switched the object on or off, such as an active
    // object put under an inactive parent.
    if (Engine* e = Engine::CurrentOrNull(); e && wasActive != o->activeInHierarchy()) e->OnActivationChanged(o);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots are ordered by creation within the scene.
        int i = 0;
        if (Engine* e = Engine::CurrentOrNull())
            for (Object* r : e->RootObjects()) {
                if (r->transform() == this) return i;
                ++i;
            }
        return 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal: of four siblings three remain, so index 9 becomes 3, the last
    // place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(const std::string& nameOrPath) const {
    std::size_t slash = nameOrPath.find('/');
    std::string first = nameOrPath.substr(0, slash);
    for (Transform* c : children_) {
        if (!c->IsAlive() || c->gameObject()->name() != first) continue;
        if (slash == std::string::npos) return c;
        // A miss below this child doesn't end the search; a later child of the same name is tried.
        if (Transform* t = c->Find(nameOrPath.substr(slash + 1))) return t;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetLocalRotation(const Quaternion& q) { localRotation_ = q.Normalized(); }
Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::Euler(e); }

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition(), localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return Matrix4x4::Inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition()) : localPosition();
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p);
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& q) {
    // World is parent * local, so local is the parent's inverse * world.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).Normalized();
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

// Multiplies scales per axis and ignores rotation, so under a rotated, unevenly scaled parent it
// is only an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
// Unlike TransformPoint, leaves out position and scale, so the length stays the same.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion d = Quaternion::Euler(eulerDegrees);
    if (worldSpace) SetRotation(d * rotation());
    else localRotation_ = (localRotation_ * d).Normalized();
}

void Transform::Rotate(const Vector3& axis, float angleDegrees, bool worldSpace) {
    if (worldSpace) SetRotation(Quaternion::AngleAxis(angleDegrees, axis) * rotation());
    else localRotation_ = (localRotation_ * Quaternion::AngleAxis(angleDegrees, axis)).Normalized();
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees) {
    Quaternion q = Quaternion::AngleAxis(angleDegrees, axis);
    // Turns the offset from the point: about y by 180 degrees, an object at (3,0,0) with point
    // (1,0,0) moves to (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 dir = worldTarget - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace eng
