// Test suites that draw offscreen, and the game in a sanitizer build, link this file. Mesa's
// driver keeps a few allocations until the process ends and is unloaded before the leak checker
// runs, which then cannot name the library for its suppression (scripts/lsan.supp). Keeping the
// driver loaded lets it. Where the libraries do not exist, nothing happens.
#include <dlfcn.h>

namespace {

struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() {
        dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
        dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NODELETE);  // a window's driver
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    }
};

const KeepGlDriverLoaded keepGlDriverLoaded;

}  // namespace
