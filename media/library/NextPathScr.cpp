#include "media/library/NextPathScr.h"

namespace qm {

void NextPathScr::nextPath(int dir, eng::Object* receiver) { requests.push_back({false, dir, receiver}); }

void NextPathScr::nextPath_Coll(int dir, eng::Object* receiver) { requests.push_back({true, dir, receiver}); }

}  // namespace qm
