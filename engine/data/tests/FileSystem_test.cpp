/*
 * Checks file reading, writing, listing, moving aside and cleanup, and the rules that choose the
 * data and asset folders, against a real temporary folder. The fixture makes a fresh folder for
 * each test and deletes it afterwards, so a test can state the exact listing it expects and a
 * stray temporary file shows up there. Simulated crashes go through switches in engine::testing
 * that live outside the test object, so a test has to turn them off before it writes normally
 * again. The path tests build on the same fixture and also save and restore the environment
 * variables they change.
 */
#include "engine/data/FileSystem.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::File;
using engine::LogCapture;
using engine::LogLevel;
using engine::Paths;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the six X in place and creates the folder, so the pattern has to be a
        // writable string. m_dir is taken from it only once the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "drift-fs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        // The switch outlives the test object. Clearing it here keeps a test that ends early from
        // making the next test's writes fail.
        engine::testing::SetCrashBeforeRename(false);
        std::error_code ec;
        // Given an error code, remove_all reports filesystem errors there instead of throwing, so
        // trouble with cleaning up does not fail the test.
        fs::remove_all(m_dir, ec);
    }
    std::string In(const std::string& name) const { return m_dir + "/" + name; }

    std::string m_dir;
};

TEST_F(FileSystemTest, WriteThenReadGivesTheSameBytesAndLeavesNoTemporaryFile) {
    // The text with a nul passes its length, 10, because the constructor would otherwise stop at
    // the nul and keep three characters.
    const std::vector<std::string> texts = {
        "", "one line", "two\nlines\r\n", std::string("nul\0inside", 10), std::string(200000, 'x') + "end"};
    const std::string path = In("data.txt");
    // The rounds share one path, so from the second on they replace an existing file. The texts
    // are 0, 8, 11, 10 and 200003 bytes long; the fourth is shorter than the third, so a byte left
    // over from the older file would show.
    for (const std::string& text : texts) {
        ASSERT_TRUE(File::WriteAllText(path, text));
        EXPECT_EQ(File::ReadAllText(path), std::optional<std::string>(text));
        EXPECT_EQ(File::List(m_dir), std::vector<std::string>{"data.txt"});
    }
}

TEST_F(FileSystemTest, ReadAllTextOfMissingOrFolderIsNullopt) {
    EXPECT_EQ(File::ReadAllText(In("missing.txt")), std::nullopt);
    // POSIX lets a folder be opened for reading and fails only at the read, so a successful open
    // is not enough to go by here.
    EXPECT_EQ(File::ReadAllText(m_dir), std::nullopt);
    EXPECT_EQ(File::ReadAllText(""), std::nullopt);
}

TEST_F(FileSystemTest, ReadAllTextOfUnreadableFileIsNullopt) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
    const std::string path = In("secret.txt");
    ASSERT_TRUE(File::WriteAllText(path, "hidden"));
    // Mode 0 shuts out the owner as well. TearDown can still delete the file, since that needs
    // write permission on the folder, not on the file.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    EXPECT_EQ(File::ReadAllText(path), std::nullopt);
}

TEST_F(FileSystemTest, WriteIntoMissingFolderFailsWithWarningAndCreatesNothing) {
    LogCapture capture;
    const std::string path = In("no/such/folder/file.txt");
    EXPECT_FALSE(File::WriteAllText(path, "text"));
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "Could not write " + path));
    // "no" is the outermost of the missing folders, so its absence shows that no parent was made
    // on the way.
    EXPECT_FALSE(File::DirectoryExists(In("no")));
    EXPECT_TRUE(File::List(m_dir).empty());
}

