// Game code as it should be: public headers by name, system headers, and internals only in words.
#include <vector>

#include "SceneObject.h"
#include "Missing.h"
// #include "../../../../platform/internal/SceneHost.h" is how not to do it.
const char* note = "#include \"../../../../platform/internal/SceneHost.h\"";
