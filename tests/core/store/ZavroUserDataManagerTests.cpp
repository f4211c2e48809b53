/*
 * Tests, against a store that starts empty, how ZavroUserDataManager makes and keeps the visitor
 * id, draws random text, and saves the visitor and user records. Each check compares the manager's
 * answer with the raw file, and the fixture's restart() or freshInstallation() decides whether
 * stored values should survive. The last test runs a login reply through ZavroRecordMapper and
 * ModelZavroTransformDiction into the store, then reads it back as a different model type.
 */
#include "StoreTestSupport.h"

#include "core/api/ZavroLoginDataNavitModel.h"
#include "core/api/ZavroLoginModel.h"
#include "core/api/ZavroRecordMapper.h"
#include "core/store/ModelZavroTransformDiction.h"
#include "core/store/ZavroUserDataManager.h"

#include <fstream>
#include <set>

using foundation::Value;

namespace {

class ZavroUserDataManagerTest : public FreshStoreTest {
protected:
    // What the file holds right now, without going through the store.
    Value fileContents() const
    {
        std::ifstream in(m_file);
        // With these arguments, which storedDefaults also uses, a file that does not parse gives a
        // discarded value instead of an exception, so the comparisons that use it simply fail.
        return Value::parse(in, nullptr, false);
    }
};

TEST_F(ZavroUserDataManagerTest, VisitorIdIsMadeOnceAndKeptAcrossRestarts)
{
    auto visitorId = ZavroUserDataManager::getZavroUserIdWithNoPhoneNumber();
    expectStampedRandomText(visitorId, 15);
    // The id is in the file as soon as it is made, not only in memory.
    EXPECT_EQ(fileContents()["ZavroUserIdNoPhoneNumber"], visitorId);
    EXPECT_EQ(ZavroUserDataManager::getZavroUserIdWithNoPhoneNumber(), visitorId);

    restart();
    EXPECT_EQ(ZavroUserDataManager::getZavroUserIdWithNoPhoneNumber(), visitorId);

    // A restart reads the stored id; only a fresh installation makes a new one.
    freshInstallation();
    EXPECT_NE(ZavroUserDataManager::getZavroUserIdWithNoPhoneNumber(), visitorId);
}

TEST_F(ZavroUserDataManagerTest, ThreadsRacingOnAFreshStoreGetOneVisitorId)
{
    // All eight threads must get the same id, so the set of answers holds one element; the restart
    // then shows that this id is the stored one.
    auto ids = answersOfEightRacingThreads(&ZavroUserDataManager::getZavroUserIdWithNoPhoneNumber);
    ASSERT_EQ(ids.size(), 1u);
    restart();
    EXPECT_EQ(ZavroUserDataManager::getZavroUserIdWithNoPhoneNumber(), *ids.begin());
}

TEST_F(ZavroUserDataManagerTest, MakingAVisitorIdReplacesTheStoredOne)
{
    auto first = ZavroUserDataManager::getZavroUserIdWithNoPhoneNumber();
    auto made = ZavroUserDataManager::creatZavroNoPhoneNumberUserId();
    EXPECT_NE(made, first);
    EXPECT_EQ(ZavroUserDataManager::getZavroUserIdWithNoPhoneNumber(), made);
}

TEST_F(ZavroUserDataManagerTest, RandomTextLengthCountsAtLeastOneCharacter)
{
    // Counts of zero or below still draw one character: 0 and -3 both give a length of 1.
    const std::pair<int, std::size_t> cases[] { { 1, 1 }, { 15, 15 }, { 0, 1 }, { -3, 1 } };
    for (const auto& [count, drawn] : cases)
        expectStampedRandomText(ZavroUserDataManager::getZavroRandomStringWithMumber(count), drawn);
}

TEST_F(ZavroUserDataManagerTest, RandomCharactersCoverExactlySixtyOneCodes)
{
    // Drops the first 13 characters so only drawn ones are counted; with 20000 draws, every
    // possible character is near certain to appear.
    auto text = ZavroUserDataManager::getZavroRandomStringWithMumber(20000).substr(13);
    std::set<char> seen(text.begin(), text.end());
    EXPECT_EQ(seen.size(), 61u);
    EXPECT_EQ(seen.count('z'), 0u);
}

TEST_F(ZavroUserDataManagerTest, RecordsAreStoredFlushedAndReadAnew)
{
    EXPECT_FALSE(ZavroUserDataManager::getZavroTouristData());
    EXPECT_FALSE(ZavroUserDataManager::getZavroUserData());

    auto visitor = Value::parse(R"({"openad":1,"user":{"uuid":"v-1"}})");
    ZavroUserDataManager::saveZavroTouristDataWithData(visitor);
    EXPECT_EQ(fileContents()["ZavroTouristData"], visitor);
    EXPECT_EQ(ZavroUserDataManager::getZavroTouristData(), visitor);
    EXPECT_FALSE(ZavroUserDataManager::getZavroUserData());

    auto user = Value::parse(R"({"openad":0,"user":{"uuid":"u-1"}})");
    ZavroUserDataManager::saveZavroUserDataWithData(user);
    auto replaced = Value::parse(R"({"openad":0,"user":""})");
    // A second save replaces the whole record, so the old user object is gone.
    ZavroUserDataManager::saveZavroUserDataWithData(replaced);
    EXPECT_EQ(fileContents()["ZavroUserData"], replaced);

    restart();
    EXPECT_EQ(ZavroUserDataManager::getZavroTouristData(), visitor);
    EXPECT_EQ(ZavroUserDataManager::getZavroUserData(), replaced);
}

TEST_F(ZavroUserDataManagerTest, StoredVisitorRecordReadsBackThroughTheMirror)
{
    // After the round trip through the file, the reply's "id" comes back as userZavroId and a
    // missing token as an empty string.
    auto reply = ZavroRecordMapper::recordFromJson<ZavroLoginModel>(
        R"({"code":200,"data":{"openad":1,"user":{"id":"42","uuid":"u-9","viptime":"1700000000"}}})");
    ZavroUserDataManager::saveZavroTouristDataWithData(ModelZavroTransformDiction().dicZavroFromObject(reply->data()));
    restart();

    auto stored = ZavroUserDataManager::getZavroTouristData();
    ASSERT_TRUE(stored);
    auto navit = ZavroRecordMapper::recordFromValue<ZavroLoginDataNavitModel>(*stored);
    ASSERT_TRUE(navit && navit->user());
    EXPECT_EQ(navit->user()->userZavroId(), "42");
    EXPECT_EQ(navit->user()->uuid(), "u-9");
    EXPECT_EQ(navit->user()->viptime(), "1700000000");
    EXPECT_EQ(navit->user()->token(), "");
}

}
