#include "online/gyroscope_Y.h"

namespace qm {

void gyroscope_Y::CalibrateY(std::string) {}

}  // namespace qm
