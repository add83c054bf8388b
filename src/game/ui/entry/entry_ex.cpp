/*
 * Builds text and image entries from templates, in one of two ways. EntryParent::OnAwake fills the
 * shared info panel with a line per entry, while EntryEx puts texts into containers of its own and
 * can place such a container beside a target. What gets built is remembered in lists on the entry
 * data, and the Des methods destroy the containers from those lists. Texts built by EntryEx take
 * their final size later, through a tween, so their rectangles are not final when the building
 * call returns.
 */
#include "game/ui/entry/entry_ex.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/picture/sprite.h"
#include "engine/scene/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "game/ui/info/ret_entry_parent.h"
#include "game/ui/ui_manager.h"

namespace torchfall::Quor_bel {

namespace {

constexpr const char* kParentTemplate = "UI/Entry/EntryUIParent";
constexpr const char* kTextTemplate = "UI/Entry/EntryText";

// The builder's two templates belong to the run that loaded them: a new world reads its own
// asset root again.
struct EntryExTemplates final : engine::WorldService {
  engine::TemplatePtr parent;
  engine::TemplatePtr text;
};

// `slot` refers to the world's stored template, so a successful load is reused. A failed one
// leaves it null, and the next call tries, and logs, again.
engine::TemplatePtr LoadOnce(engine::TemplatePtr& slot, const char* path) {
  if (!slot) {
    slot = engine::Resources().Load<engine::GameObject>(path);
    if (!slot) {
      engine::Log::Error(std::string("EntryEx: the template \"") + path + "\" is missing");
    }
  }
  return slot;
}

// A missing template gives null instead of an object, which callers have to check.
engine::GameObject* Copy(const engine::TemplatePtr& from, engine::Transform* parent) {
  if (!from) {
    return nullptr;
  }
  engine::GameObject* made = engine::Instantiate(*from, parent);
  made->SetName(from->GetName());
  return made;
}

// Sizing waits for a zero-length tween, so the caller can finish setting up the text first. A null
// `text` is accepted and ignored.
void Resize(engine::RichTextLabel* text, bool width_too) {
  if (text == nullptr) {
    return;
  }
  // The callback holds a Ref, not the raw pointer, because the label may be destroyed before the
  // tween completes; the check inside then ends it.
  const engine::Ref<engine::RichTextLabel> held(text);
  auto later = engine::tween::Wait(0);
  later->SetLink(text);
  later->OnComplete([held, width_too] {
    if (!held) {
      return;
    }
    // The rendered size is read from the mesh, so the mesh has to be brought up to date with the
    // current text first.
    held->ForceMeshUpdate();
    engine::RectTransform* rect = held->rectTransform();
    if (rect == nullptr) {
      return;
    }
    if (width_too) {
      rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, held->GetRenderedWidth());
    }
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, held->GetRenderedHeight());
  });
}

// The list itself is left as it is; references whose object is already gone test false and are
// skipped.
void DestroyAll(const std::vector<engine::Ref<engine::GameObject>>& objects) {
  for (const engine::Ref<engine::GameObject>& object : objects) {
    if (object) {
      engine::Destroy(object.Get());
    }
  }
}

}  // namespace

// ---- Entry ----

Entry::Entry(Quor_bel::EntryType entryType, Quor_bel::EntryLoadType loadType, std::string loadName)
    : EntryType(entryType), EntryLoadType(loadType), LoadName(std::move(loadName)) {}

// Several actions may share one type and keep the order they were added in. EntryInsChild hands
// them to the text as it builds it, so an action added afterwards does not reach texts that
// already exist.
void Entry::AddEvent(engine::EventTriggerType type, EntryEventAction action) {
  EventTable[type].push_back(std::move(action));
}

// ---- EntryParent ----

EntryParent::EntryParent(const std::string& /*Name*/, EntryParentCanvasType entryType)
    : EntryParentType(entryType) {
  if (!LoadCiTiaoText) {
    LoadData();
  }
}

