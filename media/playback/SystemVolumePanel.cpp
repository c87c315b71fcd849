#include "media/playback/SystemVolumePanel.h"
