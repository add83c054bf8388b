// The layout panels: children strung out around each other with the container fitted to their
// bounds, the cut text, the grid container, the item views and the scroll list.

#include "game/ui/prompt/layout_widgets.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/core/res_mgr.h"
#include "game/ui/prompt/prompt_fixture.h"

using namespace torchfall;

namespace {

// Writes one small JSON asset per widget; the tests load them by name and start them by hand.
// Child names are part of the contract, because the tests check which object each widget picked
// up.
class LayoutWidgetsTest : public prompt_test::PromptWorld {
 protected:
  LayoutWidgetsTest() : PromptWorld("layout-widgets") {
    const std::string centred = R"("transform": { "type": "RectTransform", "sizeDelta": [10, 10] })";
    // The panel gets the two parts it works with: an empty "Parent" that takes the added children
    // and a "BgImage" that is resized along with it.
    Write("Chain", R"({ "name": "Chain", )" + centred + R"(, "components": [ { "type": "NodeAddChildBase" } ],
      "children": [ { "name": "BgImage", )" +
                       centred +
                       R"(, "components": [ { "type": "UiImage" } ] },
                    { "name": "Parent", )" +
                       centred + R"( } ] })");
    // The label sits on the panel's own object and the picture on a child. "Close" carries a
    // button so that a test can prove it is left unregistered.
    Write("CutText", R"({ "name": "CutText", )" + centred + R"(,
      "components": [ { "type": "RichTextLabel" }, { "type": "UIProCutText" } ],
      "children": [ { "name": "CutImage", )" +
                         centred +
                         R"(, "components": [ { "type": "UiImage" } ] },
                    { "name": "Close", )" +
                         centred +
                         R"(, "components": [ { "type": "UiImage" }, { "type": "Button" } ] } ] })");
    // Has the widget but neither a label nor a picture, for the case where there is nothing to
    // find.
    Write("BareCutText",
          R"({ "name": "BareCutText", )" + centred + R"(, "components": [ { "type": "UIProCutText" } ] })");
    // Three 100-wide cells side by side, 10 apart, from the left edge of a 400-wide grid.
    std::string cells;
    for (int i = 0; i < 3; ++i) {
      // The doubled braces are fmt's escape for literal ones in JSON. The first argument puts a
      // comma before each cell but the first, so the list stays valid.
      cells += fmt::format(
          R"({}{{ "name": "Cell{}", "transform": {{ "type": "RectTransform", "sizeDelta": [100, 50] }},
        "components": [ {{ "type": "UiImage" }}, {{ "type": "Button" }} ] }})",
          i == 0 ? "" : ", ", i);
    }
    // Without forced expansion the cells keep their width of 100: three of them and two gaps take
    // 320 of the 400, packed from the left edge.
    Write("Grid", R"({ "name": "Grid", "transform": { "type": "RectTransform", "sizeDelta": [400, 50] },
      "components": [ { "type": "HorizontalLayoutGroup", "spacing": 10, "childForceExpandWidth": false },
                      { "type": "UIProGridGroup" } ],
      "children": [ )" +
                      cells + " ] }");
    Write("ObjView", R"({ "name": "ObjView", )" + centred + R"(,
      "components": [ { "type": "UiImage" }, { "type": "Button" }, { "type": "UIProObjView" } ],
      "children": [ { "name": "Name", )" +
                         centred +
                         R"(, "components": [ { "type": "RichTextLabel" } ] },
                    { "name": "Icon", )" +
                         centred +
                         R"(, "components": [ { "type": "UiImage" } ] },
                    { "name": "NameBG", )" +
                         centred + R"(, "components": [ { "type": "UiImage" } ] } ] })");
    // The item picture is nested inside the background image, so the widget has to look deeper
    // than its direct children to find it.
    Write("ObjViewNode", R"({ "name": "ObjViewNode", )" + centred +
                             R"(, "components": [ { "type": "UIProObjViewNode" } ],
      "children": [ { "name": "名字", )" +
                             centred +
                             R"(, "components": [ { "type": "RichTextLabel" } ] },
                    { "name": "品质", )" +
                             centred +
                             R"(, "components": [ { "type": "RichTextLabel" } ] },
                    { "name": "道具背景图", )" +
                             centred +
                             R"(, "components": [ { "type": "UiImage" }, { "type": "Button" } ],
                      "children": [ { "name": "道具图片", )" +
                             centred + R"(, "components": [ { "type": "UiImage" } ] } ] } ] })");
    Write("List", R"({ "name": "List", "transform": { "type": "RectTransform", "sizeDelta": [600, 340] },
      "components": [ { "type": "ScrollRect", "content": "Content" }, { "type": "UIProScrollRect" } ],
      "children": [ { "name": "Content", )" +
                      centred + R"( } ] })");
    // Lacks a ScrollRect, so the list has no content object to put its nodes in.
    Write("NoScroll",
          R"({ "name": "NoScroll", "transform": { "type": "RectTransform", "sizeDelta": [600, 340] },
      "components": [ { "type": "UIProScrollRect" } ] })");
  }

  // Loads an instance but does not start it; tests call OnStart themselves so they can look at the
  // state before it. A failed load is recorded and null is returned, so callers have to assert on
  // the result before using it.
  template <class T>
  T* Make(const std::string& name) {
    T* made = ResMgr::GetInstance()->LoadIns<T>(name);
    EXPECT_NE(made, nullptr) << name;
    return made;
  }

  // Creates an object with a rect transform of the given size and no parent set, ready to be
  // handed to a widget.
  static engine::RectTransform* Box(const std::string& name, engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* rect = object->ReplaceTransform<engine::RectTransform>();
    rect->SetSizeDelta(size);
    return rect;
  }
};

TEST_F(LayoutWidgetsTest, ChildrenArePlacedBesideTheLastOneAndTheContainerFitsTheirBounds) {
  struct Case {
    const char* name;
    std::vector<NodeAddChildType> after_first;  // the types of the children after the first
    engine::Vector2 last_at;                    // where the last child is placed
    float left, right, top, down;
    engine::Vector2 container_at;
  };
  // All boxes are 100 by 40 and the first sits at zero. To the right, the next one goes to x = 50
  // + 50 = 100 and is raised by half a height to y = 20; on top it goes to y = 20 + 20 = 40. In
  // the expected bounds, the left edge is a full width from the outermost child's position (0 -
  // 100 = -100) and the right edge half a width (100 + 50 = 150).
  const std::vector<Case> cases = {
      {"right", {NodeAddChildType::Right}, {100, 20}, -100, 150, 40, -20, {25, 10}},
      {"left", {NodeAddChildType::Left}, {-100, 20}, -200, 50, 40, -20, {-75, 10}},
      {"top", {NodeAddChildType::Top}, {0, 40}, -100, 50, 60, -20, {-25, 20}},
      {"down", {NodeAddChildType::Down}, {0, -40}, -100, 50, 20, -60, {-25, -20}},
      {"no member: on the last one", {static_cast<NodeAddChildType>(9)}, {0, 0}, -100, 50, 20, -20, {-25, 0}},
      {"right then down: beside the second",
       {NodeAddChildType::Right, NodeAddChildType::Down},
       {100, -20},
       -100,
       150,
       40,
       -40,
       {25, 0}},
      {"only the first", {}, {0, 0}, -100, 50, 20, -20, {-25, 0}},
  };
  for (const Case& c : cases) {
    auto* chain = Make<NodeAddChildBase>("Chain");
    ASSERT_NE(chain, nullptr) << c.name;
    chain->OnStart();
    ASSERT_TRUE(chain->Parent && chain->BgImage) << c.name;
    // Before any child is added, the "last one" is the panel's own rect, so the reference is never
    // empty after the start.
    EXPECT_EQ(chain->leftRectTrans.Get(), Rect(chain)) << c.name << ": the panel itself before any child";
    engine::RectTransform* first = Box("First", {100, 40});
    // An odd position and scale, so the checks below pass only if AddChild resets both.
    first->SetLocalPosition({300, -80, 0});
    first->SetLocalScale({2, 2, 1});
    // The direction given for the first child does not move it, since it has no neighbour yet: it
    // sits at zero although Left is passed.
    chain->AddChild("First", first, NodeAddChildType::Left);
    EXPECT_EQ(first->GetParent(), chain->Parent.Get()) << c.name;
    EXPECT_EQ(first->GetLocalPosition(), (engine::Vector3{0, 0, 0}))
        << c.name << ": the first child sits at zero";
    EXPECT_EQ(first->GetLocalScale(), (engine::Vector3{1, 1, 1})) << c.name;
    // With no further children this remains the first one, which is how the "only the first" case
    // is checked by the same code.
    engine::RectTransform* last = first;
    for (std::size_t i = 0; i < c.after_first.size(); ++i) {
      last = Box(fmt::format("Next{}", i), {100, 40});
      chain->AddChild(last->gameObject()->GetName(), last, c.after_first[i]);
    }
    EXPECT_EQ(chain->leftRectTrans.Get(), last) << c.name;
    EXPECT_EQ(last->GetAnchoredPosition(), c.last_at) << c.name;
    EXPECT_EQ(chain->l_left, c.left) << c.name;
    EXPECT_EQ(chain->l_right, c.right) << c.name;
    EXPECT_EQ(chain->l_top, c.top) << c.name;
    EXPECT_EQ(chain->l_down, c.down) << c.name;
    // The container spans the bounds and sits at their midpoint. For "right" that is 150 + 100 =
    // 250 by 40 + 20 = 60, centred at ((-100 + 150) / 2, (40 - 20) / 2) = (25, 10).
    const engine::Vector2 size{c.right - c.left, c.top - c.down};
    EXPECT_EQ(chain->Parent->GetSize(), size) << c.name;
    EXPECT_EQ(chain->Parent->GetAnchoredPosition(), c.container_at) << c.name;
    EXPECT_EQ(chain->BgImage->rectTransform()->GetSize(), size)
        << c.name << ": the background fits the container";
  }
}

TEST_F(LayoutWidgetsTest, TheCutTextFindsItsPartsWithoutRegisteringControls) {
  struct Case {
    const char* name;
    const char* resource;
    bool has_text;
    bool has_image;
  };
  const std::vector<Case> cases = {
      {"text with its picture", "CutText", true, true},
      {"neither text nor picture: setting a text does nothing", "BareCutText", false, false},
  };
  for (const Case& c : cases) {
    auto* cut = Make<UIProCutText>(c.resource);
    ASSERT_NE(cut, nullptr) << c.name;
    cut->OnStart();
    // Called for both assets: on the bare one it must do nothing rather than reach through the
    // missing label.
    cut->SetText("火光 7 回合后熄灭");
    EXPECT_EQ(static_cast<bool>(cut->CutText), c.has_text) << c.name;
    EXPECT_EQ(static_cast<bool>(cut->CutImage), c.has_image) << c.name;
    if (c.has_text) {
      EXPECT_EQ(cut->CutText->GetText(), "火光 7 回合后熄灭") << c.name;
      EXPECT_EQ(cut->CutText->gameObject(), cut->gameObject()) << c.name << ": the text is its own";
    }
    if (c.has_image) {
      EXPECT_EQ(cut->CutImage->gameObject()->GetName(), "CutImage") << c.name;
    }
    // The first asset does contain a button, so an empty dictionary shows that this widget skips
    // the usual registration of controls.
    EXPECT_TRUE(cut->controlDic.empty()) << c.name << ": the close button is not registered";
  }
}

TEST_F(LayoutWidgetsTest, ItemViewsFindTheirPartsAndOnlyTheListNodeRegistersControls) {
  auto* view = Make<UIProObjView>("ObjView");
  ASSERT_NE(view, nullptr);
  view->OnStart();
  ASSERT_TRUE(view->l_Button && view->l_TextName && view->l_Image && view->l_BgImage);
  EXPECT_EQ(view->l_Button->gameObject(), view->gameObject());
  EXPECT_EQ(view->l_TextName->gameObject()->GetName(), "Name");
  EXPECT_EQ(view->l_Image->gameObject()->GetName(), "Icon");
  EXPECT_EQ(view->l_BgImage->gameObject()->GetName(), "NameBG");
  // The view has a button on its own object, yet nothing is registered for it, unlike the list
  // node below.
  EXPECT_TRUE(view->controlDic.empty()) << "whoever shows the view listens to its button";

  auto* node = Make<UIProObjViewNode>("ObjViewNode");
  ASSERT_NE(node, nullptr);
  node->OnStart();
  ASSERT_TRUE(node->NameText && node->QualityText && node->ObjBgImage && node->ObjImage);
  EXPECT_EQ(node->NameText->gameObject()->GetName(), "名字");
  EXPECT_EQ(node->QualityText->gameObject()->GetName(), "品质");
  EXPECT_EQ(node->ObjBgImage->gameObject()->GetName(), "道具背景图");
  EXPECT_EQ(node->ObjImage->gameObject()->GetName(), "道具图片");
  // Finding its own parts must not replace the base panel's start: the button on the background
  // can still be looked up by its object name.
  EXPECT_NE(node->GetControl<engine::Button>("道具背景图"), nullptr) << "the base registration ran too";
}

TEST_F(LayoutWidgetsTest, TheGridLaysOutACellAddedByCodeAtOnceOnRefresh) {
  auto* grid = Make<UIProGridGroup>("Grid");
  ASSERT_NE(grid, nullptr);
  grid->OnStart();
  // The cells come from the asset, so their buttons are present when the grid starts and gathers
  // its controls.
  EXPECT_NE(grid->GetControl<engine::Button>("Cell2"), nullptr) << "its cells' controls are registered";
  engine::RectTransform* added = Box("Cell3", {100, 50});
  added->SetParent(grid->transform(), false);
  // Far from any cell position, so the check below can pass only if the layout really moved the
  // new cell.
  added->SetLocalPosition({999, 999, 0});
  // No frame runs between this call and the checks, so the refresh itself has to do the layout.
  grid->OnRefresh();
  // Cells from the grid's left edge (-200): 100 wide and 10 apart, so the fourth centres at 180.
  EXPECT_NEAR(added->GetLocalPosition().x, -200 + 3 * 110 + 50, 1e-3f) << "placed before the next frame";
  auto* cell0 = dynamic_cast<engine::RectTransform*>(grid->transform()->Find("Cell0"));
  ASSERT_NE(cell0, nullptr);
  // The first cell centres at -200 + 50 = -150. Four cells need 430 of the 400 available, and the
  // row still starts at the left edge instead of being shrunk or centred.
  EXPECT_NEAR(cell0->GetLocalPosition().x, -150, 1e-3f);
}

TEST_F(LayoutWidgetsTest, TheScrollListHoldsItsNodesInTheContentAndDestroysThemAllAtOnce) {
  auto* list = Make<UIProScrollRect>("List");
  ASSERT_NE(list, nullptr);
  // Loaded but not started: the size reads as zero and the content as null, so callers have to
  // wait for OnStart before measuring.
  EXPECT_EQ(list->GetRectSize(), (engine::Vector2{0, 0})) << "nothing measured before it starts";
  EXPECT_EQ(list->GetChildsParent(), nullptr);
  list->OnStart();
  EXPECT_EQ(list->GetRectSize(), (engine::Vector2{600, 340}));
  ASSERT_NE(list->GetChildsParent(), nullptr);
  EXPECT_EQ(list->GetChildsParent()->gameObject()->GetName(), "Content");

  std::vector<engine::Ref<engine::GameObject>> lines;
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform* line = Box(fmt::format("Line{}", i), {560, 64});
    // A scale of 3 shows that AddNode resets it to 1 and does not merely change the parent.
    line->SetLocalScale({3, 3, 1});
    list->AddNode(line);
    EXPECT_EQ(line->GetParent(), list->GetChildsParent()) << i;
    EXPECT_EQ(line->GetLocalScale(), (engine::Vector3{1, 1, 1})) << i;
    // Refs, so that the destruction of each line can be seen after the list has dropped it.
    lines.emplace_back(line->gameObject());
  }
  EXPECT_EQ(list->ChildsList.size(), 3u);
  // Destroyed behind the list's back, with a frame run so that the object is really gone;
  // DestroyNodes must cope with a node that no longer exists.
  engine::Destroy(lines[1].Get());  // one goes before the list is cleared
  Frame();
  list->DestroyNodes();
  // The list is empty straight away, while the objects themselves are checked only after another
  // frame has run.
  EXPECT_TRUE(list->ChildsList.empty());
  Frame();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_FALSE(lines[i]) << "line " << i;
  }
  EXPECT_EQ(list->GetChildsParent()->gameObject()->ChildCount(), 0);
}

TEST_F(LayoutWidgetsTest, AScrollListWithoutContentSaysWhichNodeItCouldNotHold) {
  auto* list = Make<UIProScrollRect>("NoScroll");
  ASSERT_NE(list, nullptr);
  list->OnStart();
  // Even after the start there is no content to return, which is the state AddNode has to report.
  EXPECT_EQ(list->GetChildsParent(), nullptr);
  engine::LogCapture log;
  // The message must name both the list and the node, so that a wrongly built asset can be found
  // from the log alone.
  list->AddNode(Box("Orphan", {10, 10}));
  EXPECT_TRUE(log.Contains("UIProScrollRect \"NoScroll\""))
      << fmt::format("{}", fmt::join(log.Texts(), " | "));
  EXPECT_TRUE(log.Contains("\"Orphan\""));
  // The node got no content parent but is still tracked by the list, so clearing the list must
  // remove it from the scene as well.
  list->DestroyNodes();
  Frame();
  EXPECT_EQ(engine::GameObject::Find("Orphan"), nullptr) << "still cleaned up with the list";
}

}  // namespace