// A template that fails to load stays null, and OnAwake then builds nothing for entries of that
// kind.
void EntryParent::LoadData() {
  LoadCiTiaoText = engine::Resources().Load<engine::GameObject>("TextPro");
  LoadCiTiaoImage = engine::Resources().Load<engine::GameObject>("ImagePro");
}

std::vector<engine::Ref<engine::GameObject>>& EntryParent::OnAwake(engine::Transform* /*Parent*/,
                                                                   engine::ScrollRect* /*scroll*/) {
  auto* made = ResMgr::GetInstance()->LoadIns<RetEntryParent>("RetEntryParent");
  if (made == nullptr) {
    engine::Log::Error("EntryParent: the panel \"RetEntryParent\" is missing or has no RetEntryParent");
    // RetGames is returned on failure too, so it can still hold objects from earlier calls.
    return RetGames;
  }
  RetEntryParent* shown = UIManager::GetInstance()->ShowPanel<RetEntryParent>(made, E_UI_Layer::Top);
  if (shown != made) {
    // The panel of that name is already open and takes the entries; the fresh copy is not needed.
    engine::Destroy(made->gameObject());
  }
  m_BasePanel = shown;
  if (shown == nullptr || !shown->EntryParent) {
    return RetGames;
  }
  engine::Transform* container = shown->EntryParent.Get();
  // The type has to be written as Quor_bel::Entry because the member named Entry hides it inside
  // this struct. Entries of type UseBasePanel match neither branch and add nothing.
  for (const Quor_bel::Entry& entry : Entry) {
    engine::GameObject* built = nullptr;
    if (entry.EntryType == EntryType::BaseString) {
      built = Copy(LoadCiTiaoText, container);
      if (auto* text = built != nullptr ? built->GetComponent<engine::RichTextLabel>() : nullptr) {
        text->SetText(entry.LoadName);
      }
    } else if (entry.EntryType == EntryType::BaseImage) {
      built = Copy(LoadCiTiaoImage, container);
      if (auto* image = built != nullptr ? built->GetComponent<engine::UiImage>() : nullptr) {
        // A sprite that does not exist leaves the image as its template draws it.
        image->sprite = ResMgr::GetInstance()->Load<engine::Sprite>(entry.LoadName);
      }
    }
    // The object is recorded even if its template lacks the label or image component.
    if (built != nullptr) {
      RetGames.emplace_back(built);
    }
  }
  // Called once, after all lines are in the container.
  shown->OnRefresh();
  return RetGames;
}

// Returning A by reference lets a chain such as a + b + c gather everything in a.
EntryParent& operator+(EntryParent& A, const EntryParent& B) {
  A.Entry.insert(A.Entry.end(), B.Entry.begin(), B.Entry.end());
  return A;
}

// ---- EntryEx ----

engine::TemplatePtr EntryEx::BaseInsParent() {
  return LoadOnce(engine::World::Get().Service<EntryExTemplates>().parent, kParentTemplate);
}

engine::TemplatePtr EntryEx::BaseInsText() {
  return LoadOnce(engine::World::Get().Service<EntryExTemplates>().text, kTextTemplate);
}

// The container is made and recorded for any entry type, so an image entry gets an empty one.
void EntryEx::InsEntry(Entry& entry, engine::Transform* Parent, engine::Vector3 Pos) {
  engine::GameObject* container = Copy(BaseInsParent(), Parent);
  if (container == nullptr) {
    return;
  }
  container->transform()->SetLocalPosition(Pos);
  entry.InsChildObjs.emplace_back(container);
  EntryInsChild(entry, container->transform());
}

