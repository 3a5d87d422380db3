/*
 * Checks the size limit and file type rules of the text reader, first directly with a 10-byte cap
 * and then through the scene, prefab, project settings and asset loaders with the real cap. Both
 * tests build their files in a temporary folder and compare the error text, since each loader has
 * to pass on the reason along with the name of the file.
 */
#include "platform/data/text_file.h"

#include "platform/data/assets.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"
#include "support/test_assets.h"

#include <gmock/gmock.h>

#include <fstream>

namespace fps::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class TextFileTest : public EngineTest {
protected:
    // Creates parent folders, so names like "scenes/big.json" work directly. Binary mode keeps the
    // byte count equal to the text length, which the cap tests rely on, and the temporary stream
    // is closed before the path is returned.
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    TempDir dir_{"fps-text-file"};
};

TEST_F(TextFileTest, ReadsUpToTheCapAndRefusesAByteMore) {
    using Kind = TextFileError::Kind;
    // A device reports no useful size and reading it never ends, so a size check alone would not
    // stop it; the reader has to judge the file type behind the link.
    fs::create_symlink("/dev/zero", dir_ / "zero.json");
    fs::create_directories(dir_ / "folder");
    // A regular file used below as if it were a folder, which the reader reports as missing, not
    // as unreadable.
    write("blocker", "");
    // The write() calls run while the table is being built, so all files exist before the first
    // case is read.
    const struct {
        const char* name;
        fs::path path;
        Kind kind;
        const char* message;
    } cases[] = {
        {"exactly the cap", write("ten.json", "0123456789"), Kind::None, ""},
        {"one byte past it", write("eleven.json", "0123456789A"), Kind::TooLarge,
         "it is larger than 10 bytes, the limit for a data file"},
        {"a link to an endless device", dir_ / "zero.json", Kind::NotRegular,
         "it is not a regular file (a character device)"},
        {"missing", dir_ / "absent.json", Kind::Missing, "it does not exist"},
        {"a path through a file", dir_ / "blocker" / "x.json", Kind::Missing, "it does not exist"},
        {"a folder", dir_ / "folder", Kind::Unreadable, "it is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileError error;
        std::optional<std::string> text = read_text_file(c.path, 10, error);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_THAT(error.message, HasSubstr(c.message));
        // Text comes back exactly when there is no error, so a refused file never yields a partial
        // result.
        EXPECT_EQ(text.has_value(), c.kind == Kind::None);
        if (text) {
            EXPECT_EQ(*text, "0123456789");
        }
    }
    EXPECT_EQ(describe_byte_limit(kDataFileMaxBytes), "16 MiB (16777216 bytes)");
}

// Every reader of content goes through the cap and names the file it refused.
TEST_F(TextFileTest, ContentFilesPastTheCapAreRefusedByName) {
    // 16777217 spaces, one byte past the limit. The loaders answer with the limit message and no
    // syntax error, so the size is judged before parsing.
    const std::string big(kDataFileMaxBytes + 1, ' ');
    write("scenes/big.json", big);
    write("prefabs/big.json", big);
    write("big.asset.json", big);
    fs::create_symlink("/dev/zero", dir_ / "project.json");
    const std::string cap = "larger than 16 MiB (16777216 bytes)";
    const std::string device = "it is not a regular file (a character device)";

    std::vector<std::string> problems;
    SceneFileOptions options;
    options.root = dir_.path().string();
    EXPECT_FALSE(load_scene_file(scene(), "scenes/big.json", problems, options));
    EXPECT_THAT(problems, ::testing::ElementsAre(AllOf(HasSubstr("scenes/big.json: "), HasSubstr(cap))));

    problems.clear();
    EXPECT_EQ(instantiate_prefab(scene(), "prefabs/big.json", nullptr, problems, options), nullptr);
    EXPECT_THAT(problems, ::testing::Contains(AllOf(HasSubstr("prefabs/big.json"), HasSubstr(cap))));

    // Emptied before each loader, so that the exact match below sees only this loader's message.
    problems.clear();
    ProjectSettings settings;
    EXPECT_FALSE(ProjectSettings::load((dir_ / "project.json").string(), settings, problems));
    EXPECT_THAT(problems, ::testing::ElementsAre(AllOf(HasSubstr("project.json: "), HasSubstr(device))));

    // The asset database is a shared instance and its load call takes no root folder, so the scope
    // supplies the temporary one.
    AssetRootScope root(dir_.path().string());
    std::string error;
    EXPECT_EQ(AssetDatabase::instance().load("big.asset.json", "", error), nullptr);
    EXPECT_THAT(error, AllOf(HasSubstr("asset 'big.asset.json'"), HasSubstr(cap)));
}

}  // namespace
}  // namespace fps::test
