#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ShortList.h"

using engine::ShortList;

namespace {

// Counts the elements alive, so that a list that forgets to destroy one (or
// destroys one twice) shows.
struct Plank {
    static inline int alive = 0;
    std::string name;
    Plank() { ++alive; }
    Plank(std::string n) : name(std::move(n)) { ++alive; }
    Plank(const Plank& o) : name(o.name) { ++alive; }
    Plank(Plank&& o) noexcept : name(std::move(o.name)) { ++alive; }
    Plank& operator=(const Plank&) = default;
    Plank& operator=(Plank&&) noexcept = default;
    ~Plank() { --alive; }
    friend bool operator==(const Plank&, const Plank&) = default;
};

using Planks = ShortList<Plank, 3>;

// Names long enough that each string has a heap block of its own.
std::vector<std::string> Names(size_t n) {
    std::vector<std::string> names;
    for (size_t i = 0; i < n; ++i) names.push_back("the gate's plank number " + std::to_string(i));
    return names;
}

std::vector<std::string> NamesOf(const Planks& list) {
    std::vector<std::string> names;
    for (const Plank& p : list) names.push_back(p.name);
    return names;
}

Planks Filled(size_t n) {
    Planks list;
    for (const auto& name : Names(n)) list.push_back(Plank(name));
    return list;
}

// Up to three planks stay inside the list; the fourth takes a block and the
// list behaves the same on either side of it.
TEST(ShortListTest, KeepsAFewInPlaceAndSpillsBeyondWithTheSameBehaviour) {
    struct Case {
        size_t planks;
        bool inPlace;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {7, false}, {40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.planks) + " planks");
        Plank::alive = 0;
        {
            Planks list = Filled(c.planks);
            EXPECT_EQ(list.size(), c.planks);
            EXPECT_EQ(list.empty(), c.planks == 0);
            EXPECT_EQ(list.InPlace(), c.inPlace);
            EXPECT_EQ(NamesOf(list), Names(c.planks));
            EXPECT_EQ(Plank::alive, static_cast<int>(c.planks));

            Planks copy = list;
            EXPECT_EQ(NamesOf(copy), Names(c.planks));
            EXPECT_EQ(copy.InPlace(), c.inPlace);
            if (!list.empty()) {
                copy[0].name = "changed";
                EXPECT_EQ(list[0].name, Names(1)[0]) << "a copy owns its elements";
            }

            Planks assigned = Filled(5);
            assigned = list;
            EXPECT_EQ(NamesOf(assigned), Names(c.planks));

            Planks moved = std::move(list);
            EXPECT_EQ(NamesOf(moved), Names(c.planks));
            EXPECT_TRUE(list.empty());
            EXPECT_TRUE(list.InPlace()) << "a list moved from starts again in place";
            list.push_back(Plank("again"));
            EXPECT_EQ(list.back().name, "again");

            Planks moveAssigned = Filled(2);
            moveAssigned = std::move(moved);
            EXPECT_EQ(NamesOf(moveAssigned), Names(c.planks));
            EXPECT_TRUE(moved.empty());

            moveAssigned.clear();
            EXPECT_TRUE(moveAssigned.empty());
            EXPECT_EQ(moveAssigned.begin(), moveAssigned.end());
            moveAssigned.push_back(Plank("after clearing"));
            EXPECT_EQ(NamesOf(moveAssigned), std::vector<std::string>{"after clearing"});
        }
        EXPECT_EQ(Plank::alive, 0) << "every plank made was destroyed once";
    }
}

// Taking planks out keeps the order of the rest, in place or spilled, and an
// element pushed from the list itself while it grows is copied before it moves.
TEST(ShortListTest, ErasingResizingAndPushingItsOwnElementKeepTheOrder) {
    for (size_t n : {3u, 6u}) {
        SCOPED_TRACE(std::to_string(n) + " planks");
        Plank::alive = 0;
        {
            Planks list = Filled(n);
            std::vector<std::string> expected = Names(n);
            ASSERT_EQ(list.size(), list.capacity()) << "full, so the next push grows it";
            list.push_back(list.front());
            expected.push_back(expected.front());
            EXPECT_EQ(NamesOf(list), expected);
            list.erase(list.begin() + 1);
            expected.erase(expected.begin() + 1);
            EXPECT_EQ(NamesOf(list), expected);
            list.resize(2);
            expected.resize(2);
            EXPECT_EQ(NamesOf(list), expected);
            list.resize(5);
            expected.resize(5);
            EXPECT_EQ(NamesOf(list), expected);
            list.pop_back();
            expected.pop_back();
            EXPECT_EQ(NamesOf(list), expected);
            EXPECT_EQ(Plank::alive, 4);
        }
        EXPECT_EQ(Plank::alive, 0);
    }
}

}  // namespace
