#include "vrview/gyroscope.h"
