#include "Files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The EFileError that action raises; nullopt where it raises none.
std::optional<EFileError> failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EFileError &e) {
        return e;
    }
    return std::nullopt;
}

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
    const std::pair<String, int> cases[] = {{folder + "/missing/out.csv", ENOENT}, {taken, EISDIR}};
    for (const auto &[path, error] : cases) {
        try {
            SaveFileWhole(path, "bytes");
            ADD_FAILURE() << path << " was saved";
        } catch (const EFileError &e) {
            EXPECT_FALSE(e.Message.empty()) << path;
            EXPECT_EQ(e.Error, error) << path << ": " << e.Message;
        }
    }
    EXPECT_TRUE(fs::is_empty(taken));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}

// A symbolic link is saved through: the file it names is replaced and the
// link stays a link. A link that names nothing, a device (as root, a rename
// would put a file in place of /dev/full), a FIFO and a folder that cannot
// hold files are refused, each for what it is, and left as they were.
TEST_F(SavedFile, ALinkIsSavedThroughAndWhatIsNotAFileIsRefused)
{
    const String target = folder + "/真的.csv", link = folder + "/連結.csv";
    SaveFileWhole(target, "old");
    fs::create_symlink(target, link);
    SaveFileWhole(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(bytesOf(target), "new");

    const String fifo = folder + "/管道.csv", dangling = folder + "/斷了.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(folder + "/沒有", dangling);
    const struct
    {
        String path;
        const char *said;
    } cases[] = {
        {dangling, "指向的檔案不存在"},
        {"/dev/full", "一個裝置"},
        {fifo, "具名管道"},
        {"/proc/紀錄.csv", "資料夾「/proc」存在，但不能存放檔案"},
    };
    for (const auto &c : cases) {
        const std::optional<EFileError> e = failureOf([&] { SaveFileWhole(c.path, "bytes"); });
        ASSERT_TRUE(e) << c.path << " was saved";
        const String reason = SaveFailureReason(*e, c.path);
        EXPECT_NE(reason.find(c.said), String::npos) << c.path << ": " << reason;
        EXPECT_EQ(reason.find("不存在。請選擇"), String::npos) << "no folder is missing: " << reason;
    }
    struct stat status;
    ASSERT_EQ(stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device is still a device";
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_FALSE(fs::exists(folder + "/沒有"));
}

// A file is read whole up to the limit; past it, or where it cannot be
// read, the reason is told.
TEST_F(SavedFile, IsReadWholeUpToALimit)
{
    const String path = folder + "/紀錄.csv";
    const String bytes = String("\xEF\xBB\xBF日期,身高,體重\r\n") + String(70000, 'x');
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(ReadFileWhole(path, bytes.size()), bytes);
    const std::pair<String, int> cases[] = {{path, EFBIG}, {folder + "/missing.csv", ENOENT}};
    for (const auto &[what, error] : cases) {
        try {
            ReadFileWhole(what, bytes.size() - 1);
            ADD_FAILURE() << what << " was read";
        } catch (const EFileError &e) {
            EXPECT_EQ(e.Error, error) << what << ": " << e.Message;
        }
    }
}

// What is not a regular file is refused at once, naming what it is: a FIFO
// with no writer would hang a blocking open, and a device or a file of the
// system's own would pour into memory or fail midway.
TEST_F(SavedFile, OnlyARegularFileIsReadAndAtOnce)
{
    const String fifo = folder + "/管道.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct
    {
        String path;
        const char *said;
    } cases[] = {
        {fifo, "具名管道"},
        {"/dev/zero", "裝置"},
        {folder, "資料夾"},
        {"/proc/self/mem", "系統的虛擬檔案"},
    };
    for (const auto &c : cases) {
        const std::optional<EFileError> e = failureOf([&] { ReadFileWhole(c.path, 1 << 20); });
        ASSERT_TRUE(e) << c.path << " was read";
        EXPECT_EQ(e->Error, 0) << c.path;
        EXPECT_NE(ReadFailureReason(*e).find(c.said), String::npos) << c.path << ": " << e->Message;
    }
}

// A file that grows while it is read is refused rather than taken with a
// cut last line; whatever is read is the file whole. Here another thread
// appends lines without a pause until every read has ended.
TEST_F(SavedFile, AFileThatChangesWhileItIsReadIsRefused)
{
    const String path = folder + "/寫入中.csv";
    const String line = "2026-01-01,170.0,65.0\n";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 200000; ++i)
            out << line;
    }
    std::atomic<bool> reading{true};
    std::thread writer([&] {
        const TFileDescriptor fd(open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
        while (reading)
            if (write(fd.Get(), line.data(), line.size()) != ssize_t(line.size()))
                break;
    });
    int refused = 0;
    for (int i = 0; i < 20; ++i) {
        try {
            const String bytes = ReadFileWhole(path, 64 << 20);
            EXPECT_EQ(bytes.size() % line.size(), 0u) << "a cut line was read";
        } catch (const EFileError &e) {
            EXPECT_NE(ReadFailureReason(e).find("在讀取時被改變了"), String::npos) << e.Message;
            ++refused;
        }
    }
    reading = false;
    writer.join();
    EXPECT_GT(refused, 0);
    // Once it holds still, it is read.
    EXPECT_EQ(ReadFileWhole(path, 64 << 20).size() % line.size(), 0u);
}

// The same temporary folder, here the home folder.
using DocumentsFolder = SavedFile;

// The documents folder is the one the XDG user directories name, or
// ~/Documents without them, where it is a folder; else the home folder.
TEST_F(DocumentsFolder, FollowsTheXdgUserDirectoriesAndFallsBackToTheHomeFolder)
{
    const TEnvironment home("HOME", folder.c_str());
    const TEnvironment config("XDG_CONFIG_HOME", (folder + "/config").c_str());
    fs::create_directories(folder + "/config");
    const auto userDirs = [&](const String &documents) {
        std::ofstream(folder + "/config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents << "\"\n";
    };
    EXPECT_EQ(UserDocumentsFolder().value_or("none"), folder) << "no documents folder";
    fs::create_directories(folder + "/Documents");
    EXPECT_EQ(UserDocumentsFolder().value_or("none"), folder + "/Documents");
    fs::create_directories(folder + "/文件");
    userDirs("$HOME/文件/");
    EXPECT_EQ(UserDocumentsFolder().value_or("none"), folder + "/文件");
    userDirs("$HOME/不存在");
    EXPECT_EQ(UserDocumentsFolder().value_or("none"), folder) << "a folder named that is not there";
    std::ofstream(folder + "/檔案") << "x";
    userDirs("$HOME/檔案");
    EXPECT_EQ(UserDocumentsFolder().value_or("none"), folder) << "a file, not a folder";

    // Without HOME, the home folder of the user's entry, never the root,
    // which is what Qt makes of $HOME then.
    userDirs("$HOME/");
    const passwd *entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const TEnvironment noHome("HOME", nullptr);
    EXPECT_EQ(UserDocumentsFolder().value_or("none"), fs::path(entry->pw_dir).lexically_normal().string());
}

// Saves killed at random moments, 100 times: the target is always whole,
// the old bytes or the new, and what a kill leaves is only a temporary of
// the save's own, which the next save removes. The moments are drawn over
// the time a save takes, so that some fall before the write, some in it
// and some after it; what is checked holds for every moment alike.
TEST_F(SavedFile, AKilledSaveLeavesTheFileWholeAndNothingThatOutlivesTheNextSave)
{
    const String path = folder + "/紀錄.csv";
    const String before(1 << 20, 'a'), after(1 << 20, 'b');
    SaveFileWhole(path, before);
    const auto start = std::chrono::steady_clock::now();
    SaveFileWhole(path, before);
    const long long spanMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() * 2 + 100;
    std::mt19937 random(20261216);
    int leftovers = 0, replaced = 0;
    for (int round = 0; round < 100; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                SaveFileWhole(path, after);
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        usleep(useconds_t(std::uniform_int_distribution<long long>(0, spanMicroseconds)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const String now = bytesOf(path);
        ASSERT_TRUE(now == before || now == after) << "a partial file of " << now.size() << " bytes, kill " << round;
        replaced += now == after;
        for (const auto &entry : fs::directory_iterator(folder)) {
            const String name = entry.path().filename().string();
            if (name == "紀錄.csv")
                continue;
            ++leftovers;
            EXPECT_TRUE(std::regex_match(name, std::regex(R"(\.紀錄\.csv\.[A-Za-z0-9]{6}\.saving)")))
                << "a file the save does not know as its own: " << name;
        }
        // The next save removes what the kill left, and leaves nothing itself.
        SaveFileWhole(path, before);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "after kill " << round;
    }
    std::printf("%d of 100 saves were whole before their kill; %d kills left a temporary for the next save\n",
                replaced, leftovers);
}

// The descriptors open in this process.
long openDescriptors()
{
    return std::distance(fs::directory_iterator("/proc/self/fd"), {});
}

// Every way a save or a read ends, well or not, closes what it opened.
TEST_F(SavedFile, SavesAndReadsThatFailCloseWhatTheyOpened)
{
    const String taken = folder + "/taken";
    fs::create_directories(taken);
    const long before = openDescriptors();
    for (int round = 0; round < 3; ++round) {
        SaveFileWhole(folder + "/紀錄.csv", "bytes");
        EXPECT_EQ(ReadFileWhole(folder + "/紀錄.csv", 100), "bytes");
        for (const String &path : {folder + "/missing/out.csv", taken})
            EXPECT_THROW(SaveFileWhole(path, "bytes"), EFileError) << path;
        for (const String &path : {folder + "/missing.csv", taken, folder + "/紀錄.csv"})
            EXPECT_THROW(ReadFileWhole(path, 2), EFileError) << path;
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST(FileDescriptor, ClosesWhenItGoesAndHasOneOwner)
{
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        TFileDescriptor first(fd);
        TFileDescriptor second(std::move(first));
        EXPECT_FALSE(first.IsOpen());
        EXPECT_EQ(second.Get(), fd);
        EXPECT_GE(fcntl(fd, F_GETFD), 0) << "a move does not close";
        TFileDescriptor third;
        third = std::move(second);
        EXPECT_EQ(third.Get(), fd);
    }
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the last owner closed it";
    EXPECT_EQ(errno, EBADF);
    // A failed open is held too, and closes nothing.
    EXPECT_FALSE(TFileDescriptor(open("/no/such/file", O_RDONLY | O_CLOEXEC)).IsOpen());
}

// The reasons a save failed, in the words the user reads after 「無法儲存
// 「…」：」: the folder named where it is missing, a file said to be kept
// only where there was one, advice that fits the reason, and no English.
TEST(Files, AFailedSaveIsToldInTheUsersWords)
{
    const struct
    {
        EFileError error;
        String expected;
    } cases[] = {
        {{"", ENOENT}, "資料夾「/home/陳/沒有」不存在。請選擇別的位置。"},
        {{"", EISDIR, true}, "這是一個資料夾。請選擇別的檔名。"},
        {{"", ENOSPC, true}, "磁碟空間已滿。原來的檔案保持原樣；請清出磁碟空間後再試，或選擇別的位置。"},
        // A refused permission is not a full disk.
        {{"", EACCES}, "沒有權限。請選擇別的位置。"},
        {{"", ENOMEM}, "記憶體不足。請選擇別的位置。"},
        {{"", EIO, true},
         "讀寫時發生輸入／輸出錯誤（磁碟、隨身碟或網路磁碟機可能有問題）。原來的檔案保持原樣；請確認磁碟或裝置正常後再試，或選擇別的位置。"},
        {{"這不是一般的檔案，而是一個裝置，不能存成檔案", 0, true},
         "這不是一般的檔案，而是一個裝置，不能存成檔案。原來的檔案保持原樣；請選擇別的位置。"},
        // Replaced, but the folder's sync failed: not said to be kept.
        {{"", EIO, false, true}, "檔案已寫入，但無法確定它已存到磁碟上（讀寫時發生輸入／輸出錯誤（磁碟、隨身碟或網路磁碟機可能有問題））。請確認磁碟正常後再存一次。"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SaveFailureReason(c.error, "/home/陳/沒有/紀錄.pdf"), c.expected) << c.error.Error;
    // A reason people seldom meet is told by its number, not in English.
    EXPECT_EQ(ReasonOf(EXDEV), "系統回報錯誤（代碼 " + std::to_string(EXDEV) + "）");
}

// The folder of a path, as the messages name it.
TEST(Files, TheFolderOfAPath)
{
    const std::pair<String, String> cases[] = {
        {"紀錄.csv", "."}, {"/紀錄.csv", "/"}, {"/home/陳/紀錄.csv", "/home/陳"}, {"a/b/", "a/b"}};
    for (const auto &[path, folder] : cases)
        EXPECT_EQ(FolderOf(path), folder) << path;
}

// A save that fails while it writes (here past the largest file the
// process may write) leaves the file that stood there as it was, and says
// so; where none stood, it says nothing of one.
TEST_F(SavedFile, AFailedWriteKeepsTheFileAndSaysWhetherOneWasThere)
{
    const String kept = folder + "/紀錄.csv";
    SaveFileWhole(kept, "old");
    for (const auto &[path, existed] : {std::pair{kept, true}, std::pair{folder + "/新.csv", false}}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{1024, 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            try {
                SaveFileWhole(path, String(4096, 'x'));
            } catch (const EFileError &e) {
                _exit(e.Error == EFBIG && e.FileKept == existed ? 0 : 2);
            }
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << path << ": 1 saved, 2 another error or the wrong word on the file kept";
    }
    EXPECT_EQ(bytesOf(kept), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "nothing left of the failed saves";
}

// A temporary file whose save is still running is not taken for a stale
// one: its saver holds a lock on it.
TEST_F(SavedFile, AnotherSavesTemporaryIsLeftWhileItRuns)
{
    const String running = folder + "/.紀錄.csv.AbC123.saving";
    const String stale = folder + "/.其他.csv.XyZ789.saving";
    const String notOurs = folder + "/.紀錄.csv.saving";
    for (const String &name : {running, stale, notOurs})
        std::ofstream(name) << "x";
    const int held = open(running.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    SaveFileWhole(folder + "/紀錄.csv", "new");
    EXPECT_TRUE(fs::exists(running));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(notOurs)) << "a name the save never makes";
    close(held);
}

} // namespace
