/*
 * Tests a keychain that keeps generic-password items in one JSON file, each named by account and
 * service. The tests add, look up, delete and replace items, and check status codes and opaque
 * persistent references. They also cover reading the file back through a fresh Keychain,
 * owner-only permissions, recovery from damaged or old-format files, the 64 KiB size limit and
 * write failures. Each test gets its own temporary directory and keychain file from the fixture,
 * so nothing carries over between tests. LogCapture checks that secret text never reaches the log.
 */
#include "platform/keychain/Keychain.h"
#include "support/LogCapture.h"
#include "support/MovedAside.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

using keychain::Bytes;
using keychain::ItemClass;
using keychain::ItemQuery;
using keychain::Keychain;
using keychain::Secret;
using keychain::Status;

// Builds a query whose account and service are the raw bytes of the given text, with no
// terminator; for example, item("a", "b") gives account {'a'} and service {'b'}.
ItemQuery item(std::string_view account, std::string_view service)
{
    return { ItemClass::GenericPassword, Bytes(account.begin(), account.end()), Bytes(service.begin(), service.end()) };
}

// Keeps only the permission bits, so a regular owner-only file's mode of 0100600 becomes 0600. A
// failing stat is recorded as a test failure and then yields 0 from the zeroed struct.
mode_t permissions(const std::filesystem::path& file)
{
    struct stat info {};
    EXPECT_EQ(stat(file.c_str(), &info), 0);
    return info.st_mode & 0777;
}

class KeychainTest : public testing::Test {
protected:
    test_support::TemporaryDirectory m_directory;
    // Built from m_directory, which is declared first and so already exists when this member is
    // initialised.
    Keychain m_keychain { m_directory / "keychain.json" };
    // Contains "s3cr3t", the substring later checks look for in references and captured logs.
    const Secret m_secret { Secret::fromText("s3cr3t-psk-value") };
};

TEST_F(KeychainTest, AddedItemGivesItsDataAndAReferenceThatResolvesToIt)
{
    ASSERT_EQ(m_keychain.add(item("ZavroPsk", "ZavroPsk"), m_secret), Status::Success);

    auto data = m_keychain.copyMatchingData(item("ZavroPsk", "ZavroPsk"));
    EXPECT_EQ(data.status, Status::Success);
    EXPECT_TRUE(data.value == m_secret);

    auto reference = m_keychain.copyMatchingPersistentReference(item("ZavroPsk", "ZavroPsk"));
    ASSERT_EQ(reference.status, Status::Success);
    ASSERT_TRUE(reference.value);
    EXPECT_TRUE(m_keychain.secretForPersistentReference(*reference.value) == m_secret);
    // The reference is opaque and must not carry the secret itself.
    std::string referenceText(reference.value->begin(), reference.value->end());
    EXPECT_EQ(referenceText.find("s3cr3t"), std::string::npos);
}

TEST_F(KeychainTest, AccountAndServiceBothNameTheItem)
{
    ASSERT_EQ(m_keychain.add(item("a", "b"), m_secret), Status::Success);

    struct Case {
        ItemQuery query;
        Status expected;
    };
    // Only an exact match on both fields finds the item; swapping the two or reusing one as the
    // other must miss, for data and references alike.
    for (const auto& [query, expected] : std::vector<Case> {
             { item("a", "b"), Status::Success },
             { item("a", "a"), Status::ItemNotFound },
             { item("b", "b"), Status::ItemNotFound },
             { item("b", "a"), Status::ItemNotFound },
         }) {
        EXPECT_EQ(m_keychain.copyMatchingData(query).status, expected);
        EXPECT_EQ(m_keychain.copyMatchingPersistentReference(query).status, expected);
    }
}

TEST_F(KeychainTest, ResultCodesForDuplicatesAndMissingItems)
{
    EXPECT_EQ(m_keychain.deleteItem(item("ZavroPw", "ZavroPw")), Status::ItemNotFound);
    EXPECT_EQ(m_keychain.copyMatchingData(item("ZavroPw", "ZavroPw")).status, Status::ItemNotFound);
    // A missing item gives no reference value at all, not an empty one.
    EXPECT_FALSE(m_keychain.copyMatchingPersistentReference(item("ZavroPw", "ZavroPw")).value);

    EXPECT_EQ(m_keychain.add(item("ZavroPw", "ZavroPw"), m_secret), Status::Success);
    // The second add is refused and must not overwrite, which the next lookup confirms by still
    // finding the first secret.
    EXPECT_EQ(m_keychain.add(item("ZavroPw", "ZavroPw"), Secret::fromText("other")), Status::DuplicateItem);
    EXPECT_TRUE(m_keychain.copyMatchingData(item("ZavroPw", "ZavroPw")).value == m_secret);

    EXPECT_EQ(m_keychain.deleteItem(item("ZavroPw", "ZavroPw")), Status::Success);
    EXPECT_EQ(m_keychain.deleteItem(item("ZavroPw", "ZavroPw")), Status::ItemNotFound);
}

