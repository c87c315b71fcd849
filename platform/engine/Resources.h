// Resources by path: UI templates (C++ builders registered under "Prefabs/..." and a few other paths)
// and text assets (files under the resources folder).
//
// A template can be loaded and read without instantiating it: Asset() builds a dormant copy (in no
// scene, never getting callbacks). Instantiate runs the builder again inside a build, sets the name
// "<template name>(Clone)" and the parent before any callback, and runs the created and enable callbacks
// inside the call; Start comes at the next start step.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace eng {

class Object;
class Transform;

// Builds a template's root object (with its children and components) and returns it.
using TemplateBuilder = std::function<Object*()>;

class Resources {
public:
    static bool RegisterTemplate(const std::string& path, TemplateBuilder build);
    static bool HasTemplate(const std::string& path);
    // A reference to the template, or an empty one (with a log line) when none is registered.
    static TemplateRef Load(const std::string& path);
    // The dormant copy of the template, built on first use; null for an empty or unknown reference.
    static Object* Asset(const TemplateRef& ref);
    // A live instance under `parent` (null = scene root); null (with a log line) for an empty reference.
    static Object* Instantiate(const TemplateRef& ref, Transform* parent = nullptr, bool worldPositionStays = false);

    // The text of a text asset: "Localizations/InstructionTxts/en" reads <root>/Localizations/
    // InstructionTxts/en(.txt|.json|.bytes). Refuses absolute paths, "..", backslashes and empty parts.
    static std::optional<std::string> LoadText(const std::string& path);
    // The resources folder (default: the build's resources folder, or $QM_RESOURCES).
    static std::string Root();
    static void SetRoot(const std::string& folder);
    // Whether a path from outside is a safe relative resource path.
    static bool IsSafeRelativePath(const std::string& path);

    // Releases assets nothing references. Observable: hooks run and a counter counts the calls.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    static int unloadUnusedAssetsCount();
    static void AddUnloadHook(std::function<void()> hook);
    // Memory collection request (the system asks after the in-view menu closes); counted.
    static void CollectGarbage();
    static int collectGarbageCount();
    // Resets the counters and hooks (a fresh engine does this).
    static void ResetCounters();
};

}  // namespace eng

#define QM_TEMPLATE_CAT2(a, b) a##b
#define QM_TEMPLATE_CAT(a, b) QM_TEMPLATE_CAT2(a, b)
// Registers a template builder at static initialisation: QM_REGISTER_TEMPLATE("Prefabs/Toast", &BuildToast);
#define QM_REGISTER_TEMPLATE(path, fn) \
    static const bool QM_TEMPLATE_CAT(qm_template_reg_, __LINE__) = ::eng::Resources::RegisterTemplate(path, fn)
