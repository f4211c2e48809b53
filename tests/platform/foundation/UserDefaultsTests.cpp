/*
 * Checks a key-value store kept as a JSON file. Values of every kind must survive reopening, typed
 * getters convert or fall back, an unreadable file is moved aside, a failed write is kept for
 * retry, and the file is written with mode 0600. Changes reach disk through synchronize,
 * destruction, the store's own timer or process exit. The fixture gives each test a fresh
 * temporary folder with a file path in it, plus helpers to read that file as JSON and to write raw
 * bytes. Several tests watch for the rename that ends an atomic write, or kill a child writer, to
 * check that the file always holds a whole state.
 */
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <climits>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>

namespace {

using foundation::UserDefaults;
using foundation::Value;

class UserDefaultsTest : public testing::Test {
protected:
    // Gives the file parsed as JSON, or a default Value when the file cannot be read.
    Value fileContents() const
    {
        auto text = foundation::readWholeFile(m_file);
        return text ? Value::parse(*text, nullptr, false) : Value();
    }

    void writeRaw(const std::string& bytes) const
    {
        // An ASSERT inside a void helper ends only the helper, not the test.
        ASSERT_TRUE(foundation::writeFileAtomically(m_file, bytes));
    }

    test_support::TemporaryDirectory m_dir;
    // This is initialised after m_dir because of declaration order, and it relies on that.
    std::filesystem::path m_file { m_dir / "defaults.json" };
};

TEST_F(UserDefaultsTest, ValuesOfEveryKindSurviveARestart)
{
    // The extreme integers must come back exact, and the dictionary's keys, out of sorted order,
    // must keep their order.
    const std::pair<const char*, Value> cases[] = {
        { "text", "扎沃加速器" },
        { "empty text", "" },
        { "integer", 42 },
        { "largest integer", LLONG_MAX },
        { "smallest integer", LLONG_MIN },
        { "float", 3.25 },
        { "truth", true },
        { "array", Value::parse(R"([1, "a", [true, null], {"k": 2.5}])") },
        { "dictionary", Value::parse(R"({"zeta": 1, "alpha": {"user": "", "openad": 3}})") },
        { "empty dictionary", Value::object() },
    };
    {
        UserDefaults store(m_file);
        for (const auto& [key, value] : cases)
            store.setObject(value, key);
        // The block destroys the first store before the second opens the file.
        ASSERT_TRUE(store.synchronize());
    }
    UserDefaults reopened(m_file);
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        auto stored = reopened.objectForKey(key);
        ASSERT_TRUE(stored);
        // dump() compares the kind of number and the order of keys as well.
        EXPECT_EQ(stored->dump(), value.dump());
    }
}