// Unlike EntryParent::OnAwake, this builds nothing for image entries.
void EntryEx::EntryInsChild(Entry& entry, engine::Transform* Parent) {
  const engine::TemplatePtr text_template = BaseInsText();
  if (entry.EntryType != EntryType::BaseString) {
    return;
  }
  engine::GameObject* made = Copy(text_template, Parent);
  if (made == nullptr) {
    return;
  }
  auto* text = made->GetComponent<engine::RichTextLabel>();
  if (text != nullptr) {
    text->SetText(entry.LoadName);
  }
  // A trigger already on the template is reused, so its own listeners stay beside the entry's.
  auto* trigger = made->GetComponent<engine::EventTrigger>();
  if (trigger == nullptr) {
    trigger = made->AddComponent<engine::EventTrigger>();
  }
  for (const auto& [kind, actions] : entry.EventTable) {
    for (const EntryEventAction& action : actions) {
      trigger->AddListener(kind, action);
    }
  }
  AutoSize(text);
}

void EntryEx::DesEntryChild(const Entry& entry) { DestroyAll(entry.InsChildObjs); }

// Fills one container with all the entries, then places it. If the container has no RectTransform
// it stays where the template put it, and so it does, after a layout pass, when `InsTransform` is
// null.
void EntryEx::InsEntryData(EntryParent& entryData, engine::Transform* Parent,
                           engine::RectTransform* InsTransform) {
  engine::GameObject* container = Copy(BaseInsParent(), Parent);
  if (container == nullptr) {
    return;
  }
  entryData.InsChildObjs.emplace_back(container);
  for (Quor_bel::Entry& entry : entryData.Entry) {
    EntryInsChild(entry, container->transform());
  }
  auto* box = dynamic_cast<engine::RectTransform*>(container->transform());
  if (box == nullptr) {
    return;
  }
  // Forces the layout now, because the placement below reads the box's size in this same call.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  if (InsTransform == nullptr) {
    return;
  }
  // With a parent scale of 1, a target at x 300 that is 100 wide and a box 200 wide, x is 300 -
  // 100 - 50 - 20 = 130; at -300 it is -130. A target at exactly 0 takes the first branch.
  // Dividing by the scale needs a parent whose x and y scales are not zero.
  const engine::Vector3 target = InsTransform->GetPosition();
  const engine::Vector3 scale = Parent != nullptr ? Parent->GetLocalScale() : engine::Vector3{1, 1, 1};
  const float width = box->GetSize().x;
  const float target_width = InsTransform->GetSize().x;
  // Beside the target on the side towards the middle, 20 units clear of it and 50 higher.
  const float x = target.x >= 0 ? target.x / scale.x - width * 0.5f - target_width * 0.5f - 20
                                : target.x / scale.x + width * 0.5f + target_width * 0.5f + 20;
  const float y = target.y / scale.y + 50;
  // Has to come before SetScreenPos, which starts from the box's current local position.
  box->SetLocalPosition({x, y, 0});
  SetScreenPos(box, scale.x);
}

void EntryEx::DesEntryDataChild(const EntryParent& entryData) { DestroyAll(entryData.InsChildObjs); }

void EntryEx::SetScreenPos(engine::RectTransform* localpos, float Mult) {
  SetScreenPos(localpos, Mult, kReferenceScreenHeight);
}

void EntryEx::SetScreenPos(engine::RectTransform* localpos, float /*Mult*/, float screenHeight) {
  if (localpos == nullptr) {
    return;
  }
  // For a height of 1920 the limit is 768: a box 100 high at y 700 would rise to 800 and is held
  // at 768, while one at y 100 moves to 200. Every call lifts the box again, so repeating it on a
  // placed box moves it further. x is kept and z becomes 0.
  const engine::Vector3 at = localpos->GetLocalPosition();
  const float limit = 0.4f * screenHeight;
  localpos->SetLocalPosition({at.x, std::clamp(at.y + localpos->GetSize().y, -limit, limit), 0});
}

void EntryEx::AutoSize(engine::RichTextLabel* text) { Resize(text, true); }

// Leaves the width alone, for labels whose width is set elsewhere.
void EntryEx::AutoSizeY(engine::RichTextLabel* text) { Resize(text, false); }

}  // namespace torchfall::Quor_bel
