#include "shell/MenuWorld.h"

namespace qm {

void MenuWorld::PlayAndPause(bool) {}

void MenuWorld::DetectCollect(std::string) {}

}  // namespace qm