TEST_F(KeychainTest, ReplacingAnItemRetiresItsOldReference)
{
    ASSERT_EQ(m_keychain.add(item("ZavroPsk", "ZavroPsk"), m_secret), Status::Success);
    auto old = *m_keychain.copyMatchingPersistentReference(item("ZavroPsk", "ZavroPsk")).value;

    ASSERT_EQ(m_keychain.deleteItem(item("ZavroPsk", "ZavroPsk")), Status::Success);
    auto replacement = Secret::fromText("replacement");
    ASSERT_EQ(m_keychain.add(item("ZavroPsk", "ZavroPsk"), replacement), Status::Success);
    auto current = *m_keychain.copyMatchingPersistentReference(item("ZavroPsk", "ZavroPsk")).value;

    // Deleting and re-adding under the same account and service yields a new reference, so a
    // reference is not derived from those names alone, and the retired one resolves to nothing.
    EXPECT_NE(old, current);
    EXPECT_FALSE(m_keychain.secretForPersistentReference(old));
    EXPECT_TRUE(m_keychain.secretForPersistentReference(current) == replacement);
}

TEST_F(KeychainTest, ItemWithoutValueIsStoredEmpty)
{
    // With no value given, the item's data reads back equal to a default-constructed Secret.
    ASSERT_EQ(m_keychain.add(item("ZavroPw", "ZavroPw"), std::nullopt), Status::Success);

    auto data = m_keychain.copyMatchingData(item("ZavroPw", "ZavroPw"));
    EXPECT_EQ(data.status, Status::Success);
    EXPECT_TRUE(data.value == Secret {});
    auto reference = m_keychain.copyMatchingPersistentReference(item("ZavroPw", "ZavroPw")).value;
    EXPECT_TRUE(m_keychain.secretForPersistentReference(*reference) == Secret {});
}

TEST_F(KeychainTest, ItemsOutliveTheProcessInAnOwnerOnlyFile)
{
    ASSERT_EQ(m_keychain.add(item("ZavroPsk", "ZavroPsk"), m_secret), Status::Success);
    // Checked after the first write, which creates the file, and again after a rewrite.
    EXPECT_EQ(permissions(m_keychain.file()), 0600u);
    ASSERT_EQ(m_keychain.add(item("ZavroPw", "ZavroPw"), m_secret), Status::Success);
    EXPECT_EQ(permissions(m_keychain.file()), 0600u);

    // A second Keychain on the same path sees the first one's items and the same reference bytes,
    // so references are kept in the file rather than made anew on load.
    Keychain restarted(m_keychain.file());
    EXPECT_TRUE(restarted.copyMatchingData(item("ZavroPsk", "ZavroPsk")).value == m_secret);
    EXPECT_TRUE(restarted.copyMatchingPersistentReference(item("ZavroPw", "ZavroPw")).value
        == m_keychain.copyMatchingPersistentReference(item("ZavroPw", "ZavroPw")).value);
}