TEST_F(UserDefaultsTest, TypedGettersGiveDefaultsForOtherKinds)
{
    struct Case {
        const char* stored;
        long long integer;
        double number;
        bool truth;
        std::optional<std::string> text;
        bool dictionary;
    };
    // Each row gives one stored JSON value and what each getter returns for it. Numbers convert
    // between kinds: 2.9 truncates to 2, values beyond the integer range clamp to LLONG_MAX or
    // LLONG_MIN, and any non-zero number is true. A string such as "12" gives no number and is the
    // only kind that is text. Null, arrays and objects give zero and false, and only an object
    // counts as a dictionary.
    const Case cases[] = {
        { "7", 7, 7.0, true, std::nullopt, false },
        { "2.9", 2, 2.9, true, std::nullopt, false },
        { "0", 0, 0.0, false, std::nullopt, false },
        { "true", 1, 1.0, true, std::nullopt, false },
        { R"("12")", 0, 0.0, false, "12", false },
        { "123456789012345678901234567890", LLONG_MAX, 1.2345678901234568e29, true, std::nullopt, false },
        { "-1e300", LLONG_MIN, -1e300, true, std::nullopt, false },
        { "18446744073709551615", LLONG_MAX, 18446744073709551615.0, true, std::nullopt, false },
        { "null", 0, 0.0, false, std::nullopt, false },
        { "[1]", 0, 0.0, false, std::nullopt, false },
        { R"({"a": 1})", 0, 0.0, false, std::nullopt, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each row rewrites the file and opens a new store, so no state carries over from the row
        // before.
        writeRaw(std::string(R"({"key": )") + c.stored + "}");
        UserDefaults store(m_file);
        EXPECT_EQ(store.integerForKey("key"), c.integer);
        EXPECT_DOUBLE_EQ(store.doubleForKey("key"), c.number);
        EXPECT_EQ(store.boolForKey("key"), c.truth);
        EXPECT_EQ(store.stringForKey("key"), c.text);
        EXPECT_EQ(store.dictionaryForKey("key").has_value(), c.dictionary);
        // Every stored kind can still be reached through objectForKey, whatever the typed getters
        // gave.
        EXPECT_TRUE(store.objectForKey("key").has_value());

        // A missing key gives zero, zero, false and no object.
        EXPECT_EQ(store.integerForKey("absent"), 0);
        EXPECT_EQ(store.doubleForKey("absent"), 0.0);
        EXPECT_FALSE(store.boolForKey("absent"));
        EXPECT_EQ(store.objectForKey("absent"), std::nullopt);
    }
}

TEST_F(UserDefaultsTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty)
{
    // Besides malformed text, these also count as unreadable: a top level that is not an object,
    // invalid UTF-8, a number beyond double range, an empty file, and nesting too deep to write
    // back.
    const std::pair<const char*, std::string> cases[] = {
        { "malformed", R"({"a": 1)" },
        { "not UTF-8", "{\"a\": \"\xff\xfe\"}" },
        { "top level array", "[1, 2]" },
        { "top level text", R"("a")" },
        { "empty", "" },
        { "number out of range", R"({"a": 1e400})" },
        { "too deep to write back", R"({"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}" },
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        test_support::TemporaryDirectory dir;
        auto file = dir / "defaults.json";
        ASSERT_TRUE(foundation::writeFileAtomically(file, bytes));
        test_support::LogCapture log;

        // Loading happens in the constructor, so by the next line the file has already been moved
        // aside and logged.
        UserDefaults store(file);
        EXPECT_EQ(store.objectForKey("a"), std::nullopt);
        EXPECT_TRUE(log.contains("moved to"));
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            aside.push_back(entry.path());
        // The original name is gone, and exactly one file remains. Its name begins with the
        // original name followed by corrupt-, and it holds the original bytes unchanged.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].filename().string().rfind("defaults.json.corrupt-", 0), 0u);
        EXPECT_EQ(foundation::readWholeFile(aside[0]), bytes);

        // The store still works after the move and writes a new file under the original name.
        store.setInteger(1, "fresh");
        ASSERT_TRUE(store.synchronize());
        EXPECT_EQ(UserDefaults(file).integerForKey("fresh"), 1);
    }
}

TEST_F(UserDefaultsTest, DeepButWritableFileIsKept)
{
    // 500 levels is within what the store keeps, unlike the 100000 above.
    writeRaw(R"({"a": )" + std::string(500, '[') + std::string(500, ']') + "}");
    UserDefaults store(m_file);
    ASSERT_TRUE(store.objectForKey("a"));
    store.setInteger(1, "b");
    EXPECT_TRUE(store.synchronize());
}

TEST_F(UserDefaultsTest, NonUtf8TextFromACallerIsWrittenWithReplacementCharacters)
{
    UserDefaults store(m_file);
    // Two invalid bytes become two replacement characters, as the expected text shows. An
    // incomplete sequence inside a nested dictionary is replaced the same way, and valid text
    // beside them is left unchanged.
    store.setObject("ab\xff\xfe" "c", "bad");
    store.setObject(Value { { "nested", "\xc3" } }, "dictionary");
    store.setObject("kept", "good");
    ASSERT_TRUE(store.synchronize());

    UserDefaults reopened(m_file);
    EXPECT_EQ(reopened.stringForKey("good"), "kept");
    EXPECT_EQ(reopened.stringForKey("bad"), "ab\xef\xbf\xbd\xef\xbf\xbd" "c");
    EXPECT_EQ(reopened.dictionaryForKey("dictionary")->at("nested"), "\xef\xbf\xbd");
}

TEST_F(UserDefaultsTest, RemovedKeyStaysRemovedAfterARestart)
{
    {
        UserDefaults store(m_file);
        store.setInteger(3, "appOpenZavroNumber");
        store.setObject("id", "other");
        ASSERT_TRUE(store.synchronize());
        // The removals come after synchronize, so they reach the file only through destruction at
        // the end of the block. Removing a key that was never stored must leave the other key
        // intact.
        store.removeObjectForKey("appOpenZavroNumber");
        store.removeObjectForKey("never stored");
    }
    UserDefaults reopened(m_file);
    EXPECT_EQ(reopened.objectForKey("appOpenZavroNumber"), std::nullopt);
    EXPECT_EQ(reopened.stringForKey("other"), "id");
}

TEST_F(UserDefaultsTest, FailedWriteIsKeptAndRetried)
{
    auto file = m_dir / "later" / "defaults.json";
    // The file's folder does not exist yet, so the first write fails.
    UserDefaults store(file);
    store.setObject("visitor", "ZavroUserIdNoPhoneNumber");
    {
        test_support::LogCapture log;
        EXPECT_FALSE(store.synchronize());
        EXPECT_TRUE(log.contains("Cannot write"));
    }
    // Once the folder exists, the same pending change is written without being set again.
    std::filesystem::create_directory(m_dir / "later");
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(UserDefaults(file).stringForKey("ZavroUserIdNoPhoneNumber"), "visitor");
}

TEST_F(UserDefaultsTest, FileIsPrivateToItsOwner)
{
    UserDefaults store(m_file);
    store.setObject("secret", "ZavroUserData");
    ASSERT_TRUE(store.synchronize());
    struct stat info {};
    ASSERT_EQ(stat(m_file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(UserDefaultsTest, ConcurrentWritersAllLand)
{
    {
        UserDefaults store(m_file);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            // All threads share one store. Each writes 100 keys of its own and synchronizes on
            // every 25th, while the others keep writing.
            threads.emplace_back([&store, t] {
                for (int i = 0; i < 100; ++i) {
                    store.setInteger(i, std::to_string(t) + "." + std::to_string(i));
                    if (i % 25 == 0)
                        store.synchronize();
                    // Each thread reads its own key back at once, so the in-memory value must be
                    // there whatever any other thread has done.
                    EXPECT_EQ(store.integerForKey(std::to_string(t) + "." + std::to_string(i)), i);
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
    }
    // 8 threads times 100 keys make 800, and the file is read after the block destroys the store.
    EXPECT_EQ(fileContents().size(), 800u);
}

TEST_F(UserDefaultsTest, DestroyingTheStoreWritesPendingChanges)
{
    {
        UserDefaults store(m_file);
        store.setInteger(5, "pending");
    }
    // Nothing called synchronize, so the value is on disk only because destruction wrote it.
    EXPECT_EQ(fileContents().value("pending", 0), 5);
}

// Watches a folder for a file renamed into it, as each atomic write ends.
class RenameWatch {
public:
    // The watch is non-blocking and close-on-exec, and it reports only names moved into dir.
    explicit RenameWatch(const std::filesystem::path& dir)
        : m_fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        inotify_add_watch(m_fd.get(), dir.c_str(), IN_MOVED_TO);
    }

    bool waitFor(const std::string& name, int timeoutMilliseconds)
    {
        pollfd ready { m_fd.get(), POLLIN, 0 };
        // Each poll waits the full timeout again, so other renames in the folder can stretch the
        // total wait.
        while (poll(&ready, 1, timeoutMilliseconds) > 0) {
            alignas(inotify_event) char buffer[4096];
            // One read may hold several events, each a fixed header followed by len bytes of name.
            ssize_t length = read(m_fd.get(), buffer, sizeof buffer);
            for (ssize_t offset = 0; offset < length;) {
                auto* event = reinterpret_cast<inotify_event*>(buffer + offset);
                // len is zero for an event without a name, which cannot match.
                if (event->len > 0 && name == event->name)
                    return true;
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    foundation::FileDescriptor m_fd;
};

// The store's schedule runs on real time by design; this waits for its one write (about 1 s).
TEST_F(UserDefaultsTest, WriteWithoutSynchronizeReachesTheFileOnItsOwnSchedule)
{
    RenameWatch watch(m_dir.path());
    UserDefaults store(m_file);
    store.setObject("soon", "key");
    // Just after the set, the file does not exist yet, so the write is deferred.
    EXPECT_FALSE(std::filesystem::exists(m_file));
    // Waits up to 10 s for the rename that ends the store's own write.
    ASSERT_TRUE(watch.waitFor("defaults.json", 10000));
    EXPECT_EQ(fileContents().value("key", ""), "soon");
}

TEST_F(UserDefaultsTest, ResetStandardWritesTheOldStoreAndLoadsTheNewOne)
{
    auto first = m_dir / "first.json";
    auto second = m_dir / "second.json";
    ASSERT_TRUE(foundation::writeFileAtomically(second, R"({"appOpenZavroNumber": 4})"));

    // Resetting to second must first write the change pending for first, and then load second.
    UserDefaults::resetStandard(first);
    UserDefaults::standard().setInteger(1, "appOpenZavroNumber");
    UserDefaults::resetStandard(second);

    EXPECT_EQ(UserDefaults(first).integerForKey("appOpenZavroNumber"), 1);
    EXPECT_EQ(UserDefaults::standard().integerForKey("appOpenZavroNumber"), 4);
    EXPECT_EQ(UserDefaults::standard().file(), second);
}

// Resetting in the parent first leaves it no writer thread that fork would copy half-way.
TEST_F(UserDefaultsTest, ProcessThatExitsRightAfterAWriteLosesNothing)
{
    UserDefaults::resetStandard(m_dir / "parent.json");
    // The child points the standard store at the test file and returns without synchronizing, so
    // both values must reach disk as the child exits.
    test_support::ChildProcess child([this] {
        UserDefaults::resetStandard(m_file);
        UserDefaults::standard().setInteger(1, "appOpenZavroNumber");
        UserDefaults::standard().setObject("written last", "ZavroUserData");
        return 0;
    });
    ASSERT_EQ(child.wait(), 0);
    UserDefaults reopened(m_file);
    EXPECT_EQ(reopened.integerForKey("appOpenZavroNumber"), 1);
    EXPECT_EQ(reopened.stringForKey("ZavroUserData"), "written last");
}

TEST_F(UserDefaultsTest, WriterKilledMidWayLeavesOneWholeState)
{
    // Half a megabyte per state makes each write long, so the kill is likely to land during one.
    constexpr std::size_t kBlobSize = 512 * 1024;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    foundation::FileDescriptor readEnd(pipeEnds[0]);
    foundation::FileDescriptor writeEnd(pipeEnds[1]);

    // As in the test above, the parent resets first so that no writer thread runs at the fork.
    UserDefaults::resetStandard(m_dir / "parent.json");
    test_support::ChildProcess child([&] {
        UserDefaults::resetStandard(m_file);
        // Each state is synchronized, and then one byte is sent to the parent.
        for (int n = 0; n < 100000; ++n) {
            // One value per state, so any file written is a state the writer meant.
            Value state { { "n", n }, { "blob", std::string(kBlobSize, static_cast<char>('a' + n % 26)) } };
            UserDefaults::standard().setObject(state, "state");
            UserDefaults::standard().synchronize();
            if (write(writeEnd.get(), "x", 1) != 1)
                return 1;
        }
        return 0;
    });
    // Three acknowledgements mean states 0 to 2 have been synchronized, so the file must hold n of
    // at least 2.
    char acknowledged[3];
    for (std::size_t got = 0; got < sizeof acknowledged;) {
        ssize_t count = read(readEnd.get(), acknowledged + got, sizeof acknowledged - got);
        ASSERT_GT(count, 0);
        got += static_cast<std::size_t>(count);
    }
    // SIGKILL allows no cleanup, so the child may stop partway through a write.
    child.kill(SIGKILL);
    // The child's status is expected as 128 plus the signal number.
    EXPECT_EQ(child.wait(), 128 + SIGKILL);

    auto state = fileContents().value("state", Value());
    ASSERT_TRUE(state.is_object()) << "the file does not hold a whole state";
    int n = state.value("n", -1);
    EXPECT_GE(n, 2);
    // The blob's letter is derived from n, so a file that mixed two states would fail here.
    EXPECT_EQ(state.value("blob", ""), std::string(kBlobSize, static_cast<char>('a' + n % 26)));
    // A store opening the file reads back the same whole state.
    EXPECT_EQ(UserDefaults(m_file).dictionaryForKey("state"), state);
}

}
