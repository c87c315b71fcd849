/*
 * Builds objects with their transforms, attaches components, switches objects on and off, and
 * finds them by name, path or tag. Make hands ownership to the engine and returns a raw pointer,
 * while each object owns its components. The tree is held by the transforms, so parent, child and
 * activity queries go through transform_. Make and Attach require a current engine; SetActive and
 * the searches cope without one.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace eng {

Object* Object::Make(const std::string& name, Object* parent, bool ui) {
    Engine& e = Engine::Current();
    std::unique_ptr<Object> o(new Object());
    Object* raw = o.get();
    raw->name_ = name;
    raw->asset_ = e.assetBuilding();
    // The transform bypasses Attach, so its back pointer and stage are set by hand here. It is
    // also the first entry in components_.
    std::unique_ptr<Transform> t = ui ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    t->object_ = raw;
    t->life_.stage = raw->asset_ ? LifeStage::Asset : LifeStage::Awake;  // a transform has no callbacks to wait for
    // Non-owning: the move into components_ below transfers ownership without changing the
    // address.
    raw->transform_ = t.get();
    // Made by a callback of a scene being torn down: it goes with that scene, without callbacks.
    if (e.tearingDown_ && !raw->asset_) {
        raw->MarkDead();
        t->MarkDead();
    }
    raw->components_.push_back(std::move(t));
    // This empties o, so the code after it must use raw.
    e.RegisterObject(std::move(o));
    if (parent) raw->transform_->SetParent(parent->transform_, false);
    return raw;
}

Object* Object::Create(const std::string& name, Object* parent) { return Make(name, parent, false); }
Object* Object::CreateUI(const std::string& name, Object* parent) { return Make(name, parent, true); }

Object::~Object() = default;

std::string Object::ToString() const { return name_ + " (GameObject)"; }

bool Object::activeInHierarchy() const {
    // One inactive or dead ancestor is enough: with A inactive, A/B/C reports false for C even if
    // its own flag is true.
    for (const Object* o = this; o; o = o->parent())
        if (!o->active_ || !o->IsAlive()) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // A dead or asset object still keeps the new flag; only the engine's notification is skipped.
    if (!IsAlive() || asset_) return;
    if (Engine* e = Engine::CurrentOrNull()) e->OnActivationChanged(this);
}

RectTransform* Object::rectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

Object* Object::parent() const {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

int Object::childCount() const { return transform_ ? transform_->childCount() : 0; }

Object* Object::child(int index) const {
    Transform* c = transform_ ? transform_->GetChild(index) : nullptr;
    return c ? c->gameObject() : nullptr;
}

void Object::Attach(std::unique_ptr<Component> c) {
    Engine& e = Engine::Current();
    Component* raw = c.get();
    raw->object_ = this;
    // Asset takes precedence over Building, so a component added to an asset during a build is
    // neither registered nor queued.
    raw->life_.stage = asset_ ? LifeStage::Asset : e.building() ? LifeStage::Building : LifeStage::Dormant;
    components_.push_back(std::move(c));
    if (asset_) return;
    e.RegisterComponent(raw);
    if (raw->life_.stage == LifeStage::Building) {
        e.buildPending_.push_back(raw);
        return;
    }
    if (!IsAlive()) {
        raw->MarkDead();  // added to a dying object: it goes with it
        return;
    }
    // Awake is skipped here if any ancestor is inactive, but RefreshLive is called either way, and
    // after Awake when both run.
    if (activeInHierarchy()) Engine::RunAwake(raw);
    e.RefreshLive(raw);
}

void Object::SendMessage(const std::string& method, const Value& arg) {
    if (!IsAlive()) return;
    // Receivers are fixed before the first call, so a handler that adds components does not feed them.
    std::vector<Ref<Component>> receivers;
    for (auto& c : components_)
        if (c->IsAlive() && c->GetClassInfo().Find(method)) receivers.emplace_back(c.get());
    if (receivers.empty()) {
        Log::Warning("SendMessage " + method + " has no receiver! (" + name_ + ")");
        return;
    }
    for (auto& r : receivers) {
        // An earlier handler may have destroyed this receiver, so the handle is resolved again
        // just before the call.
        Component* c = r.live();
        if (!c) continue;
        Engine::Guard("message", c, [&] { c->CallHandler(method, arg); });
    }
}

namespace {
Object* FindByPath(const std::vector<Object*>& roots, const std::string& path) {
    std::size_t slash = path.find('/');
    // Without a slash, find returns npos and substr yields the whole path. "A/B/C" gives "A" here
    // and leaves "B/C" for the transform's Find.
    std::string first = path.substr(0, slash);
    for (Object* r : roots) {
        if (r->name() != first || !r->activeInHierarchy()) continue;
        if (slash == std::string::npos) return r;
        Transform* t = r->transform()->Find(path.substr(slash + 1));
        // A failed match moves on to the next root, since several roots can share a name.
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}
}  // namespace

Object* Object::Find(const std::string& nameOrPath) {
    Engine* e = Engine::CurrentOrNull();
    if (!e || nameOrPath.empty()) return nullptr;
    std::string path = nameOrPath;
    // A leading slash restricts the first part to root objects: "/A" matches only a root, while
    // "A" matches at any depth.
    if (path.front() == '/') return FindByPath(e->RootObjects(), path.substr(1));
    if (path.find('/') != std::string::npos) {
        // A relative path matches from any object whose name is its first part.
        std::size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (auto& o : e->objects())
            if (o->IsAlive() && o->name() == first && o->activeInHierarchy()) {
                Transform* t = o->transform()->Find(path.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
        return nullptr;
    }
    // With duplicate names, the first match in the engine's list order wins.
    for (auto& o : e->objects())
        if (o->IsAlive() && o->name() == path && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// Without a current engine the result is an empty vector.
std::vector<Object*> Object::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<Object*> out;
    if (Engine* e = Engine::CurrentOrNull())
        for (auto& o : e->objects())
            if (o->IsAlive() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

}  // namespace eng
