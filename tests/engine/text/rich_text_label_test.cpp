/*
 * Checks how a label wraps and measures its text, what it draws, and that a copy is laid out like
 * its original. The fixture puts one label under a canvas, in a rectangle of 100 x 200 with font
 * size 20. Measurements are read straight from the label, while colours and positions are read
 * from the recording backend after a loop frame.
 */
#include "engine/ui/rich_text_label.h"

#include <gtest/gtest.h>

#include "engine/platform/headless/headless_platform.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_service.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace engine {
namespace {

class RichTextLabelTest : public ::testing::Test {
 protected:
  RichTextLabelTest() {
    world_.Service<PlatformService>().Attach(&platform_);
    world_.Service<RenderService>().AttachBackend(&backend_);
    Ui::Service();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* object = GameObject::Create("Text", canvas);
    rect_ = object->ReplaceTransform<RectTransform>();
    rect_->SetSizeDelta({100, 200});
    label_ = object->AddComponent<RichTextLabel>();
    label_->SetFontSize(20);
  }
  // Declared before the world, so the font is in place before any label exists and stays until the
  // world is gone. Its fixed widths make the expected sizes simple sums.
  Installation<FontProvider> font_{std::make_shared<FixedFontProvider>()};
  World world_;
  HeadlessPlatform platform_{{1080, 1920}};
  RecordingBackend backend_{{1080, 1920}};
  FrameLoop loop_{world_};
  RectTransform* rect_ = nullptr;
  RichTextLabel* label_ = nullptr;
};

TEST_F(RichTextLabelTest, WrapsInItsRectangleAndReportsItsRenderedSize) {
  // Seven ideographs of 20 make 140 on one line; the tags take no room. At a width of 100 five fit
  // and two move to a second line, so the height is 2 x 20 = 40.
  label_->SetText("攻击力提升了<color=red>十</color>");
  EXPECT_FLOAT_EQ(label_->GetRenderedWidth(), 100) << "five ideographs of 20 fit in 100";
  EXPECT_FLOAT_EQ(label_->GetRenderedHeight(), 40);
  EXPECT_FLOAT_EQ(label_->GetPreferredWidth(), 140);
  rect_->SetSizeDelta({300, 200});
  label_->ForceMeshUpdate();
  EXPECT_FLOAT_EQ(label_->GetRenderedHeight(), 20) << "a wider rectangle takes it on one line";
  // With wrapping off, the narrower rectangle set next doesn't break the line, which keeps its
  // full 140.
  label_->SetEnableWordWrapping(false);
  rect_->SetSizeDelta({50, 200});
  EXPECT_FLOAT_EQ(label_->GetRenderedWidth(), 140);
}

TEST_F(RichTextLabelTest, DrawsThroughItsCanvasWithColourAndAlpha) {
  label_->SetText("a<color=#FF0000FF>b</color>");
  label_->color = {0, 0, 1, 0.5f};
  loop_.RunFrame(0.016f);
  const auto& quads = backend_.LastFrame().Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].tint, (Color{0, 0, 1, 0.5f}));
  // The tag's alpha FF is 1, and times the label's 0.5 it gives 0.5.
  EXPECT_EQ(quads[1].tint, (Color{1, 0, 0, 0.5f})) << "a tag's colour keeps the label's alpha";
  // At zero alpha the label adds no quads at all, not transparent ones.
  label_->color.a = 0;
  loop_.RunFrame(0.016f);
  EXPECT_TRUE(backend_.LastFrame().Quads().empty());
}

TEST_F(RichTextLabelTest, ACopyLaysItsTextOutAsTheOriginalDoes) {
  struct Case {
    const char* name;
    TextAnchor alignment;
    bool wrap;
  };
  const Case cases[] = {
      {"centred", TextAnchor::MiddleCenter, false},
      {"lower right", TextAnchor::LowerRight, true},
      {"upper left", TextAnchor::UpperLeft, true},
  };
  for (const Case& c : cases) {
    label_->SetText("ab");
    label_->SetAlignment(c.alignment);
    label_->SetEnableWordWrapping(c.wrap);
    // The copy goes under the same parent; under another one, equal layout wouldn't have to give
    // equal centres.
    GameObject* copy = Instantiate(*label_->gameObject(), label_->transform()->GetParent());
    loop_.RunFrame(0.016f);
    const auto& quads = backend_.LastFrame().Quads();
    ASSERT_EQ(quads.size(), 4u) << c.name;
    // The original's two letters come first in the frame and the copy's two after them, so quads 0
    // and 2 are the same letter.
    EXPECT_EQ(quads[2].center, quads[0].center)
        << c.name << ": the copy's first letter stands where the original's does";
    EXPECT_EQ(quads[3].center, quads[1].center) << c.name;
    // Removed at once, so the next case starts with one label and counts four quads, not six.
    DestroyImmediate(copy);
  }
}

}  // namespace
}  // namespace engine
