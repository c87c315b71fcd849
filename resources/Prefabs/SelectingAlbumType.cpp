// "Prefabs/SelectingAlbumType": the media picker sheet. A placeholder until the picker is built: the
// picker component at the root of an element.
#include "media/library/SelectingAlbumType.h"
#include "platform/engine/Resources.h"

namespace qm {
namespace {

eng::Object* BuildSelectingAlbumType() {
    eng::Object* root = eng::Object::CreateUI("SelectingAlbumType");
    root->AddComponent<SelectingAlbumType>();
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/SelectingAlbumType", &BuildSelectingAlbumType);
}  // namespace qm
