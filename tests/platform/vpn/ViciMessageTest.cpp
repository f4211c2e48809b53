/*
 * Tests the vici codecs: encoding a ViciSection tree to bytes, decoding bytes back into a tree,
 * and wrapping a message in a typed, named packet. Every encode and decode call returns a variant
 * holding either the result or a ViciError. The malformed-input tables require that error, never a
 * crash. Encoded packets begin with a four-byte length that decodePacket does not take, so round
 * trips strip it first.
 */
#include "platform/vpn/ViciPacket.h"

#include <gtest/gtest.h>

namespace {

using vpn::ViciError;
using vpn::ViciPacket;
using vpn::ViciPacketType;
using vpn::ViciSection;
using namespace std::string_literals;

// The example message of the protocol's description, byte for byte.
const std::string kExampleBytes = "\x03\x04key1\x00\x06value1"
                                  "\x01\x08section1"
                                  "\x01\x0bsub-section"
                                  "\x03\x04key2\x00\x06value2"
                                  "\x02"
                                  "\x04\x05list1"
                                  "\x05\x00\x05item1"
                                  "\x05\x00\x05item2"
                                  "\x06"
                                  "\x02"s;

// Builds the tree that kExampleBytes describes. The list is added after the sub-section, which
// makes the encoder's reordering visible in the next test.
ViciSection exampleMessage()
{
    ViciSection root;
    root.set("key1", "value1");
    auto& section = root.add("section1");
    section.add("sub-section").set("key2", "value2");
    section.setList("list1", { "item1", "item2" });
    return root;
}

// Within a section the encoder writes key-values, then lists, then sub-sections.
TEST(ViciMessage, EncodesTheDescribedExampleWithListsBeforeSections)
{
    auto encoded = vpn::encodeMessage(exampleMessage());
    ASSERT_TRUE(std::holds_alternative<std::string>(encoded));
    // These bytes differ from kExampleBytes only in that list1 comes before sub-section. The
    // decode test still finds kExampleBytes equal to exampleMessage(), so section equality does
    // not depend on that order.
    EXPECT_EQ(std::get<std::string>(encoded),
        "\x03\x04key1\x00\x06value1"
        "\x01\x08section1"
        "\x04\x05list1\x05\x00\x05item1\x05\x00\x05item2\x06"
        "\x01\x0bsub-section\x03\x04key2\x00\x06value2\x02"
        "\x02"s);
}

TEST(ViciMessage, DecodesTheDescribedExample)
{
    auto decoded = vpn::decodeMessage(kExampleBytes);
    // The streamed reason is only evaluated when the assertion fails, which is exactly when the
    // variant holds a ViciError.
    ASSERT_TRUE(std::holds_alternative<ViciSection>(decoded)) << std::get<ViciError>(decoded).reason;
    const auto& root = std::get<ViciSection>(decoded);
    EXPECT_EQ(root, exampleMessage());
    ASSERT_TRUE(root.section("section1"));
    // section and value return pointers, null for a name that is absent, as the last check shows.
    EXPECT_EQ(*root.section("section1")->section("sub-section")->value("key2"), "value2");
    EXPECT_EQ(root.value("absent"), nullptr);
}

TEST(ViciMessage, KeepsBinaryValuesAndEmptyOnes)
{
    ViciSection root;
    // set and setList return the section so that calls chain. The s literal keeps the embedded
    // zero byte, and an empty value, empty list and empty section must all survive the round trip.
    root.set("data", "a\0b\xff"s).set("empty", "").setList("none", {});
    root.add("nothing");
    auto encoded = std::get<std::string>(vpn::encodeMessage(root));
    EXPECT_EQ(std::get<ViciSection>(vpn::decodeMessage(encoded)), root);
}

TEST(ViciMessage, RefusesToEncodeWhatItsLengthFieldsCannotHold)
{
    ViciSection longName;
    // A 256-byte name is one more than a one-byte length field can count. Below, the 65536-byte
    // list item is one past the 65535 that two bytes hold.
    longName.set(std::string(256, 'k'), "v");
    EXPECT_TRUE(std::holds_alternative<ViciError>(vpn::encodeMessage(longName)));
    ViciSection longValue;
    longValue.add("s").setList("l", { std::string(65536, 'v') });
    EXPECT_TRUE(std::holds_alternative<ViciError>(vpn::encodeMessage(longValue)));
}

struct Malformed {
    const char* name;
    std::string bytes;
};

void PrintTo(const Malformed& param, std::ostream* out)
{
    *out << param.name;
}

std::string deeplyNested(int depth)
{
    // Each level opens a section named s, and every one of them is closed afterwards. The input is
    // therefore balanced, and only a nesting limit can reject depth 100.
    std::string bytes;
    for (int i = 0; i < depth; ++i)
        bytes += "\x01\x01s"s;
    for (int i = 0; i < depth; ++i)
        bytes += "\x02"s;
    return bytes;
}

class ViciMalformedMessage : public testing::TestWithParam<Malformed> { };

TEST_P(ViciMalformedMessage, IsAnErrorNeverACrash)
{
    auto decoded = vpn::decodeMessage(GetParam().bytes);
    ASSERT_TRUE(std::holds_alternative<ViciError>(decoded));
    // A non-empty reason is required so that every rejection explains itself.
    EXPECT_FALSE(std::get<ViciError>(decoded).reason.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ViciMalformedMessage,
    testing::Values(
        Malformed { "UnknownElementType", "\x07"s },
        Malformed { "ElementTypeZero", "\x00"s },
        Malformed { "NameCutShort", "\x03\x05key"s },
        Malformed { "NameLengthMissing", "\x01"s },
        Malformed { "ValueLengthCutShort", "\x03\x01k\x00"s },
        Malformed { "ValueCutShort", "\x03\x01k\x00\x05val"s },
        Malformed { "ValueLongerThanTheMessage", "\x03\x01k\xff\xffv"s },
        Malformed { "SectionNeverEnds", "\x01\x01s\x03\x01k\x00\x01v"s },
        Malformed { "SectionEndWithoutStart", "\x02"s },
        Malformed { "ListNeverEnds", "\x04\x01l\x05\x00\x01i"s },
        Malformed { "ListEndWithoutStart", "\x06"s },
        Malformed { "ListItemOutsideAList", "\x05\x00\x01i"s },
        Malformed { "KeyValueInsideAList", "\x04\x01l\x03\x01k\x00\x01v\x06"s },
        Malformed { "SectionInsideAList", "\x04\x01l\x01\x01s\x02\x06"s },
        Malformed { "ListInsideAList", "\x04\x01l\x04\x01m\x06\x06"s },
        Malformed { "NestedDeeperThanAnyRealMessage", deeplyNested(100) }),
    [](const testing::TestParamInfo<Malformed>& info) { return info.param.name; });

TEST(ViciPacket, RequestCarriesItsLengthTypeNameAndMessage)
{
    ViciSection arguments;
    arguments.set("k", "v");
    auto encoded = vpn::encodePacket({ ViciPacketType::CommandRequest, "initiate", arguments });
    ASSERT_TRUE(std::holds_alternative<std::string>(encoded));
    // Worked length: 16 = 1 type byte + 1 name-length byte + 8 for initiate + 6 for the message.
    // The four-byte length is big-endian and excludes itself.
    EXPECT_EQ(std::get<std::string>(encoded), "\x00\x00\x00\x10\x00\x08initiate\x03\x01k\x00\x01v"s);
}

TEST(ViciPacket, EveryTypeSurvivesTheRoundTrip)
{
    ViciSection message;
    message.set("up", "yes");
    std::vector<ViciPacket> packets = {
        { ViciPacketType::CommandRequest, "version", {} },
        { ViciPacketType::CommandResponse, "", message },
        { ViciPacketType::CommandUnknown, "", {} },
        { ViciPacketType::EventRegister, "ike-updown", {} },
        { ViciPacketType::EventUnregister, "ike-updown", {} },
        { ViciPacketType::EventConfirm, "", {} },
        { ViciPacketType::EventUnknown, "", {} },
        { ViciPacketType::Event, "child-updown", message },
    };
    // One packet of each type, with names and messages present or empty as the type allows, must
    // decode back to an equal packet.
    for (const auto& packet : packets) {
        auto segment = std::get<std::string>(vpn::encodePacket(packet));
        auto decoded = vpn::decodePacket(std::string_view(segment).substr(4));
        // The type is printed as an int so that a failing row can be identified.
        ASSERT_TRUE(std::holds_alternative<ViciPacket>(decoded)) << static_cast<int>(packet.type);
        EXPECT_EQ(std::get<ViciPacket>(decoded), packet);
    }
}

class ViciMalformedPacket : public testing::TestWithParam<Malformed> { };

TEST_P(ViciMalformedPacket, IsAnErrorNeverACrash)
{
    // Only the error alternative is checked here, not its reason.
    EXPECT_TRUE(std::holds_alternative<ViciError>(vpn::decodePacket(GetParam().bytes)));
}

INSTANTIATE_TEST_SUITE_P(Table, ViciMalformedPacket,
    testing::Values(
        Malformed { "Empty", "" },
        Malformed { "UnknownType", "\x08"s },
        Malformed { "NameMissing", "\x07"s },
        Malformed { "NameCutShort", "\x07\x0aike"s },
        Malformed { "BytesAfterAConfirmation", "\x05\x03\x01k\x00\x01v"s },
        Malformed { "MalformedMessage", "\x01\x02\x02"s }),
    [](const testing::TestParamInfo<Malformed>& info) { return info.param.name; });

TEST(ViciPacket, RefusesToEncodeMoreThanASegmentHolds)
{
    ViciSection message;
    // Each value fits its two-byte length field, so only the combined size of nine such values can
    // make encoding fail.
    for (int i = 0; i < 9; ++i)
        message.set("k" + std::to_string(i), std::string(65535, 'v'));
    EXPECT_TRUE(std::holds_alternative<ViciError>(vpn::encodePacket({ ViciPacketType::CommandRequest, "load-conn", message })));
}

}
