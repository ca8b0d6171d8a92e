/*
 * Checks how a plain struct with declared fields is read from and written to JSON text by Records.
 * Overwrite changes only the members the text names, and text it cannot accept raises RecordError
 * and leaves the record as it was. Write produces indented JSON that Overwrite reads back to an
 * equal record. The defaulted equality operators let each test compare a whole record at once.
 */
#include <gtest/gtest.h>

#include "engine/content/Records.h"

using namespace engine;

namespace {

// Enum values travel as numbers: 2 reads as Huge, and Large is written as 1.
enum class Kind { Small = 0, Large = 1, Huge = 2 };
ENGINE_ENUM_RANGE(Kind, Small, Huge)

struct Span {
    float from = 0;
    float to = 1;
    ENGINE_FIELDS(Span, from, to)
    friend bool operator==(const Span&, const Span&) = default;
};

// Shaped like the parameter blocks of level objects.
struct PrefabData {
    // Placed and the tests fill this struct by position, so reordering these fields changes what
    // their initialisers mean.
    float Health = 10;
    int Count = 2;
    bool Moving = false;
    Kind Size = Kind::Small;
    Vector3 Offset{0, 1, 0};
    std::vector<int> Steps{1, 2};
    Span Range;
    ENGINE_FIELDS(PrefabData, Health, Count, Moving, Size, Offset, Steps, Range)
    friend bool operator==(const PrefabData&, const PrefabData&) = default;
};

// A record as a level left it: every field away from its default, so that
// keeping a field and resetting it to the default cannot look the same.
PrefabData Placed() { return PrefabData{25, 9, true, Kind::Large, {4, 0, -1}, {7, 8, 9}, {0.5f, 3}}; }

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
PrefabData With(void (*change)(PrefabData&)) {
    PrefabData d = Placed();
    change(d);
    return d;
}

TEST(RecordTest, OverwriteSetsPresentMembersAndKeepsTheRest) {
    struct Case {
        const char* what;
        const char* text;
        PrefabData expected;
    };
    const Case cases[] = {
        {"all present",
         R"({"Health": 3.5, "Count": 7, "Moving": true, "Size": 2, "Offset": {"x": 1, "y": 2, "z": 3},
             "Steps": [4], "Range": {"from": 2, "to": 5}})",
         With([](PrefabData& d) {
             d = PrefabData{3.5f, 7, true, Kind::Huge, {1, 2, 3}, {4}, {2, 5}};
         })},
        {"some absent", R"({"Health": 4, "Range": {"to": 9}})", With([](PrefabData& d) {
             // A nested record is merged too: Range starts as {0.5, 3}, the text gives only "to",
             // and the result is {0.5, 9}.
             d.Health = 4;
             d.Range.to = 9;
         })},
        {"unknown member", R"({"Colour": "red", "Count": 5})", With([](PrefabData& d) { d.Count = 5; })},
        {"empty text", "", Placed()},
        {"empty object", "{}", Placed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrefabData d = Placed();
        EXPECT_NO_THROW(Records::Overwrite(d, c.text));
        EXPECT_EQ(d, c.expected);
    }
}

TEST(RecordTest, BadTextRaisesAnErrorSayingWhatAndWhereAndChangesNothing) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> expected;
    };
    // Byte and column count from 1: the closing brace that stands where Count's value belongs is
    // the 24th character.
    const Case cases[] = {
        {"malformed", R"({"Health": 4, "Count": })", {"not valid JSON", "at byte 24", "line 1, column 24"}},
        {"not an object", "[1, 2]", {"must be a JSON object, not array"}},
        {"wrong kind", R"({"Health": 4, "Count": "many"})", {"member \"Count\": expected a number"}},
        {"fraction for an integer", R"({"Count": 1.5})", {"member \"Count\": expected a whole number"}},
        {"nested wrong kind", R"({"Range": {"to": true}})", {"member \"Range.to\": expected a number"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Some texts hold a good Health of 4 before the bad Count. Health must still be the
        // default 10 afterwards, which shows that nothing is applied piecemeal.
        PrefabData d;
        try {
            Records::Overwrite(d, c.text);
            ADD_FAILURE() << "no error";
        } catch (const RecordError& e) {
            for (const auto& fragment : c.expected)
                EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
        EXPECT_EQ(d, PrefabData{});
    }
}

TEST(RecordTest, WritesIndentedJsonThatReadsBack) {
    PrefabData d{0.1f, 3, true, Kind::Large, {1.5f, 0, -2}, {5, 6}, {0.25f, 0.75f}};
    std::string text = Records::Write(d);
    // Members come out in alphabetical order, not in declaration order. The float 0.1f must print
    // as 0.1, without the extra digits that widening it to double would show.
    EXPECT_EQ(text, R"({
    "Count": 3,
    "Health": 0.1,
    "Moving": true,
    "Offset": {
        "x": 1.5,
        "y": 0.0,
        "z": -2.0
    },
    "Range": {
        "from": 0.25,
        "to": 0.75
    },
    "Size": 1,
    "Steps": [
        5,
        6
    ]
})");
    PrefabData back;
    Records::Overwrite(back, text);
    EXPECT_EQ(back, d);
}

}  // namespace
