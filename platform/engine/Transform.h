// Place in the object tree and in space. Every object has exactly one (a RectTransform for UI).
//
// Local position, rotation (quaternion) and scale are stored; world values are derived through the
// parent chain (rotation and scale included). Children are ordered; the sibling index is readable and
// settable. Children of a destroyed object stay in the list until the end-of-frame sweep frees them.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"

namespace eng {

class Transform : public Component {
    QM_COMPONENT(Transform, Component)
public:
    Transform* parent() const { return parent_; }
    // Moves under `parent` (null = root). worldPositionStays keeps the world position, rotation and
    // scale; otherwise the local values are kept. The new child goes last among its siblings. A parent
    // inside this transform's own subtree is refused with a log line.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // null when out of range
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Direct child by name, or a "a/b/c" path of child names; living children only.
    Transform* Find(const std::string& nameOrPath) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    // Local values.
    virtual Vector3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& e);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }

    // World values.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& e);
    Vector3 lossyScale() const;

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;       // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;

    // Rotating in the object's own frame is rotation * Euler(d); about a world axis it is
    // AngleAxis(a, axis) * rotation.
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void Rotate(const Vector3& axis, float angleDegrees, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees);
    void Translate(const Vector3& delta, bool worldSpace = false);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

    ~Transform() override;

protected:
    // Called after the parent changed (RectTransform keeps its anchored layout consistent).
    virtual void OnParentChanged() {}

private:
    friend class Object;
    friend class Engine;
    void DetachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_{1, 1, 1};
};

}  // namespace eng
