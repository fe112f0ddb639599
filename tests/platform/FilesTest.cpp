#include "Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable, or unsets it for nullptr, until the end of
// the scope.
class TEnvironment
{
public:
    TEnvironment(const char *name, const char *value) : name_(name)
    {
        if (const char *old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~TEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char *name_;
    std::optional<String> old_;
};

TEST(Files, TheDataFolderFollowsTheXdgRulesAndThePasswordDatabase)
{
    const passwd *entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const String own = String(entry->pw_dir) + "/.local/share";
    const struct
    {
        const char *home; // nullptr: unset
        const char *dataHome;
        String expected;
    } cases[] = {
        {"/home/chen", "/srv/data", "/srv/data"},
        {"/home/chen", "/srv/data/", "/srv/data"},
        {"/home/chen", "relative/data", "/home/chen/.local/share"},
        {"/home/chen", nullptr, "/home/chen/.local/share"},
        // Without HOME the user's entry names the home folder, never the root.
        {nullptr, nullptr, own},
        {"", "", own},
    };
    for (const auto &c : cases) {
        const TEnvironment home("HOME", c.home);
        const TEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(UserDataFolder().value_or("none"), c.expected)
            << (c.home ? c.home : "unset") << " " << (c.dataHome ? c.dataHome : "unset");
    }
}

class SavedFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String pattern = (fs::temp_directory_path() / "bmi-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    static String bytesOf(const String &path)
    {
        std::ifstream in(path, std::ios::binary);
        return String(std::istreambuf_iterator<char>(in), {});
    }

    String folder;
};

TEST_F(SavedFile, ReplacesTheFileWholeAndReadableByTheUserAlone)
{
    const String path = folder + "/紀錄.csv";
    std::ofstream(path) << String(100000, 'x');
    chmod(path.c_str(), 0644);
    SaveFileWhole(path, "new");
    EXPECT_EQ(bytesOf(path), "new");
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "no temporary file is left";
}

TEST_F(SavedFile, AFailureSaysWhyAndLeavesNothingBehind)
{
    const String taken = folder + "/taken";
    fs::create_directories(taken);
    for (const String &path : {folder + "/missing/out.csv", taken}) {
        try {
            SaveFileWhole(path, "bytes");
            ADD_FAILURE() << path << " was saved";
        } catch (const EFileError &e) {
            EXPECT_FALSE(e.Message.empty()) << path;
        }
    }
    EXPECT_TRUE(fs::is_empty(taken));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}

} // namespace
