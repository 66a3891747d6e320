#include <fstream>

#include "test_world.h"

using namespace engine;

namespace {
struct Sample {
    std::string title;
    int count = 0;
};
void from_json(const nlohmann::json& j, Sample& s) {
    j.at("title").get_to(s.title);
    j.at("count").get_to(s.count);
}

class ResourcesTest : public WorldTest {
  protected:
    ResourcesTest() {
        std::filesystem::create_directories(dataDir / "assets/Settings");
        std::ofstream(dataDir / "assets/Settings/Good.json") << R"({"title":"Sky","count":3})";
        std::ofstream(dataDir / "assets/Settings/Broken.json") << R"({"title":)";
        Resources::SetRoot((dataDir / "assets").string());
    }
};
}  // namespace

TEST_F(ResourcesTest, LoadsSettingsAssetAndReportsMissingOrDamagedOnce) {
    auto good = Resources::Load<Sample>("Settings/Good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->title, "Sky");
    EXPECT_EQ(good->count, 3);
    EXPECT_FALSE(Resources::Load<Sample>("Settings/Missing"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(Resources::Load<Sample>("Settings/Broken"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(Resources::LoadTexture("Nope"), nullptr);
}

TEST_F(ResourcesTest, TemplatesBuildUnderParentWithAwakeHeld) {
    struct Part : Component {
        int designed = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = designed; }
    };
    Resources::RegisterTemplate("Prefabs/Thing", [] {
        auto* root = GameObject::Create("Thing");
        auto* p = root->AddComponent<Part>();
        p->designed = 7;  // a designer field set after AddComponent, before Awake
        return root;
    });
    auto* parent = GameObject::Create("Parent");
    GameObject* thing = Resources::Instantiate("Prefabs/Thing", &parent->transform());
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->transform().parent(), &parent->transform());
    EXPECT_EQ(thing->GetComponent<Part>()->seenInAwake, 7);
    EXPECT_EQ(Resources::Instantiate("Prefabs/Unknown"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefabs/Unknown"));
}
