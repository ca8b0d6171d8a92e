/*
 * Feeds a table of strings to engine::ParseDecimalFloat and checks that a whole plain decimal
 * gives its float, while anything left over, missing or too large gives an empty optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/DecimalText.h"

namespace {

TEST(DecimalTextTest, OnlyAWholePlainDecimalReads) {
    struct Case {
        std::string text;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"2.5", 2.5f}, {"-1", -1.0f}, {"1e3", 1000.0f}, {"2E-1", 0.2f}, {".5", 0.5f}, {"5.", 5.0f}, {"0", 0.0f},
        {"3.4028234e38", 3.4028234e38f},
        {"", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"+1", std::nullopt}, {" 1", std::nullopt},
        {"1 ", std::nullopt}, {"1.2.3", std::nullopt}, {"1e", std::nullopt}, {"1e+", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x1p3", std::nullopt}, {"1e39", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<float> got = engine::ParseDecimalFloat(c.text);
        // Asserts rather than expects, because a text wrongly accepted would otherwise go on to
        // dereference the empty c.value below.
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (!got) continue;
        EXPECT_FLOAT_EQ(*got, *c.value);
    }
}

}  // namespace
