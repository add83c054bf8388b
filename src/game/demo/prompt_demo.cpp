/*
 * Shows one panel of layout widgets, fills it with sample content from code, and then raises
 * prompts over it. Start does this in a fixed order and stops if the panel cannot be shown, since
 * the widgets are looked up among its children. Each widget is filled on its own, so one missing
 * from the panel leaves the others working. Tags and list lines are copies of templates, handed to
 * the chain or the list once their text is set.
 */
#include "game/demo/prompt_demo.h"

#include <array>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/picture/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/core/res_mgr.h"
#include "game/ui/prompt/layout_widgets.h"
#include "game/ui/prompt/ui_prompt.h"
#include "game/ui/ui_manager.h"

namespace torchfall {

namespace {

// Tolerates a null object, a missing child and a child without a label; each gives null, so
// callers need a single test.
engine::RichTextLabel* LabelOn(engine::GameObject* object, const char* path) {
  engine::GameObject* found = object == nullptr ? nullptr : object->FindChild(path);
  return found == nullptr ? nullptr : found->GetComponent<engine::RichTextLabel>();
}

// The widget of kind T on the panel's child `name`.
template <class T>
T* PartOf(const engine::GameObject* panel, const char* name) {
  // Unlike LabelOn, this needs a panel that is not null; Start has checked it before FillWidgets
  // runs.
  engine::GameObject* child = panel->FindChild(name);
  return child == nullptr ? nullptr : child->GetComponent<T>();
}

engine::SpritePtr Picture(const char* path) { return ResMgr::GetInstance()->Load<engine::Sprite>(path); }

}  // namespace

void PromptDemo::Start() {
  BasePanel* panel = UIManager::GetInstance()->ShowPanel<BasePanel>(kPanel, E_UI_Layer::Bot);
  if (panel == nullptr) {
    return;
  }
  FillWidgets(panel->gameObject());
  ShowPrompts();
}

void PromptDemo::FillWidgets(engine::GameObject* panel) {
  // A chain of tags, each placed beside the one before it, the background fitted around them.
  if (auto* chain = PartOf<NodeAddChildBase>(panel, "Chain")) {
    // The chain is started by hand because tags are added right below, in the same call.
    chain->OnStart();
    struct Step {
      const char* name;
      const char* text;
      NodeAddChildType type;
    };
    // `name` is the key the chain gets for a tag and `text` is what the tag shows. The first two
    // tags ask for the right side and the third for a place below.
    const std::array<Step, 3> steps{{{"攻击", "攻击 +12", NodeAddChildType::Right},
                                     {"防御", "防御 +8", NodeAddChildType::Right},
                                     {"生命", "生命 +30", NodeAddChildType::Down}}};
    for (const Step& step : steps) {
      auto* tag = ResMgr::GetInstance()->LoadIns<engine::GameObject>(kTag);
      if (tag == nullptr) {
        engine::Log::Error(std::string("PromptDemo: no tag template \"") + kTag + "\"");
        // All tags share one template, so a further try would fail the same way: one error line is
        // logged instead of three, and the other widgets are still filled.
        break;
      }
      // The text is set before the tag joins the chain, so the tag already has its content when it
      // is handed over for placing.
      if (engine::RichTextLabel* label = LabelOn(tag, "Label")) {
        label->SetText(step.text);
      }
      chain->AddChild(step.name, dynamic_cast<engine::RectTransform*>(tag->transform()), step.type);
    }
  }

  // Three items in the grid: name, quality and picture.
  if (auto* grid = PartOf<UIProGridGroup>(panel, "Grid")) {
    struct Item {
      const char* name;
      const char* quality;
      const char* picture;
    };
    const std::array<Item, 3> items{{{"铁剑", "<color=#7bdff2>精良</color>", "Sprite/Weapon/Sword"},
                                     {"红药水", "<color=#c8c8c8>普通</color>", "Sprite/Prop/PotionRed"},
                                     {"红宝石戒指", "<color=#ffb347>史诗</color>", "Sprite/Ring/Ruby"}}};
    std::size_t index = 0;
    for (UIProObjViewNode* node : grid->gameObject()->GetComponentsInChildren<UIProObjViewNode>()) {
      // Nodes and items are paired by position. With 5 nodes the last two keep their template
      // content; with 2 nodes the third item is not shown.
      if (index >= items.size()) {
        break;
      }
      const Item& item = items[index++];
      // A node may leave any of these three references unset; the ones it has are still filled.
      if (node->NameText) {
        node->NameText->SetText(item.name);
      }
      if (node->QualityText) {
        node->QualityText->SetText(item.quality);
      }
      if (node->ObjImage) {
        node->ObjImage->sprite = Picture(item.picture);
      }
    }
    // Refreshed once after the loop, when the nodes already hold their new texts and pictures.
    grid->OnRefresh();
  }

  // The scroll list gets its lines from code, as a log of the run would.
  if (auto* list = PartOf<UIProScrollRect>(panel, "List")) {
    // As with the chain, the list is started before the first line is added to it.
    list->OnStart();
    const std::array<const char*, 6> lines{"第 1 关：老鼠 ×3", "第 2 关：哥布林 ×2", "第 3 关：骷髅 ×2",
                                           "首领：骨骑士",     "获得：铁剑",         "熔炼：攻击 +2"};
    for (const char* text : lines) {
      auto* line = ResMgr::GetInstance()->LoadIns<engine::GameObject>(kListLine);
      if (line == nullptr) {
        engine::Log::Error(std::string("PromptDemo: no list line template \"") + kListLine + "\"");
        break;
      }
      // The label sits on the line's root object here, not on a child as with the tags. A line
      // without one is still added, with its template content.
      if (auto* label = line->GetComponent<engine::RichTextLabel>()) {
        label->SetText(text);
      }
      list->AddNode(line->transform());
    }
  }

  if (auto* view = PartOf<UIProObjView>(panel, "ItemButton")) {
    view->OnStart();
    if (view->l_TextName) {
      view->l_TextName->SetText("火焰剑");
    }
    if (view->l_Image) {
      view->l_Image->sprite = Picture("Sprite/Weapon/FlameBlade");
    }
  }

  if (auto* cut = PartOf<UIProCutText>(panel, "CutText")) {
    // The sample nests bold inside a colour tag, so the cut is shown on rich text and not only on
    // plain characters.
    cut->SetText("火光 <color=#ffb347><b>7</b></color> 回合后熄灭");
  }
}

void PromptDemo::ShowPrompts() {
  UIPrompt* prompts = UIPrompt::GetInstence();
  // Without a prompt manager the scene still shows the filled widgets.
  if (prompts == nullptr) {
    return;
  }
  // An image prompt at once, then three text prompts let out half a second apart.
  if (auto* found =
          prompts->InsUIPrompt<PromptImageTextobj>("PromptImageText", 60, {0, 760}, CanvasType::Screen,
                                                   UIPromptCenter::Center, UIPromptmiddle::middle)) {
    found->PromtextStr("获得 <color=#ff9f43>火焰剑</color>", Picture("Sprite/Weapon/FlameBlade"), "Pop");
  }
  const engine::Color warm{1.0f, 0.9f, 0.68f, 1};
  const engine::Color ember{1.0f, 0.62f, 0.4f, 1};
  struct Line {
    const char* text = "";
    engine::Color color;
    float height = 0;
  };
  // All prompts are placed from the same centre, so the heights keep them apart: the image is at
  // 760 and the texts follow at 610, 470 and 330, 140 from one to the next.
  const std::array<Line, 3> queued{
      {{"第 3 关", warm, 610}, {"棋盘已满，首领稍后登场", ember, 470}, {"火光渐弱，小心前进", warm, 330}}};
  for (const Line& line : queued) {
    if (auto* text =
            prompts->YieldInsUIPrompt<PromptTextobj>("PromptText", {0, line.height}, CanvasType::Screen,
                                                     UIPromptCenter::Center, UIPromptmiddle::middle)) {
      // The queued prompt is returned at once, although it is let out later, so its text and
      // colour can be set in this same pass.
      text->ChildPromtextStr(line.text, line.color, UIPrompt::kTextSize);
    }
  }
}

void RegisterPromptDemoComponents(engine::ComponentRegistry& registry) { registry.Add<PromptDemo>(); }

}  // namespace torchfall
