// Reading what a request carries: query and form fields, JSON members, version names,
// package names. Every malformed value is refused with 400 naming the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/api_error.h"
#include "server/form_fields.h"
#include "server/json_body.h"
#include "server/update_api.h"
#include "server/version_order.h"

namespace velmora::server {
namespace {

// Turns the outcome of an action into a number that a table of cases can compare: the status of a
// thrown ApiError, or 200 when nothing is thrown. An exception of another type passes through and
// fails the test.
int statusOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ApiError& error) {
        return error.status();
    }
    return 200;
}

TEST(FormFields, DecodesTheGamesQueries) {
    // The leading '&' makes an empty first pair that parsing must skip. %E5%A5%BD is the UTF-8
    // form of 好, '+' stands for a space and %21 for '!', so "suggest" decodes to "好 !". A field
    // with nothing after '=' is present and empty.
    FormFields f = FormFields::parse("&uid=12&token=ab&suggest=%E5%A5%BD+%21&screen=1920x1080&empty=");
    EXPECT_EQ(f.whole("uid", 1, 100), 12);
    EXPECT_EQ(f.text("token"), "ab");
    EXPECT_EQ(f.text("suggest"), "好 !");
    EXPECT_EQ(f.text("empty"), "");
    // Only what follows the '?' is read as fields, and a target with no '?' gives no fields
    // instead of an error.
    EXPECT_EQ(FormFields::fromTarget("/qeno/game/api/subPower?&uid=7&token=t").text("uid"), "7");
    EXPECT_FALSE(FormFields::fromTarget("/qeno/game/api/pass").has("uid"));
}

TEST(FormFields, RefusesWhatTheGameNeverSends) {
    struct Case {
        std::string query;
        std::function<void(const FormFields&)> read;
    };
    // With the range 0 to 10, the values 11 and -1 lie just outside it. The long run of nines does
    // not fit a signed 64-bit integer, so it must be refused without wrapping round. %0A decodes
    // to a line feed, which a text value may not hold.
    const std::vector<Case> cases = {
        {"num=", [](const FormFields& f) { f.whole("num", 0, 10); }},
        {"num=12a", [](const FormFields& f) { f.whole("num", 0, 10); }},
        {"num=+5", [](const FormFields& f) { f.whole("num", 0, 10); }},
        {"num=11", [](const FormFields& f) { f.whole("num", 0, 10); }},
        {"num=-1", [](const FormFields& f) { f.whole("num", 0, 10); }},
        {"num=99999999999999999999", [](const FormFields& f) { f.whole("num", 0, 10); }},
        {"other=1", [](const FormFields& f) { f.text("num"); }},
        {"num=1&num=2", [](const FormFields& f) { f.text("num"); }},
        {"name=" + std::string(FormFields::kMaxValueLength + 1, 'x'), [](const FormFields& f) { f.text("name"); }},
        {"name=a%0Ab", [](const FormFields& f) { f.text("name"); }},
    };
    for (const Case& c : cases) {
        // Parsing and reading both run inside the action, so a refusal from either step counts.
        EXPECT_EQ(statusOf([&] { c.read(FormFields::parse(c.query)); }), ApiError::kBadRequest) << c.query;
    }
    // Broken percent escapes are refused by the parse itself, before a field is asked for.
    for (const char* bad : {"a=%", "a=%4", "a=%G0"}) {
        EXPECT_EQ(statusOf([&] { FormFields::parse(bad); }), ApiError::kBadRequest) << bad;
    }
}

TEST(JsonBody, MembersMustHaveTheirTypes) {
    JsonBody body(R"({"gameItem":"weapon01","price":200,"num":1})");
    EXPECT_EQ(body.text("gameItem"), "weapon01");
    EXPECT_EQ(body.whole("price", 0, 1000), 200);
    // "5", "null" and "[1]" are valid JSON, but a body must be an object, so the constructor
    // refuses them too.
    const std::vector<std::string> badBodies = {"", "5", "null", "[1]", "{\"price\":", "price=200"};
    for (const std::string& text : badBodies) {
        EXPECT_EQ(statusOf([&] { JsonBody b(text); }), ApiError::kBadRequest) << text;
    }
    EXPECT_EQ(statusOf([&] { body.whole("gameItem", 0, 10); }), ApiError::kBadRequest);
    EXPECT_EQ(statusOf([&] { body.text("price"); }), ApiError::kBadRequest);
    EXPECT_EQ(statusOf([&] { body.whole("price", 0, 100); }), ApiError::kBadRequest);
    EXPECT_EQ(statusOf([&] { body.whole("missing", 0, 100); }), ApiError::kBadRequest);
    // This number is 2^64 - 1, which would turn into -1 if it were forced into a signed 64-bit
    // integer.
    EXPECT_EQ(statusOf([&] { JsonBody(R"({"n":18446744073709551615})").whole("n", 0, 1000); }), ApiError::kBadRequest);
    // 1e3 equals 1000 and would be in range, but JSON written with an exponent is a floating-point
    // number, not a whole one.
    EXPECT_EQ(statusOf([&] { JsonBody(R"({"n":1e3})").whole("n", 0, 1000); }), ApiError::kBadRequest);
}

TEST(JsonBody, StaminaSpendBodyIsExactlyFive) {
    EXPECT_EQ(statusOf([] { JsonBody::checkWholeText("5", 5); }), 200);
    // White space around the number is allowed, while "5.0" below is refused although its value is
    // equal.
    EXPECT_EQ(statusOf([] { JsonBody::checkWholeText(" 5\n", 5); }), 200);
    for (const char* bad : {"", "6", "5.0", "\"5\"", "{}"}) {
        EXPECT_EQ(statusOf([&] { JsonBody::checkWholeText(bad, 5); }), ApiError::kBadRequest) << bad;
    }
}

TEST(VersionOrder, ComparesPartByPart) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts compare as numbers, so 1.10 is above 1.9, a missing part counts as zero and leading
    // zeros do not matter. The last pair is too long for 64-bit integers, yet its final digits
    // must still decide.
    const std::vector<Case> cases = {
        {"1001", "1000", 1}, {"1000", "1000", 0}, {"1.10", "1.9", 1}, {"1.2", "1.2.0", 0},
        {"1.2.1", "1.2", 1}, {"2", "10", -1},     {"1.0b", "1.0a", 1}, {"01.2", "1.2", 0},
        {"123456789012345678901234", "123456789012345678901233", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionOrder::compare(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Swapping the sides must flip the sign, and the result must be exactly -1, 0 or 1.
        EXPECT_EQ(VersionOrder::compare(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

TEST(UpdateApi, PlainNamesOnly) {
    for (const char* good : {"game_2.apk", "a.apk", "123456789_1001.apk"}) EXPECT_TRUE(UpdateApi::isPlainName(good));
    // Separators of both kinds, a leading dot, a space and the empty name are each refused.
    for (const char* bad : {"", "..", "../service.db", "/etc/passwd", ".hidden", "a/b.apk", "a\\b", "a b.apk"}) {
        EXPECT_FALSE(UpdateApi::isPlainName(bad)) << bad;
    }
}

}  // namespace
}  // namespace velmora::server
