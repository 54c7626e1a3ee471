// Game code whose include folder is the path's start: game/../platform/internal.
#include <vector>
#include <../platform/internal/Backends.h>
