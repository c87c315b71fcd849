/*
 * Shows an entry's badge until its information card has been opened once. Start consults the
 * stored key, and OnIllustrate, the handler of the information button, writes it after the card is
 * made and initialised.
 */
#include "shell/LocRect.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "shell/CanvasScene.h"
#include "shell/ItemInfoCard.h"

namespace qm {

void LocRect::Start() {
    if (eng::Object* badge = redDotG.live(); badge && !eng::Prefs::HasKey(BadgeKey(name()))) badge->SetActive(true);
}

void LocRect::OnIllustrate(eng::TemplateRef pre) {
    CanvasScene* hub = CanvasScene::Of(this, CanvasScene::Reach::World);
    if (!hub) {
        eng::Log::Warning("ddd LocRect.OnIllustrate(): no scene canvas for " + gameObject()->ToString());
        return;
    }
    eng::Object* o = eng::Resources::Instantiate(pre, hub->transform());
    if (!o) return;  // the missing template is logged by Resources
    ItemInfoCard* card = o->GetComponent<ItemInfoCard>();
    if (!card) {
        eng::Log::Error("ddd LocRect.OnIllustrate(): no ItemInfoCard in " + pre.path);
        // Without the card component the instance is removed again, so no unusable object stays on
        // the canvas and the badge is kept for a later press.
        eng::Destroy(o);
        return;
    }
    card->Init();
    if (eng::Object* badge = redDotG.live(); badge && badge->activeSelf()) {
        eng::Prefs::SetInt(BadgeKey(name()), 1);
        eng::Destroy(badge);
    }
}

}  // namespace qm
