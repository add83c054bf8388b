/*
 * Parses JSON templates held in strings and checks what comes out: a usable copy for a good one, a
 * null result and a logged message for a bad one. The fixture fills a component registry and hands
 * it to the asset database that both tests parse with. The good panel is instantiated under the
 * canvas, and its fields and the references between its objects are compared with the JSON.
 */
#include "engine/ui/ui_assets.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/asset_source.h"
#include "engine/core/log.h"
#include "engine/input/collider2d.h"
#include "engine/input/input_assets.h"
#include "engine/input/touch_selectable.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

class UiAssetsTest : public UiFixture {
 protected:
  // The panel mixes UI and input components, so both sets are registered next to the asset ones
  // before a template is parsed. The temporary folder only gives the database a source to be built
  // with, as the templates themselves come from strings.
  UiAssetsTest() {
    auto registry = std::make_shared<ComponentRegistry>();
    RegisterAssetComponents(*registry);
    RegisterUiComponents(*registry);
    RegisterInputComponents(*registry);
    database_ =
        std::make_shared<AssetDatabase>(MakeFolderSource(std::filesystem::temp_directory_path()), registry);
  }
  std::shared_ptr<AssetDatabase> database_;
};

// References are written as paths from the object that holds the component: "." is that object
// itself and "Fill" is its child. Enum values are plain numbers; by the expectations below,
// imageType 2 is Sliced, childAlignment 4 is MiddleCenter and selectOn 2 is FingerHold.
constexpr const char* kPanel = R"({
  "name": "SettingView",
  "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "offsetMin": [10, 20], "offsetMax": [-10, -20]},
  "components": [{"type": "UiImage", "color": [0, 0, 0, 0.5], "raycastTarget": true, "imageType": 2,
                  "sliceBorder": [1, 2, 3, 4], "sliceScale": 0.5,
                  "material": {"_Color": [1, 0.5, 0.5, 1], "_EmissionColor": "#00000000"}},
                 {"type": "CanvasGroup", "alpha": 0.8},
                 {"type": "VerticalLayoutGroup", "padding": [1, 2, 3, 4], "spacing": 6, "childAlignment": 4,
                  "childControlWidth": true, "childForceExpandHeight": false}],
  "children": [
    {"name": "BgClick", "transform": {"type": "RectTransform", "sizeDelta": [200, 80]},
     "components": [{"type": "UiImage"},
                    {"type": "Button", "targetGraphic": ".", "interactable": false}]},
    {"name": "EffectVolumeSlider", "transform": {"type": "RectTransform", "sizeDelta": [400, 40]},
     "components": [{"type": "Slider", "value": 0.3, "maxValue": 2, "fillRect": "Fill"}],
     "children": [{"name": "Fill", "transform": {"type": "RectTransform"}, "components": [{"type": "UiImage"}]}]},
    {"name": "EnemyTap", "components": [{"type": "BoxCollider2D", "size": [2, 3], "offset": [0.5, 0]},
                                       {"type": "TouchSelectable", "selectOn": 2, "holdTime": 0.5}]}
  ]
})";

