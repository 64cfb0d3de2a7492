// Modules that are not the program's engine module, for the panes to refuse:
// built once per kind (MISFIT_KIND), each must end in a failed navigation
// without its engine ever being asked for.
#include <QtGlobal>
#include <cstdlib>

#include "platform/qt/web_engine_module.h"

#define EXPORTED extern "C" __attribute__((visibility("default")))

#if MISFIT_KIND == 1 || MISFIT_KIND == 2
// The entry points, but another interface (1) or another Qt (2).
EXPORTED int tarnwick_web_engine_interface(int *qtVersion) {
    *qtVersion = MISFIT_KIND == 2 ? QT_VERSION + 1 : QT_VERSION;
    return tw::platform::qt::kWebEngineModuleInterface + (MISFIT_KIND == 1 ? 1 : 0);
}
EXPORTED tw::platform::qt::WebEngine *tarnwick_web_engine_make(int, int) {
    std::abort();
}
#else
// No entry points at all: some other library.
EXPORTED int misfit_module_answer() {
    return 42;
}
#endif
