#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Json.h"

TEST(JsonRead, ParseGivesADiscardedValueForBadText) {
    EXPECT_EQ(JsonRead::Parse(R"({"a":[1,"x",null]})"), Json({{"a", {1, "x", nullptr}}}));
    for (const char* bad : {"", "{", "nul", "[1,]", "{\"a\":1} x", "\"\xff\"", "{'a':1}"})
        EXPECT_TRUE(JsonRead::Parse(bad).is_discarded()) << bad;
}

namespace {
std::string Nested(int depth, const char* open, const char* close, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

std::string ObjectWithMembers(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    return text + "}";
}
}  // namespace

// Texts deep enough to overflow the stack when copied, or large enough to take seconds to read,
// are bad input; everything the game itself writes is far inside the bounds.
TEST(JsonRead, ParseRefusesTextsTooDeepOrTooLarge) {
    struct Case {
        std::string name;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"arrays 512 deep", Nested(511, "[", "]"), true},
        {"arrays 514 deep", Nested(514, "[", "]"), false},
        {"objects 514 deep", Nested(514, "{\"a\":", "}"), false},
        {"arrays 100000 deep", Nested(100000, "[", "]"), false},
        {"deep inside a good member", "{\"ok\":1,\"deep\":" + Nested(5000, "[", "]") + "}", false},
        {"10000 members", ObjectWithMembers(10000), true},
        {"10001 members", ObjectWithMembers(10001), false},
    };
    for (const Case& c : cases) {
        const Json parsed = JsonRead::Parse(c.text);
        EXPECT_EQ(!parsed.is_discarded(), c.accepted) << c.name;
        // The scene check's verdict at the same bounds, on the same texts: a text of ten thousand
        // members takes a good part of a second to parse, so each is parsed once for both.
        EXPECT_EQ(JsonRead::IsObjectText(c.text), c.accepted && parsed.is_object()) << c.name;
    }
}

TEST(JsonRead, MemberAndElementTreatNullAsAbsent) {
    const Json doc = JsonRead::Parse(R"({"a":1,"n":null,"list":[5,null]})");
    ASSERT_NE(JsonRead::Member(doc, "a"), nullptr);
    EXPECT_EQ(*JsonRead::Member(doc, "a"), 1);
    EXPECT_EQ(JsonRead::Member(doc, "n"), nullptr);
    EXPECT_EQ(JsonRead::Member(doc, "missing"), nullptr);
    EXPECT_EQ(JsonRead::Member(doc["list"], "a"), nullptr);
    EXPECT_EQ(JsonRead::Member(Json(Json::value_t::discarded), "a"), nullptr);

    const Json& list = doc["list"];
    ASSERT_NE(JsonRead::Element(list, 0), nullptr);
    EXPECT_EQ(*JsonRead::Element(list, 0), 5);
    EXPECT_EQ(JsonRead::Element(list, 1), nullptr);
    EXPECT_EQ(JsonRead::Element(list, 2), nullptr);
    EXPECT_EQ(JsonRead::Element(doc, 0), nullptr);
}

TEST(JsonRead, IntReadsNumbersAndDecimalStrings) {
    struct Case {
        const char* json;
        int expected;
    };
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"0", 0},
        {"3.9", 3},
        {"-3.9", -3},
        {"1e3", 1000},
        {"1e10", INT_MAX},
        {"-1e10", INT_MIN},
        {"3000000000", INT_MAX},
        {"-3000000000", INT_MIN},
        {"18446744073709551615", INT_MAX},
        {R"("12")", 12},
        {R"("-12")", -12},
        {R"("+4")", 4},
        {R"("007")", 7},
        {R"("7.9")", 7},
        {R"("-0.5")", 0},
        {R"("-7.9")", -7},
        {R"("5.")", 5},
        {R"(".5")", 0},
        {R"("2147483647")", INT_MAX},
        {R"("-2147483648")", INT_MIN},
        {R"("99999999999999999999")", INT_MAX},
        {R"("-99999999999999999999")", INT_MIN},
        {R"("")", 0},
        {R"("abc")", 0},
        {R"("12abc")", 0},
        {R"(" 12")", 0},
        {R"("12 ")", 0},
        {R"("1e3")", 0},
        {R"("-")", 0},
        {R"(".")", 0},
        {R"("1.2.3")", 0},
        {R"("0x10")", 0},
        {R"("--1")", 0},
        {"true", 0},
        {"false", 0},
        {"null", 0},
        {"[]", 0},
        {"[5]", 0},
        {"{}", 0},
        {R"({"score":5})", 0},
    };
    for (const Case& c : cases) {
        const Json value = Json::parse(c.json);
        EXPECT_EQ(JsonRead::Int(&value), c.expected) << c.json;
    }
    EXPECT_EQ(JsonRead::Int(nullptr), 0);
}

TEST(JsonRead, OptionalIntTellsAbsentFromZero) {
    const Json doc = JsonRead::Parse(R"({"r":"12","t":null,"x":"abc"})");
    EXPECT_EQ(JsonRead::OptionalInt(JsonRead::Member(doc, "r")), 12);
    EXPECT_EQ(JsonRead::OptionalInt(JsonRead::Member(doc, "x")), 0);
    EXPECT_EQ(JsonRead::OptionalInt(JsonRead::Member(doc, "t")), std::nullopt);
    EXPECT_EQ(JsonRead::OptionalInt(JsonRead::Member(doc, "missing")), std::nullopt);
    EXPECT_EQ(JsonRead::OptionalInt(&doc["t"]), std::nullopt);
}

TEST(JsonRead, TextOfStringsAndNumbers) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"("abc")", "abc"}, {R"("")", ""},  {"123", "123"}, {"-5", "-5"}, {"18446744073709551615", "18446744073709551615"},
        {"2.5", "2.5"},      {"true", ""},   {"null", ""},   {"{}", ""},   {R"(["a"])", ""},
    };
    for (const Case& c : cases) {
        const Json value = Json::parse(c.json);
        EXPECT_EQ(JsonRead::Text(&value), c.expected) << c.json;
    }
    EXPECT_EQ(JsonRead::Text(nullptr), "");
}

// The check a game makes of its scene files at start answers as Parse does, at the edges of its
// bounds too, without building the value.
TEST(JsonRead, IsObjectTextAgreesWithParse) {
    // The texts at the bounds of one object's members are ParseRefusesTextsTooDeepOrTooLarge's, which
    // holds the check to them as well.
    std::vector<std::string> texts{"{}", " {\"a\":[1,\"x\",null]}\n", "[{}]", "\"x\"", "1", "null", "{\"a\":1e999}",
                                   "{\"a\":1,\"a\":2}",
                                   "{\"a\":" + ObjectWithMembers(9999) + "}", "{\"a\":" + ObjectWithMembers(10000) + "}"};
    for (const char* bad : {"", "{", "nul", "[1,]", "{\"a\":1} x", "{\"a\":\"\xff\"}", "{'a':1}"}) texts.emplace_back(bad);
    for (int depth : {510, 511, 512, 513, 514})
        for (const char* inner : {"1", "{}", "[]", "{\"b\":1}", "[1]"}) texts.push_back(Nested(depth, "{\"a\":", "}", inner));
    for (const std::string& text : texts) {
        const Json parsed = JsonRead::Parse(text);
        EXPECT_EQ(JsonRead::IsObjectText(text), !parsed.is_discarded() && parsed.is_object()) << text.substr(0, 60);
    }
}
