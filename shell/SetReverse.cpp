#include "shell/SetReverse.h"
