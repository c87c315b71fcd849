// Textures: CPU images with a name, a wrap mode and a filter mode. Texture2D and RenderTexture derive.
//
// Textures are engine assets: their factories hand ownership to the engine (Engine::Adopt) and return
// the raw pointer. Destroy(texture) makes every handle to it false at once; the engine frees it at the
// end-of-frame sweep.
//
// Holders that keep a texture in use (materials, sprites, UI images, camera targets) hold it through a
// TextureRef, which counts. RenderAssets::UnloadUnused destroys the textures flagged unloadable that
// nothing counts.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/render/Image.h"

namespace eng {

template <class T>
class TextureRef;

class Texture : public EngineObject {
public:
    ~Texture() override;

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    virtual int width() const = 0;
    virtual int height() const = 0;
    Vector2 texelSize() const;  // (1 / width, 1 / height); zero for an empty texture

    WrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode m) { wrap_ = m; }
    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode m) { filter_ = m; }

    // What samplers read (for a Texture2D: the pixels as of the last Apply).
    virtual const Image& image() const = 0;
    // The image at the uv with this texture's filter and wrap modes.
    Color Sample(Vector2 uv) const { return image().Sample(uv, filter_, wrap_); }

    // Whether RenderAssets::UnloadUnused may destroy it when nothing counts it (off by default: a
    // texture a script made and holds by plain pointer must not vanish under it).
    bool unloadable() const { return unloadable_; }
    void SetUnloadable(bool u) { unloadable_ = u; }
    // How many TextureRef holders keep it.
    int referenceCount() const { return refs_; }

    std::string ToString() const override;  // "<name> (<class>)"

protected:
    Texture(std::string name, WrapMode wrap);
    virtual const char* className() const = 0;

private:
    template <class T>
    friend class TextureRef;

    std::string name_;
    WrapMode wrap_;
    FilterMode filter_ = FilterMode::Bilinear;
    bool unloadable_ = false;
    int refs_ = 0;
};

// A handle to a texture that counts as a use of it. Copying counts again, destroying or resetting
// uncounts. Once the texture is freed the handle reads null and uncounting is a no-op.
template <class T = Texture>
class TextureRef {
    static_assert(std::is_base_of_v<Texture, T>);

public:
    TextureRef() = default;
    TextureRef(std::nullptr_t) {}
    TextureRef(T* t) : ref_(t) { Count(+1); }
    TextureRef(const Ref<T>& r) : ref_(r) { Count(+1); }
    TextureRef(const TextureRef& o) : ref_(o.ref_) { Count(+1); }
    TextureRef(TextureRef&& o) noexcept : ref_(std::move(o.ref_)) { o.ref_.Reset(); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TextureRef(const TextureRef<U>& o) : ref_(o.ref()) { Count(+1); }
    TextureRef& operator=(TextureRef o) noexcept {
        std::swap(ref_, o.ref_);
        return *this;
    }
    ~TextureRef() { Count(-1); }

    // Existence test: there and not destroyed.
    explicit operator bool() const { return static_cast<bool>(ref_); }
    T* get() const { return ref_.get(); }   // valid until the sweep frees it, even when destroyed
    T* live() const { return ref_.live(); } // null once destroyed
    T* operator->() const { return ref_.operator->(); }
    const Ref<T>& ref() const { return ref_; }
    void Reset() {
        Count(-1);
        ref_.Reset();
    }

    template <class U>
    bool operator==(const TextureRef<U>& o) const { return ref_ == o.ref(); }
    bool operator==(const T* p) const { return p ? ref_.get() == p : !ref_; }
    bool operator==(std::nullptr_t) const { return !ref_; }

private:
    void Count(int d) {
        if (T* t = ref_.get()) static_cast<Texture*>(t)->refs_ += d;
    }
    Ref<T> ref_;
};

class RenderAssets {
public:
    // Destroys every living texture flagged unloadable that no TextureRef counts; returns how many.
    // The engine's Resources::UnloadUnusedAssets calls this.
    static int UnloadUnused();
    // Every texture not yet destroyed, in creation order.
    static std::vector<Texture*> LiveTextures();

    // Hands a new asset to the current engine. With no engine it logs and keeps the asset for the rest
    // of the process (it is never freed).
    static EngineObject* Own(std::unique_ptr<EngineObject> asset);
    template <class T>
    static T* Own(std::unique_ptr<T> asset) {
        return static_cast<T*>(Own(std::unique_ptr<EngineObject>(std::move(asset))));
    }
};

}  // namespace eng
