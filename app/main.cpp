#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Session.h"
#include "app/WindowApp.h"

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
    if (options.headless) return app::RunHeadless(options);
    return app::RunWindowed(options);
}
