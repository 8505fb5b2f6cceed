/*
 * Backs the content test types with a process-wide trace, their registration and the fixture path.
 */
#include "tests/engine/content/ContentTestTypes.h"

#include "engine/content/Content.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::test {

// Built on first use and kept between tests until a caller clears it.
std::vector<std::string>& ContentTrace() {
    static std::vector<std::string> trace;
    return trace;
}

void RegisterContentTestTypes() {
    RegisterContentTypes();
    TypeRegistry::Global().Register<Settings>("test.Settings");
    TypeRegistry::Global().Register<Tank>("test.Tank");
}

std::string FixtureContentDir() { return std::string(OFFSHORE_SOURCE_DIR) + "/tests/engine/content/fixtures/content"; }

}  // namespace engine::test
