#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Session.h"
#include "app/WindowApp.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

// The display stack (D-Bus, the GL driver) keeps allocations for the life of the process and
// frees them at no shutdown call we can make; the leak check is for our code, so those are
// named here. The driver is kept mapped until exit so that its frames can be named at all.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:libGLX_mesa.so\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {
void KeepDriversMapped() {
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libGLX_mesa.so.0"}) {
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
}
}  // namespace
#else
namespace {
void KeepDriversMapped() {}
}  // namespace
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::cerr << "offshore: " << parsed.error << "\n" << app::UsageText();
        return app::ExitUsage;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::cout << app::UsageText();
        return app::ExitOk;
    }
    if (options.validate) return app::RunValidate(options, std::cout);
    if (options.headless) return app::RunHeadlessWithFonts(options);
    KeepDriversMapped();
    return app::RunWindowed(options);
}