TEST_F(FileSystemTest, WriteOverFolderFailsAndCleansUp) {
    LogCapture capture;
    const std::string path = In("folder");
    ASSERT_TRUE(File::CreateDirectory(path));
    EXPECT_FALSE(File::WriteAllText(path, "text"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(File::DirectoryExists(path));
    // List leaves folders out, so the target itself does not appear and any name here would be a
    // leftover.
    EXPECT_TRUE(File::List(m_dir).empty()); // no temporary file left behind
}

// The switch stops a write when the new text is complete in the temporary file but not yet renamed
// over the target. The target therefore still holds the whole old text, and the new text sits
// beside it.
TEST_F(FileSystemTest, CrashBeforeRenameKeepsOldContentsAndLeavesTemporaryFile) {
    const std::string path = In("save.txt");
    ASSERT_TRUE(File::WriteAllText(path, "old"));
    engine::testing::SetCrashBeforeRename(true);
    EXPECT_FALSE(File::WriteAllText(path, "new"));
    engine::testing::SetCrashBeforeRename(false);

    EXPECT_EQ(File::ReadAllText(path), std::optional<std::string>("old"));
    const std::vector<std::string> names = File::List(m_dir);
    ASSERT_EQ(names.size(), 2u);
    // Names come sorted, and "save.txt" is the beginning of the temporary file's name, so it comes
    // first and names[1] is the leftover.
    EXPECT_EQ(names[0], "save.txt");
    EXPECT_EQ(File::ReadAllText(In(names[1])), std::optional<std::string>("new"));

    // The next write goes through and is unaffected by the leftover.
    ASSERT_TRUE(File::WriteAllText(path, "newer"));
    EXPECT_EQ(File::ReadAllText(path), std::optional<std::string>("newer"));
}

// With a limit of 2, one.txt and two.txt use it up, and the failed write between them does not
// count. The writes to three.txt and again to one.txt are then stopped, which makes StoppedWrites
// 2.
TEST_F(FileSystemTest, CrashAfterWritesLetsThatManyWritesThroughAndStopsTheRest) {
    engine::testing::SetCrashAfterWrites(2);
    EXPECT_TRUE(File::WriteAllText(In("one.txt"), "1"));
    EXPECT_FALSE(File::WriteAllText(In("missing/x.txt"), "x")); // a failed write is no durable write
    EXPECT_TRUE(File::WriteAllText(In("two.txt"), "2"));
    EXPECT_FALSE(File::WriteAllText(In("three.txt"), "3"));
    EXPECT_FALSE(File::WriteAllText(In("one.txt"), "changed"));
    EXPECT_EQ(engine::testing::StoppedWrites(), 2);
    // A limit of -1 lets writes through again and also sets the count of stopped writes back to 0,
    // so the count has to be read before this call.
    engine::testing::SetCrashAfterWrites(-1);

    EXPECT_EQ(engine::testing::StoppedWrites(), 0);
    EXPECT_FALSE(File::Exists(In("three.txt")));
    EXPECT_EQ(File::ReadAllText(In("one.txt")), std::optional<std::string>("1"));
    EXPECT_TRUE(File::WriteAllText(In("three.txt"), "3"));
}

// A file, a folder and a link hold the names .bad, .bad-2 and .bad-3, so the first free one is
// .bad-4. Numbering starts at 2 because the plain suffix is the first name.
TEST_F(FileSystemTest, MoveAsideTakesTheFirstFreeNumberedNameAndNeverReplacesOne) {
    const std::string path = In("save.txt");
    ASSERT_TRUE(File::WriteAllText(In("save.txt.bad"), "first"));
    ASSERT_TRUE(File::CreateDirectory(In("save.txt.bad-2")));
    // A check that follows links would call this name free, because the link's target does not
    // exist, and a rename would then replace the link.
    ASSERT_EQ(::symlink("nowhere", In("save.txt.bad-3").c_str()), 0); // a dangling link is taken too
    ASSERT_TRUE(File::WriteAllText(path, "second"));

    // Starting with text in it shows that a successful move clears the error instead of leaving an
    // old one for the caller to find.
    std::string error = "stale";
    EXPECT_EQ(File::MoveAside(path, ".bad", error), std::optional<std::string>(In("save.txt.bad-4")));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(File::Exists(path));
    EXPECT_EQ(File::ReadAllText(In("save.txt.bad")), std::optional<std::string>("first"));
    EXPECT_EQ(File::ReadAllText(In("save.txt.bad-4")), std::optional<std::string>("second"));

    EXPECT_EQ(File::MoveAside(In("missing.txt"), ".bad", error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

TEST_F(FileSystemTest, MoveAsideWithEveryNameTakenLeavesTheFileWhereItIs) {
    const std::string path = In("save.txt");
    ASSERT_TRUE(File::WriteAllText(path, "kept"));
    ASSERT_TRUE(File::WriteAllText(path + ".bad", "older"));
    // The limit counts the plain .bad name too: that one plus the numbers 2 to 100 make 100 names.
    for (int n = 2; n <= File::kMaxAsideNames; ++n) ASSERT_TRUE(File::CreateDirectory(path + ".bad-" + std::to_string(n)));

    std::string error;
    EXPECT_EQ(File::MoveAside(path, ".bad", error), std::nullopt);
    // The 100 here and the 101 below are written out, so they have to change together with
    // kMaxAsideNames.
    EXPECT_EQ(error, "every name from " + path + ".bad to " + path + ".bad-100 is taken");
    EXPECT_EQ(File::ReadAllText(path), std::optional<std::string>("kept"));
    EXPECT_EQ(File::ReadAllText(path + ".bad"), std::optional<std::string>("older"));
    EXPECT_FALSE(File::Exists(path + ".bad-101"));
}

TEST_F(FileSystemTest, RemoveStaleTemporaryFilesRemovesOnlyTheTargetsLeftoversOfDeadOrOwnProcesses) {
    // A pid above any system's limit names a process that is gone; pid 1 always runs.
    const std::string dead = "999999999";
    // This process is running, yet a leftover with its pid counts as stale, unlike the one of pid
    // 1. Cleaning up while this process is in the middle of a save to the same target would
    // therefore hit that save's file.
    const std::string own = std::to_string(::getpid());
    const std::vector<std::string> removed = {"save.txt.tmp-" + dead + "-0", "save.txt.tmp-" + own + "-12"};
    // Each name misses the pattern target.tmp-pid-number in one way: no suffix, a live process, a
    // missing or non-numeric part, text after the number, another target, or another suffix.
    // "xsave.txt" shows that the target has to match from the start of the name.
    const std::vector<std::string> kept = {
        "save.txt",          "save.txt.tmp-1-0",           "save.txt.tmp-" + dead,   "save.txt.tmp-" + dead + "-",
        "save.txt.tmp--0",   "save.txt.tmp-" + dead + "-x", "save.txt.tmp-" + dead + "-0.keep",
        "other.txt.tmp-" + dead + "-0", "xsave.txt.tmp-" + dead + "-0", "save.txt.corrupt",
    };
    for (const std::string& name : removed) ASSERT_TRUE(File::WriteAllText(In(name), "x"));
    for (const std::string& name : kept) ASSERT_TRUE(File::WriteAllText(In(name), "x"));
    ASSERT_TRUE(File::CreateDirectory(In("save.txt.tmp-" + dead + "-1"))); // never a folder

    LogCapture capture;
    EXPECT_EQ(File::RemoveStaleTemporaryFiles(In("save.txt")), 2);
    EXPECT_TRUE(capture.Has(LogLevel::Info, "Removed 2 temporary file(s) of " + In("save.txt") +
                                                " left behind by saves that did not finish."));
    for (const std::string& name : removed) EXPECT_FALSE(File::Exists(In(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(File::Exists(In(name))) << name;
    EXPECT_TRUE(File::DirectoryExists(In("save.txt.tmp-" + dead + "-1")));

    // A second run finds nothing to remove and stays silent, so calling it at every start adds no
    // noise to the log.
    capture.Clear();
    EXPECT_EQ(File::RemoveStaleTemporaryFiles(In("save.txt")), 0);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(FileSystemTest, ExistsDeleteAndDirectoryExistsTellFilesFromFolders) {
    const std::string file = In("file.txt");
    const std::string folder = In("folder");
    ASSERT_TRUE(File::WriteAllText(file, "x"));
    ASSERT_TRUE(File::CreateDirectory(folder));

    EXPECT_TRUE(File::Exists(file));
    EXPECT_FALSE(File::DirectoryExists(file));
    EXPECT_FALSE(File::Exists(folder));
    EXPECT_TRUE(File::DirectoryExists(folder));
    EXPECT_FALSE(File::Exists(In("missing")));
    EXPECT_FALSE(File::DirectoryExists(In("missing")));

    EXPECT_TRUE(File::Delete(file));
    EXPECT_FALSE(File::Exists(file));
    // Success means that no file is there afterwards, not that this call removed one.
    EXPECT_TRUE(File::Delete(file)); // already gone

    LogCapture capture;
    EXPECT_FALSE(File::Delete(folder));
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "it is a folder"));
    EXPECT_TRUE(File::DirectoryExists(folder));
}

TEST_F(FileSystemTest, CreateDirectoryMakesParentsAndFailsWhenAFileIsInTheWay) {
    EXPECT_TRUE(File::CreateDirectory(In("a/b/c")));
    EXPECT_TRUE(File::DirectoryExists(In("a/b/c")));
    EXPECT_TRUE(File::CreateDirectory(In("a/b/c"))); // already there

    ASSERT_TRUE(File::WriteAllText(In("blocker"), "x"));
    LogCapture capture;
    // The file blocks first as the last part of the path and then as a parent. Each failed call
    // logs one warning, hence 2.
    EXPECT_FALSE(File::CreateDirectory(In("blocker")));
    EXPECT_FALSE(File::CreateDirectory(In("blocker/sub")));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
}

TEST_F(FileSystemTest, ListGivesSortedFileNamesWithoutFolders) {
    for (const char* name : {"b.txt", "a.txt", "C.txt", "a2.txt", ".hidden", "b"})
        ASSERT_TRUE(File::WriteAllText(In(name), name));
    ASSERT_TRUE(File::CreateDirectory(In("sub")));
    ASSERT_TRUE(File::WriteAllText(In("sub/inner.txt"), "x"));

    // The order is by byte value, not by language rules: '.' comes before capitals and capitals
    // before small letters. "a.txt" precedes "a2.txt" because '.' is lower than '2', and "b"
    // precedes "b.txt" as the shorter one. Hidden files are listed, while sub and the file inside
    // it are not.
    const std::vector<std::string> expected = {".hidden", "C.txt", "a.txt", "a2.txt", "b", "b.txt"};
    EXPECT_EQ(File::List(m_dir), expected);
}

TEST_F(FileSystemTest, ListOfMissingFolderIsEmptyWithoutWarning) {
    LogCapture capture;
    // A missing folder looks the same as an empty one, so a caller that has to tell them apart
    // must ask DirectoryExists.
    EXPECT_TRUE(File::List(In("missing")).empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

// Sets or clears the environment variables the default folders read, restoring them afterwards.
class PathsTest : public FileSystemTest {
protected:
    static constexpr const char* kVariables[] = {"DRIFT_DATA_DIR", "XDG_DATA_HOME", "HOME", "DRIFT_ASSETS_DIR"};

    void SetUp() override {
        FileSystemTest::SetUp();
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer getenv
            // returned. nullopt keeps "not set" apart from "set to nothing".
            m_saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // Entry i of m_saved belongs to kVariables[i]. The variables go back before the paths are
        // reset, so that defaults worked out later see the original values.
        for (std::size_t i = 0; i < m_saved.size(); ++i) SetEnv(kVariables[i], m_saved[i]);
        Paths::SetPersistentDataPath("");
        Paths::SetStreamingAssetsPath("");
        FileSystemTest::TearDown();
    }
    // An empty string sets the variable to nothing, and only nullopt removes it. The 1 lets setenv
    // replace an existing value.
    static void SetEnv(const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }

    std::vector<std::optional<std::string>> m_saved;
};

struct DataDirCase {
    const char* name;
    // Folder names inside the test folder; nullopt leaves the variable unset, "" sets it empty.
    std::optional<std::string> driftDataDir;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
    bool xdgRelative = false; // pass xdgDataHome as a relative path
};

// DRIFT_DATA_DIR is used as it is, while XDG_DATA_HOME gets /drift-racer added and HOME gets
// /.local/share/drift-racer. An empty DRIFT_DATA_DIR or a relative XDG_DATA_HOME falls through to
// the next choice.
TEST_F(PathsTest, PersistentDataPathFollowsTheEnvironmentAndIsCreated) {
    const std::vector<DataDirCase> cases = {
        {"drift dir wins", "drift", "xdg", "home", "drift"},
        {"drift dir slash dropped", "drift/", std::nullopt, "home", "drift"},
        {"xdg next", std::nullopt, "xdg", "home", "xdg/drift-racer"},
        {"empty drift dir ignored", "", "xdg", "home", "xdg/drift-racer"},
        {"home last", std::nullopt, std::nullopt, "home", "home/.local/share/drift-racer"},
        {"relative xdg ignored", std::nullopt, "relative/xdg", "home", "home/.local/share/drift-racer", true},
    };
    // Unset and empty pass through unchanged, since In("") would give the test folder with a slash
    // and the empty case would no longer be tested.
    const auto inTest = [&](const std::optional<std::string>& name) -> std::optional<std::string> {
        if (!name || name->empty()) return name;
        return In(*name);
    };
    for (const DataDirCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetEnv("DRIFT_DATA_DIR", inTest(c.driftDataDir));
        SetEnv("XDG_DATA_HOME", c.xdgRelative ? c.xdgDataHome : inTest(c.xdgDataHome));
        SetEnv("HOME", inTest(c.home));
        Paths::SetPersistentDataPath(""); // back to the default, read afresh

        const std::string path = Paths::PersistentDataPath();
        EXPECT_EQ(path, In(c.expected));
        // Asking for the path is enough to create the folder with its parents; nothing else in the
        // loop makes one.
        EXPECT_TRUE(File::DirectoryExists(path));
    }
}

TEST_F(PathsTest, SetPathsDropTrailingSlashes) {
    Paths::SetPersistentDataPath(In("saves//"));
    EXPECT_EQ(Paths::PersistentDataPath(), In("saves"));
    EXPECT_TRUE(File::DirectoryExists(In("saves")));

    // Only the text is compared, so this folder does not have to exist on the machine running the
    // test.
    Paths::SetStreamingAssetsPath("/opt/game/StreamingAssets/");
    EXPECT_EQ(Paths::StreamingAssetsPath(), "/opt/game/StreamingAssets");
}

TEST_F(PathsTest, StreamingAssetsPathUsesEnvironmentElseBuildAssets) {
    SetEnv("DRIFT_ASSETS_DIR", std::string("/srv/drift/assets/"));
    Paths::SetStreamingAssetsPath("");
    EXPECT_EQ(Paths::StreamingAssetsPath(), "/srv/drift/assets/StreamingAssets");

    SetEnv("DRIFT_ASSETS_DIR", std::nullopt);
    Paths::SetStreamingAssetsPath("");
    // DRIFT_ASSETS_DIR without quotes is a macro fixed at build time. It shares its name with the
    // environment variable and serves as the fallback when that is unset.
    EXPECT_EQ(Paths::StreamingAssetsPath(), std::string(DRIFT_ASSETS_DIR) + "/StreamingAssets");
}

} // namespace
