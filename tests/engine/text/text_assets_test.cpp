/*
 * Parses JSON templates into text components and checks the values that arrive, then checks that a
 * bad value fails the load with a message that says where it is. The fixture registers the asset
 * and text components in one registry and hands it to the database, which needs them to resolve
 * the "type" names. The tests pass their JSON directly as a string.
 */
#include "engine/text/text_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/asset_source.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/rich_text_label.h"

namespace engine {
namespace {

class TextAssetsTest : public ::testing::Test {
 protected:
  TextAssetsTest() {
    auto registry = std::make_shared<ComponentRegistry>();
    RegisterAssetComponents(*registry);
    RegisterTextComponents(*registry);
    database_ =
        std::make_shared<AssetDatabase>(MakeFolderSource(std::filesystem::temp_directory_path()), registry);
  }
  World world_;
  std::shared_ptr<AssetDatabase> database_;
};

TEST_F(TextAssetsTest, TemplatesBuildTextComponents) {
  const TemplatePtr made = database_->ParseTemplate(R"({
    "name": "TextPro",
    "components": [{"type": "RichTextLabel", "text": "<b>攻击</b>", "fontSize": 40, "alignment": 4,
                    "enableWordWrapping": false, "color": [1, 0, 0, 1]}],
    "children": [{"name": "InsUI", "components": [{"type": "TextMesh", "text": "12", "characterSize": 0.03,
                                                  "fontSize": 100, "anchor": 4, "sortingOrder": 5}]}]
  })",
                                                    "UI/TextPro.json", "TextPro");
  ASSERT_NE(made, nullptr);
  auto* label = made->GetComponent<RichTextLabel>();
  EXPECT_EQ(label->GetText(), "<b>攻击</b>");
  EXPECT_EQ(label->GetFontSize(), 40);
  // The same number 4 is used twice: here it becomes one TextAnchor, while the mesh below splits
  // it into a horizontal and a vertical part.
  EXPECT_EQ(label->GetAlignment(), TextAnchor::MiddleCenter);
  EXPECT_FALSE(label->GetEnableWordWrapping());
  EXPECT_EQ(label->color, Color::Red());
  auto* mesh = made->FindChild("InsUI")->GetComponent<TextMesh>();
  EXPECT_EQ(mesh->GetText(), "12");
  EXPECT_FLOAT_EQ(mesh->GetCharacterSize(), 0.03f);
  EXPECT_EQ(mesh->GetAnchor(), (TextAlignment{HorizontalAlignment::Center, VerticalAlignment::Middle}));
  EXPECT_EQ(mesh->GetSortingOrder(), 5);
}

TEST_F(TextAssetsTest, AnAlignmentOutOfRangeIsALoadError) {
  // The capture has to exist before the parse, or the message would be missed.
  LogCapture log;
  EXPECT_EQ(database_->ParseTemplate(R"({"components": [{"type": "RichTextLabel", "alignment": 9}]})",
                                     "UI/Broken.json", "Broken"),
            nullptr);
  EXPECT_TRUE(log.Contains("UI/Broken.json"));
  // The path counts components from 0, so it leads to the exact field in the JSON.
  EXPECT_TRUE(log.Contains("/components/0/alignment"));
}

}  // namespace
}  // namespace engine
