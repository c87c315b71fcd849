#include "shell/FontPre.h"