TEST_F(UiAssetsTest, TemplateBuildsControlsWithTheirReferences) {
  const TemplatePtr panel = database_->ParseTemplate(kPanel, "UI/SettingView.json", "SettingView");
  ASSERT_NE(panel, nullptr);
  // The panel's anchors stretch it over its parent, so its size can only be checked under a parent
  // of known size.
  GameObject* copy = Instantiate(*panel, canvas_->transform());
  ASSERT_NE(copy, nullptr);

  auto* rect = dynamic_cast<RectTransform*>(copy->transform());
  ASSERT_NE(rect, nullptr);
  // The offsets take 10 from the left and right and 20 from the top and bottom of the 1080 x 1920
  // canvas.
  EXPECT_EQ(rect->GetSize(), (Vector2{1080 - 20, 1920 - 40}));
  EXPECT_EQ(copy->GetComponent<UiImage>()->color, (Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(copy->GetComponent<UiImage>()->GetMaterialColor("_Color"), (Color{1, 0.5f, 0.5f, 1}));
  EXPECT_EQ(copy->GetComponent<UiImage>()->type, UiImage::Type::Sliced);
  EXPECT_EQ(copy->GetComponent<UiImage>()->sliceBorder, (SliceBorder{1, 2, 3, 4}));
  EXPECT_EQ(copy->GetComponent<UiImage>()->sliceScale, 0.5f);
  auto* group = copy->GetComponent<VerticalLayoutGroup>();
  EXPECT_EQ(group->padding.bottom, 4);
  EXPECT_EQ(group->childAlignment, TextAnchor::MiddleCenter);
  EXPECT_FALSE(group->childForceExpandHeight);

  GameObject* bg = copy->FindChild("BgClick");
  auto* button = bg->GetComponent<Button>();
  EXPECT_EQ(button->targetGraphic.Get(), bg->GetComponent<UiImage>()) << "points at the copy's own image";
  EXPECT_FALSE(button->GetInteractable());

  auto* slider = copy->FindChild("EffectVolumeSlider")->GetComponent<Slider>();
  EXPECT_EQ(slider->GetValue(), 0.3f);
  EXPECT_EQ(slider->fillRect.Get(), copy->FindChild("EffectVolumeSlider/Fill")->transform());

  GameObject* tap = copy->FindChild("EnemyTap");
  EXPECT_EQ(tap->GetComponent<TouchSelectable>()->selectOn, SelectType::FingerHold);
  EXPECT_EQ(tap->GetComponent<BoxCollider2D>()->size, (Vector2{2, 3}));
}

TEST_F(UiAssetsTest, BadPropertiesNameTheFileAndPlace) {
  // The expected text is a part of the message: either the JSON path of the component or property
  // at fault, or the words that explain it. 2147483648 is one more than a signed 32-bit integer
  // can hold, and it has to be reported at its property.
  struct Case {
    std::string json;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {R"({"components": [{"type": "UiImage", "colour": [1, 1, 1]}]})", "/components/0"},
      {R"({"components": [{"type": "VerticalLayoutGroup", "padding": [1, 2]}]})",
       "expected four numbers: left, right, top, bottom"},
      {R"({"components": [{"type": "Slider", "fillRect": "Nowhere"}]})",
       "reference \"Nowhere\" finds no object"},
      {R"({"components": [{"type": "TouchSelectable", "holdTime": "long"}]})", "/components/0/holdTime"},
      {R"({"components": [{"type": "UiImage", "sliceBorder": [40, 40, 40]}]})",
       "expected four numbers of pixels: left, right, top, bottom"},
      {R"({"components": [{"type": "UiImage", "sliceBorder": [40, -1, 40, 40]}]})",
       "a slice border is 0 pixels or more, not -1"},
      {R"({"components": [{"type": "UiImage", "sliceBorder": [40, 2147483648, 40, 40]}]})",
       "/components/0/sliceBorder"},
      {R"({"components": [{"type": "UiImage", "imageType": 3}]})", "/components/0/imageType"},
  };
  for (const Case& c : cases) {
    // Each case has its own capture, so that a message from an earlier case can't satisfy the
    // checks of this one.
    LogCapture log;
    EXPECT_EQ(database_->ParseTemplate(c.json, "UI/Broken.json", "Broken"), nullptr) << c.json;
    EXPECT_TRUE(log.Contains("UI/Broken.json")) << c.json;
    // A failure also prints the first logged text; the test for an empty list is needed because
    // front() requires an element.
    EXPECT_TRUE(log.Contains(c.expected)) << c.json << "\n"
                                          << (log.Texts().empty() ? "" : log.Texts().front());
  }
}

}  // namespace
}  // namespace engine
