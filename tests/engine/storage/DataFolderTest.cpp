/*
 * Checks the order in which the data folder is chosen: an explicit option is taken as it stands,
 * and otherwise a base folder from the environment gets the application's own folder appended.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/storage/DataFolder.h"

namespace engine {
namespace {

TEST(DataFolder, TheOptionThenXdgDataHomeThenHome) {
    struct Case {
        const char* name;
        std::string option;
        std::map<std::string, std::string> env;
        std::string expected;
    };
    const Case cases[] = {
        {"option wins", "/tmp/mine", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/tmp/mine"},
        {"XDG_DATA_HOME", "", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/offshore"},
        {"relative XDG_DATA_HOME is ignored",
         "",
         {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/offshore"},
        {"empty XDG_DATA_HOME is ignored",
         "",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/offshore"},
        {"HOME", "", {{"HOME", "/home/p"}}, "/home/p/.local/share/offshore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands in for getenv, so the real environment has no influence. It returns null for a
        // variable that is not set, which keeps unset apart from set but empty. The pointers stay
        // valid because the case outlives the call.
        auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(ResolveDataFolder(c.option, env), c.expected);
    }
}

}  // namespace
}  // namespace engine