// Every case is a file this code never writes: it reads as no items, is kept aside once, and
// the secret it may hold never reaches the log.
TEST_F(KeychainTest, DamagedFileIsMovedAsideWithoutLoggingItsContents)
{
    // Each entry breaks a different rule: truncated JSON, a reference byte that is not an integer
    // in byte range, data that is not base64, a field of the wrong type, a wrong or missing items
    // member, and nesting 100000 levels deep.
    const std::pair<const char*, std::string> cases[] = {
        { "cut short", R"({"items": [ {"data": "s3cr3t-psk-value")" },
        { "reference byte floating", R"({"items": [{"account": "YQ==", "service": "YQ==", "persistentRef": [1e300]}]})" },
        { "reference byte negative", R"({"items": [{"account": "YQ==", "service": "YQ==", "persistentRef": [-1]}]})" },
        { "data not base64", R"({"items": [{"account": "YQ==", "service": "YQ==", "persistentRef": "AA==", "data": "s3cr3t!"}]})" },
        { "account a number", R"({"items": [{"account": 5, "service": "YQ==", "persistentRef": "AA=="}]})" },
        { "items an object", R"({"items": {}})" },
        { "items missing", R"({"s3cr3t": 1})" },
        { "too deep", std::string(100000, '[') + std::string(100000, ']') },
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        test_support::TemporaryDirectory directory;
        Keychain keychain(directory / "keychain.json");
        // Written after construction, so the test expects the file to be read no earlier than the
        // first lookup.
        std::ofstream(keychain.file()) << contents;
        test_support::LogCapture log;

        EXPECT_EQ(keychain.copyMatchingData(item("a", "a")).status, Status::ItemNotFound);
        // A fresh directory per case makes this count exactly the copy set aside by this case's
        // first lookup.
        EXPECT_EQ(test_support::movedAsideCopies(keychain.file()).size(), 1u);
        // The add then writes a new file in place of the damaged one.
        EXPECT_EQ(keychain.add(item("ZavroPsk", "ZavroPsk"), m_secret), Status::Success);
        EXPECT_TRUE(keychain.copyMatchingData(item("ZavroPsk", "ZavroPsk")).value == m_secret);
        EXPECT_TRUE(log.contains("moved to"));
        EXPECT_FALSE(log.contains("s3cr3t"));
    }
}

// Secrets are kept as base64 text; files written before that hold arrays of numbers.
TEST_F(KeychainTest, SecretsAreStoredCompactlyAndOldArrayFilesStillRead)
{
    const Secret large(Bytes(64 * 1024, 0xab));
    ASSERT_EQ(m_keychain.add(item("ZavroPsk", "ZavroPsk"), large), Status::Success);
    // Base64 turns 65536 bytes into 87384 characters. The bound is 87381 + 1024 = 88405, which
    // leaves about 1 KiB for the JSON around it and is far below the 262144 characters that "171,"
    // per byte would take as an array.
    EXPECT_LT(std::filesystem::file_size(m_keychain.file()), 64 * 1024 * 4 / 3 + 1024);
    EXPECT_TRUE(Keychain(m_keychain.file()).copyMatchingData(item("ZavroPsk", "ZavroPsk")).value == large);

    test_support::TemporaryDirectory directory;
    Keychain old(directory / "keychain.json");
    // Every field here is an array of byte numbers. The lookups below expect it to read as the
    // item "a"/"a" with data "s1" and reference bytes 1, 2.
    std::ofstream(old.file()) << R"({"items": [{"account": [97], "service": [97], "persistentRef": [1, 2], "data": [115, 49]}]})";
    EXPECT_TRUE(old.copyMatchingData(item("a", "a")).value == Secret::fromText("s1"));
    EXPECT_TRUE(old.secretForPersistentReference({ 1, 2 }) == Secret::fromText("s1"));
}

TEST_F(KeychainTest, SecretOver64KiBIsRefusedAndLeavesNoItem)
{
    // One byte over 64 KiB is refused, while exactly 64 KiB is accepted in the test above.
    EXPECT_EQ(m_keychain.add(item("ZavroPsk", "ZavroPsk"), Secret(Bytes(64 * 1024 + 1, 'x'))), Status::DataTooLarge);
    EXPECT_EQ(m_keychain.copyMatchingPersistentReference(item("ZavroPsk", "ZavroPsk")).status, Status::ItemNotFound);
}

TEST_F(KeychainTest, UnwritableFileFailsWithAnIOResult)
{
    // A regular file stands where a folder is expected, so the keychain file cannot be created
    // beneath it.
    std::ofstream(m_directory / "not-a-folder") << "x";
    Keychain unwritable(m_directory / "not-a-folder" / "keychain.json");
    test_support::LogCapture log;

    EXPECT_EQ(unwritable.add(item("ZavroPsk", "ZavroPsk"), m_secret), Status::IO);
    // The failed add leaves no item behind.
    EXPECT_EQ(unwritable.copyMatchingData(item("ZavroPsk", "ZavroPsk")).status, Status::ItemNotFound);
    EXPECT_FALSE(log.contains("s3cr3t"));
}

TEST(SecretTest, StreamsAsAPlaceholder)
{
    std::ostringstream stream;
    stream << Secret::fromText("s3cr3t");
    // Streaming prints a fixed placeholder whatever the secret holds, so logging a Secret cannot
    // leak its bytes.
    EXPECT_EQ(stream.str(), "<secret>");
}

}
