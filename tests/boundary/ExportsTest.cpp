#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

// What another module can bind to: the global symbols (a linker may leave
// local ones in the dynamic table, which nothing outside can see).
TEST(Exports, ThePluginExportsExactlyItsThreeFunctions)
{
    FILE* nm = popen(("nm -D --defined-only --extern-only " + std::string(EST03_PLUGIN)).c_str(), "r");
    ASSERT_NE(nm, nullptr);
    std::set<std::string> symbols;
    char line[512];
    while (std::fgets(line, sizeof line, nm)) {
        std::string s(line);
        s = s.substr(s.find_last_of(' ') + 1);
        s.erase(s.find_last_not_of("\n") + 1);
        symbols.insert(s);
    }
    ASSERT_EQ(pclose(nm), 0);
    EXPECT_EQ(symbols, (std::set<std::string>{"DBSync", "Ex_F_REstoqueGeral", "LibExit"}));
}

TEST(Exports, TheHostCanLoadFindAndUnloadThePlugin)
{
    void* library = dlopen(EST03_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, "DBSync"), nullptr);
    EXPECT_NE(dlsym(library, "Ex_F_REstoqueGeral"), nullptr);
    auto libExit = reinterpret_cast<void (*)()>(dlsym(library, "LibExit"));
    ASSERT_NE(libExit, nullptr);
    libExit();
    EXPECT_EQ(dlclose(library), 0);
}
