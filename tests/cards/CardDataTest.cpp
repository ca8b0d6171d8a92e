/*
 * Checks how card data is loaded from asset files and how faulty data is refused. The fixture
 * copies the card folders to a temporary content root, and the tests write their own scene or card
 * file there and load it. Faults are judged by the text of the last load error, which must name
 * the place as well as the problem. The content root and loaded assets are global, so they are
 * switched at the start and put back at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Picture.h"
#include "game/Game.h"
#include "game/cards/CardData.h"
#include "game/core/GameData.h"

using namespace engine;
using namespace Tessarin;
namespace fs = std::filesystem;

namespace {

// A content folder holding the shipped card kinds, their pictures and backgrounds,
// and a scene with one GameData object whose card lists each test writes.
class CardDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        RegisterGameTypes();
        // Remembered before the root is changed, as it is both the source of the copies and what
        // TearDown restores.
        shipped = Resources::Root();
        // The test's name and the process number keep tests that run at the same time out of each
        // other's folder, which TearDown deletes whole.
        dir = fs::temp_directory_path() /
              ("bombtrail-cards-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        for (const char* sub : {"Cards", "Pictures/Cards", "Materials/Cards"}) {
            fs::create_directories(dir / sub);
            fs::copy(shipped / sub, dir / sub, fs::copy_options::recursive);
        }
        fs::create_directories(dir / "Scenes");
        Resources::SetRoot(dir);
        // Drops assets loaded under the former root, so the tests read the copies.
        Assets::UnloadAll();
    }
    void TearDown() override {
        // The folder goes last, once nothing is loaded from it and the root points elsewhere
        // again.
        Assets::UnloadAll();
        Resources::SetRoot(shipped);
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load follows. An existing file is replaced.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
    // Loads a scene with a GameData of these lists; the GameData, or null with Assets::LastError() set.
    Main::GameData* LoadData(const std::string& cards, const std::string& materials) {
        // The two lists are pasted in as raw JSON, which lets a case pass a short list or a null
        // entry that typed values could not express.
        Write("Scenes/Data.json", R"({"type": "Scene", "objects": [{"name": "GameData", "components": [
            {"type": "GameData", "fields": {"CardDatas": )" + cards + R"(, "CardBgMaterials": )" + materials + "}}]}]}");
        if (!Assets::LoadScene("Scenes/Data", scene)) return nullptr;
        return scene.FindObjectOfType<Main::GameData>(true);
    }

    fs::path shipped, dir;
    Runtime rt;
    // Holds a pointer to the runtime, so it must stay declared after it: it is then built later
    // and destroyed earlier.
    Scene scene{&rt, "Data", false};
    const std::string cards = R"(["Cards/POWER", "Cards/DISTANCE", "Cards/GUIDED", "Cards/DOUBLE", "Cards/SIZE"])";
    const std::string materials =
        R"(["Materials/Cards/POWER", "Materials/Cards/DISTANCE", "Materials/Cards/GUIDED", "Materials/Cards/DOUBLE", "Materials/Cards/SIZE"])";
};

TEST_F(CardDataTest, ShippedKindsLoadInKindOrderWithTheirPictures) {
    Main::GameData* data = LoadData(cards, materials);
    ASSERT_TRUE(data) << Assets::LastError();
    // The kinds are numbered 0 to 4 and serve as the index into both lists, which is why the order
    // in the files matters.
    for (int i = 0; i < 5; ++i) {
        auto kind = static_cast<CardUpgradeType>(i);
        const CardData& card = data->CardDatas[kind];
        EXPECT_EQ(card.CardType, kind);
        EXPECT_FALSE(card.Stats.empty());
        // The card stores a path, so loading the picture is what proves that the file exists and
        // can be read.
        EXPECT_TRUE(Pictures::Load(card.CardTexTure)) << card.CardTexTure;
        EXPECT_EQ(data->CardBgMaterials[kind].Path(), "Materials/Cards/" + CardTypeName(kind));
    }
    EXPECT_GE(data->CardDatas[CardUpgradeType::DISTANCE].Stats.size(), 3u) << "slot tiers 0 to 2";
    EXPECT_GE(data->CardDatas[CardUpgradeType::SIZE].Stats.size(), 3u) << "slot tiers 0 to 2";
    EXPECT_THROW(data->CardDatas[CardUpgradeType::Empty], MissingReferenceError) << "Empty is no card";
}

TEST_F(CardDataTest, ListsOutOfKindOrderOrShortOfKindsAreRefusedNamingTheAsset) {
    // The shared start of the messages names file, object and component; the cases add the field
    // and the fault.
    const std::string at = R"(Scenes/Data.json: object "GameData", component GameData, )";
    struct Case {
        const char* what;
        std::string cards, materials, expected;
    };
    // Entries are counted from 0 in the messages: swapping GUIDED and DOUBLE is reported at entry
    // 2, the first one out of place.
    const Case cases[] = {
        {"two kinds swapped",
         R"(["Cards/POWER", "Cards/DISTANCE", "Cards/DOUBLE", "Cards/GUIDED", "Cards/SIZE"])", materials,
         at + R"(field "CardDatas": entry 2 is "Cards/DOUBLE", the data of DOUBLE, where GUIDED belongs)"},
        {"a kind missing", R"(["Cards/POWER", "Cards/DISTANCE", "Cards/GUIDED", "Cards/DOUBLE"])", materials,
         at + R"(field "CardDatas": needs one entry per card kind (POWER, DISTANCE, GUIDED, DOUBLE, SIZE), has 4)"},
        {"an empty entry", R"(["Cards/POWER", null, "Cards/GUIDED", "Cards/DOUBLE", "Cards/SIZE"])", materials,
         at + R"(field "CardDatas": entry 1 (DISTANCE) is empty)"},
        {"backgrounds short", cards, R"(["Materials/Cards/POWER"])",
         at + R"(field "CardBgMaterials": needs one entry per card kind (POWER, DISTANCE, GUIDED, DOUBLE, SIZE), has 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases write to the same scene path in turn, so what the last one loaded is dropped
        // first.
        Assets::UnloadAll();
        EXPECT_FALSE(LoadData(c.cards, c.materials));
        EXPECT_NE(Assets::LastError().find(c.expected), std::string::npos) << Assets::LastError();
        // A refused scene must leave no objects behind. The same scene object also serves the next
        // case, so leftovers would mix into it.
        EXPECT_EQ(scene.ObjectCount(), 0u);
    }
}

TEST_F(CardDataTest, BrokenCardKindNamesItsFileAndProblem) {
    struct Case {
        const char* what;
        std::string fields, expected;
    };
    // One field is broken per case and the others are valid, so the message can be tied to that
    // fault. Kind 5 is the first number past SIZE, which is 4.
    const Case cases[] = {
        {"no stats", R"({"CardType": 0, "Stats": [], "CardTexTure": "Pictures/Cards/POWER.png"})", "Stats is empty"},
        {"not a card kind", R"({"CardType": 5, "Stats": [1], "CardTexTure": "Pictures/Cards/POWER.png"})",
         "CardType 5 is not a card kind"},
        {"no picture", R"({"CardType": 0, "Stats": [1], "CardTexTure": "Pictures/Cards/None.png"})",
         "CardTexTure \"Pictures/Cards/None.png\" is no picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Assets::UnloadAll();
        Write("Cards/Bad.json", R"({"type": "CardData", "fields": )" + c.fields + "}");
        EXPECT_FALSE(Assets::Load<CardData>("Cards/Bad"));
        // The file and the problem are searched for separately, which leaves the wording between
        // them free.
        EXPECT_NE(Assets::LastError().find("Cards/Bad"), std::string::npos) << Assets::LastError();
        EXPECT_NE(Assets::LastError().find(c.expected), std::string::npos) << Assets::LastError();
    }
}

TEST_F(CardDataTest, MissingStatNamesTheCardKind) {
    auto distance = Assets::Load<CardData>("Cards/DISTANCE");
    ASSERT_TRUE(distance);
    EXPECT_FLOAT_EQ(distance->Stat(0), distance->Stats[0]);
    try {
        // Far beyond the list, so the call has to throw. If it returns, the next line records the
        // failure; an exception of another type is not caught here and fails the test too.
        distance->Stat(99);
        ADD_FAILURE() << "tier 99 has no value";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Cards/DISTANCE"), std::string::npos) << e.what();
    }
}

}  // namespace
