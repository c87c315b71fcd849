// "StartScene", build index 0: the start component and the channel. The control-method panel of a
// first run is made under the start component's object.
#include "platform/engine/AppConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "resources/Prefabs/Kit.h"
#include "shell/PlatformTypeSet.h"
#include "shell/StartScene.h"

namespace qm::scenes {
namespace {

void BuildStartScene() {
    eng::Object* root = kit::CanvasRoot("StartCanvas");
    kit::Fill(root, eng::Color::black());
    kit::Plain(kit::Element("Logo", root, {0, 0}, {800, 200}), "Quelmora", Style::Get().fontLogo);

    auto* channel = root->AddComponent<PlatformTypeSet>();
    std::string name = eng::AppConfig::GetString("channel", "web");
    if (auto pf = PlatformTypeSet::ParsePlatformType(name)) channel->SetPF = *pf;
    else eng::Log::Warning("configuration: unknown channel \"" + name + "\"; using web");

    auto* start = root->AddComponent<StartScene>();
    start->platformTypeSet = channel;
}

QM_REGISTER_SCENE("StartScene", 0, &BuildStartScene);

}  // namespace
}  // namespace qm::scenes
