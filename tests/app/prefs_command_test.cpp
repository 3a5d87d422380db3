// `fpsgame prefs` on a save holding values the game cannot read: it prints the others and names
// each dropped one on standard error.

#include "support/game_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fps::test {
namespace {

TEST(PrefsCommandTest, AValueTheGameCannotReadIsNamedInsteadOfLeftOutSilently) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fpsgame-prefs-command-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string saved =
        R"({"format": "fpsgame-prefs", "version": 1, "values": {"Coins": {"int": 5000000000}, "Hearts": {"int": 3}}})";
    std::ofstream(dir / "prefs.json") << saved;
    const GameRun all = run_game("prefs --data-dir " + dir.string());
    const std::string kept = read_text(dir / "prefs.json");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(all.code, 0) << all.out;
    EXPECT_NE(all.out.find("Hearts = 3\n"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("values.\"Coins\": the int is outside the 32-bit range; the game drops this value "
                           "when it next starts"),
              std::string::npos)
        << all.out;
    EXPECT_EQ(kept, saved) << "prefs only reads";
}

}  // namespace
}  // namespace fps::test
