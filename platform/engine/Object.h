// Objects of a scene: a name, tag, layer and active flag, a transform that places them in the tree,
// and their components.
//
// Objects are owned by the engine. Create makes one in the current scene (or, inside a template build,
// in that build). Destroy marks the object and its whole subtree dead at once; see Engine::Destroy.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Value.h"

namespace eng {

class Transform;
class RectTransform;

class Object final : public EngineObject {
public:
    // A new object with a plain Transform (or a RectTransform, for UI), under `parent` if given.
    static Object* Create(const std::string& name = "GameObject", Object* parent = nullptr);
    static Object* CreateUI(const std::string& name = "GameObject", Object* parent = nullptr);

    // The first active, living object of the current scene with that name; a "A/B/C" path walks from a
    // root object down by child names. Null when there is none.
    static Object* Find(const std::string& nameOrPath);
    // Every living object of the current scene with that tag (active only).
    static std::vector<Object*> FindGameObjectsWithTag(const std::string& tag);

    ~Object() override;

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    std::string ToString() const override;  // "<name> (GameObject)"

    bool activeSelf() const { return active_; }
    // Active itself and every ancestor active, and not destroyed.
    bool activeInHierarchy() const;
    // Runs the enable/disable callbacks of every component whose live state changes, in tree order
    // (this object's components in the order they were added, then each child's subtree, depth first);
    // deactivation stops the routines of the whole subtree, even when a callback undoes it.
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    RectTransform* rectTransform() const;  // null for non-UI objects
    Object* parent() const;
    int childCount() const;
    Object* child(int index) const;  // null when out of range

    // Adds a component. Outside a build its Awake and OnEnable run inside this call.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // The first component of type T (or derived), skipping destroyed ones; null when none. A dying
    // object still reads its own components (until the sweep), so its callbacks can reach them.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->IsAlive() || !IsAlive())
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->IsAlive() || !IsAlive())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first over this object and its descendants; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        std::vector<T*> all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(this, includeInactive, out);
        return out;
    }
    // This object and then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Named message to every component that has the handler, enabled or not, active or not. No
    // receiver: one log line. A dead object gets nothing.
    void SendMessage(const std::string& method, const Value& arg = {});
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Value>)
    void SendMessage(const std::string& method, T&& arg) {
        SendMessage(method, MakeValue(std::forward<T>(arg)));
    }

    // Part of a loaded template (never in a scene, never gets callbacks).
    bool isAsset() const { return asset_; }

private:
    friend class Engine;
    friend class Transform;
    Object() = default;
    static Object* Make(const std::string& name, Object* parent, bool ui);
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    static void CollectInChildren(const Object* o, bool includeInactive, std::vector<T*>& out);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool asset_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
void Object::CollectInChildren(const Object* o, bool includeInactive, std::vector<T*>& out) {
    if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) return;
    for (auto& c : o->components_)
        if (c->IsAlive())
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (int i = 0; i < o->childCount(); ++i) CollectInChildren<T>(o->child(i), includeInactive, out);
}

// Named message through a handle: an empty or destroyed handle gets nothing (no call, no log line).
inline void SendMessage(const Ref<Object>& target, const std::string& method, const Value& arg = {}) {
    if (Object* o = target.live()) o->SendMessage(method, arg);
}

}  // namespace eng
