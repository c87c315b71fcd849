#include "shell/LocalizationEnable.h"
