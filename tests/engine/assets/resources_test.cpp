/*
 * Covers loading JSON settings, building objects from registered templates and decoding textures,
 * including what is logged when a load fails. The fixture writes its files under dataDir and
 * points Resources at that assets folder, so the names in the tests are relative to it and carry
 * no extension. Failed loads return an empty result and log an error instead of throwing.
 */
#include <fstream>

#include "test_world.h"

using namespace engine;

namespace {
struct Sample {
    std::string title;
    int count = 0;
};
// The JSON library finds this by argument-dependent lookup, so it has to stay in Sample's
// namespace. at() throws when a key is absent, so a file without "count" does not quietly keep the
// default 0.
void from_json(const nlohmann::json& j, Sample& s) {
    j.at("title").get_to(s.title);
    j.at("count").get_to(s.count);
}

class ResourcesTest : public WorldTest {
  protected:
    ResourcesTest() {
        // The folders come first because ofstream does not create them. The streams are
        // temporaries that close at the end of their statement, so the files are complete before a
        // test reads them.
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
    // The count is cumulative: one error for the missing file, a second for the damaged one.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(Resources::LoadTexture("Nope"), nullptr);
}

TEST_F(ResourcesTest, TemplatesBuildUnderParentWithAwakeHeld) {
    struct Part : Component {
        int designed = 0;
        // The start value keeps three outcomes apart: -1 if Awake never ran, 0 if it ran inside
        // AddComponent, 7 if it was held until the builder had finished.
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

// A 2×2 RGBA picture: red, half-clear green / blue, clear white.
constexpr unsigned char kTwoByTwoPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x15, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x08, 0x1b, 0x18, 0x80, 0x34, 0x08, 0x30, 0x00, 0x00, 0x43, 0xd3, 0x08, 0x79, 0xc9, 0x15,
    0x1c, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST_F(ResourcesTest, TexturesReadAsRgbaRowsTopFirstAndDamagedOnesSayWhich) {
    std::filesystem::create_directories(dataDir / "assets/Images");
    // Binary mode keeps the 0x0a bytes as they are on platforms that translate line ends.
    std::ofstream(dataDir / "assets/Images/Tiles.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kTwoByTwoPng), sizeof kTwoByTwoPng);
    // Just the first 40 bytes are written: the file is found but breaks off, which must give a
    // different message from a missing one.
    std::ofstream(dataDir / "assets/Images/Torn.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kTwoByTwoPng), 40);

    const auto tiles = Resources::LoadTexture("Images/Tiles");
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->path, "Images/Tiles");
    EXPECT_EQ(tiles->width, 2);
    EXPECT_EQ(tiles->height, 2);
    // Four bytes per pixel, upper row first. The half-clear green stays 0, 255, 0 with alpha 128,
    // and the clear white keeps its 255s, so colours are not multiplied by alpha.
    const std::vector<uint8_t> expected = {255, 0, 0,   255, 0,   255, 0,   128,
                                           0,   0, 255, 255, 255, 255, 255, 0};
    EXPECT_EQ(tiles->rgba, expected);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    EXPECT_FALSE(Resources::LoadTexture("Images/Torn"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "texture 'Images/Torn' cannot be read"));
    EXPECT_FALSE(Resources::LoadTexture("Images/Gone"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "texture 'Images/Gone' not found"));
}
