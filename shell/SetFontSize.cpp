#include "shell/SetFontSize.h"
