#include "game/ui/views/popup_views.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "game/battle/game_mgr.h"
#include "game/ui/ui_manager.h"

namespace torchfall {
namespace {

// The width of the reference canvas the views are laid out on.
constexpr float kReferenceWidth = 1080;

// The component of kind T on the child at `path` of `panel`, or null with an error line that
// names the view and the child, so a resource that lost a part says which.
template <class T>
T* ChildPart(const BasePanel& panel, std::string_view path) {
  engine::Transform* child = panel.transform()->Find(path);
  T* part = nullptr;
  if (child != nullptr) {
    if constexpr (std::is_same_v<T, engine::Transform>) {
      part = child;
    } else {
      part = child->gameObject()->GetComponent<T>();
    }
  }
  if (part == nullptr) {
    engine::Log::Error(std::string(panel.TypeName()) + ": the child \"" + std::string(path) +
                       "\" is missing or has no " +
                       std::string(child == nullptr ? "object" : "part of the needed kind"));
  }
  return part;
}

}  // namespace

void PauseViewUI::OnStart() {
  ViewPanel::OnStart();
  ExitButton = ChildPart<engine::Button>(*this, "取消Button");
  UseButton = ChildPart<engine::Button>(*this, "返回Button");
  SeedText = ChildPart<engine::RichTextLabel>(*this, "Panel/Seed");
}

std::string PauseViewUI::SeedLine() { return "本局种子 " + std::to_string(engine::Random::Seed()); }

PauseViewUI* PauseViewUI::Open() {
  auto* view = UIManager::GetInstance()->ShowPanel<PauseViewUI>(kResource, E_UI_Layer::Top);
  if (view == nullptr) {
    return nullptr;
  }
  if (view->SeedText) {
    view->SeedText->SetText(SeedLine());
  }
  if (view->ExitButton) {
    view->ExitButton->onClick.RemoveAllListeners();
    view->ExitButton->onClick.AddListener([] { UIManager::GetInstance()->HidePanel(kResource, 0.5f); });
  }
  if (view->UseButton) {
    view->UseButton->onClick.RemoveAllListeners();
    view->UseButton->onClick.AddListener([] {
      UIManager::GetInstance()->HidePanel(kResource, 0.5f);
      if (GameMgr* game = GameMgr::GetInstance()) {
        game->GameOver();
      }
    });
  }
  return view;
}

void GameOverUI::OnStart() {
  ViewPanel::OnStart();
  l_MidParent = ChildPart<engine::Transform>(*this, "MidParent");
  GameOverButton = ChildPart<engine::Button>(*this, "GameOverButton");
}

void WeaponChangeUI::OnStart() {
  ViewPanel::OnStart();
  WeaponChangeUIBg = ChildPart<engine::EventTrigger>(*this, "WeaponChangeUIBG");
  selfWeaponTran = ChildPart<engine::Transform>(*this, "SelfWeapon");
  MidWeaponTran = ChildPart<engine::Transform>(*this, "MidWeapon");
  NewWeaponTran = ChildPart<engine::Transform>(*this, "NewWeapon");
  EquipButton = ChildPart<engine::Button>(*this, "EquipButton");
  UseButton = ChildPart<engine::Button>(*this, "UseButton");
  AttributeChangeText = ChildPart<engine::RichTextLabel>(*this, "UseButton/AttributChangeText");
  SelfWeaponTag = ChildPart<engine::RichTextLabel>(*this, "SelfWeaponTag");
  NewWeaponTag = ChildPart<engine::RichTextLabel>(*this, "NewWeaponTag");
  compared_.clear();
  for (const auto& [name, host] : {std::pair{"SelfWeapon", true}, std::pair{"NewWeapon", true},
                                   std::pair{"SelfWeaponTag", false}, std::pair{"NewWeaponTag", false}}) {
    engine::GameObject* part = gameObject()->FindChild(name);
    if (auto* rect = part != nullptr ? dynamic_cast<engine::RectTransform*>(part->transform()) : nullptr) {
      compared_.push_back({rect, rect->GetAnchoredPosition(), host});
    }
  }
}

void WeaponChangeUI::LateUpdate() {
  const bool comparing =
      selfWeaponTran && NewWeaponTran && selfWeaponTran->ChildCount() > 0 && NewWeaponTran->ChildCount() > 0;
  const auto tag = [comparing](const engine::Ref<engine::RichTextLabel>& label, const char* text) {
    const std::string shown = comparing ? text : "";
    if (label && label->GetText() != shown) {
      label->SetText(shown);
    }
  };
  tag(SelfWeaponTag, "<b>当前</b>");
  tag(NewWeaponTag, "<b>新</b>");
  // A larger interface size leaves the view narrower than the reference canvas: the two panels
  // side by side are drawn as much smaller and closer together, so they stay on the screen with
  // their margins (their lines stay as large as at the normal size).
  const auto* own = dynamic_cast<const engine::RectTransform*>(transform());
  const float width = own != nullptr ? own->GetSize().x : kReferenceWidth;
  const float fit = width > 0 ? std::min(1.0f, width / kReferenceWidth) : 1.0f;
  for (const ComparedPart& part : compared_) {
    if (part.rect->GetAnchoredPosition().x != part.authored.x * fit) {
      part.rect->SetAnchoredPosition({part.authored.x * fit, part.authored.y});
    }
    if (part.host && part.rect->GetLocalScale().x != fit) {
      part.rect->SetLocalScale({fit, fit, 1});
    }
  }
}

}  // namespace torchfall
