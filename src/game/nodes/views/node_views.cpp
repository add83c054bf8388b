#include "game/nodes/views/node_views.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/collider2d.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"
#include "engine/tween/tweens.h"
#include "game/core/res_mgr.h"
#include "game/nodes/prop_ai.h"
#include "game/nodes/soldier_ai.h"
#include "game/nodes/views/enemy_base_ui.h"
#include "game/nodes/views/item_base_ui.h"
#include "game/nodes/views/weapon_node_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/nodes/weapon_quality_ex.h"

namespace torchfall {

namespace {

// The node resources are drawn for one cell of this size (the battle scales the whole node to
// its own cell); a shape covers several.
constexpr float kAuthoredCell = 1.28f;
// The attack figure's colour, magic or plain.
constexpr engine::Color kAttackFigure{1, 0.70f, 0.42f, 1};
constexpr engine::Color kMagicFigure{0.84f, 0.62f, 1, 1};
constexpr int kDrawnQualities = 6;
// The level's plate in a HUD slot, dark enough for the figure and letting the socket show.
constexpr float kLevelPlateAlpha = 0.75f;

// The rectangle the node's shape covers, in the node's own units (its anchor cell is centred on
// the origin, offsets run right and up).
struct ShapeBox {
  engine::Vector2 middle{};
  engine::Vector2 size{kAuthoredCell, kAuthoredCell};
  float cell = kAuthoredCell;
  // Text and marks grow with a large shape, though less than the shape does.
  float scale = 1;

  [[nodiscard]] float Left() const { return middle.x - size.x * 0.5f; }
  [[nodiscard]] float Right() const { return middle.x + size.x * 0.5f; }
  [[nodiscard]] float Top() const { return middle.y + size.y * 0.5f; }
  [[nodiscard]] float Bottom() const { return middle.y - size.y * 0.5f; }
  [[nodiscard]] float Short() const { return std::min(size.x, size.y); }
};

ShapeBox BoxOf(const NodeAi& node) {
  IntTwo low{0, 0};
  IntTwo high{0, 0};
  for (const IntTwo& offset : node.GetNodePos()) {
    low = {std::min(low.X, offset.X), std::min(low.Y, offset.Y)};
    high = {std::max(high.X, offset.X), std::max(high.Y, offset.Y)};
  }
  const auto columns = static_cast<float>(high.X - low.X + 1);
  const auto rows = static_cast<float>(high.Y - low.Y + 1);
  ShapeBox box;
  box.size = {box.cell * columns, box.cell * rows};
  box.middle = {box.cell * static_cast<float>(low.X + high.X) * 0.5f,
                box.cell * static_cast<float>(low.Y + high.Y) * 0.5f};
  box.scale = 1 + 0.35f * (box.Short() / box.cell - 1);
  return box;
}

void PlaceAt(engine::Transform* transform, engine::Vector2 at) {
  if (transform != nullptr) {
    const engine::Vector3 was = transform->GetLocalPosition();
    transform->SetLocalPosition({at.x, at.y, was.z});
  }
}

// Scales the picture to fit `room` (keeping its shape when `keep_aspect`) centred on `at`.
void FitPicture(const ViewPicture& picture, engine::Vector2 at, engine::Vector2 room,
                bool keep_aspect = true) {
  engine::Transform* transform = picture.GetTransform();
  if (transform == nullptr || picture.Renderer() == nullptr) {
    return;
  }
  PlaceAt(transform, at);
  const engine::SpritePtr sprite = picture.GetSprite();
  if (!sprite) {
    return;
  }
  const engine::Vector2 drawn = sprite->WorldSize();
  if (drawn.x <= 0 || drawn.y <= 0) {
    return;
  }
  engine::Vector2 scale{room.x / drawn.x, room.y / drawn.y};
  if (keep_aspect) {
    scale.x = scale.y = std::min(scale.x, scale.y);
  }
  transform->SetLocalScale({scale.x, scale.y, 1});
}

// The width the world text takes at letter height `em`, in the node's units.
float WidthAt(const ViewText& text, float em) {
  engine::TextMesh* mesh = text.Mesh();
  if (mesh == nullptr || mesh->GetFontSize() <= 0) {
    return 0;
  }
  return mesh->Block().GetRenderedWidth() * em / mesh->GetFontSize();
}

// The letter height at which the text fits `max_width`: `em`, or less for a long text.
float FitEm(const ViewText& text, float em, float max_width) {
  const float width = WidthAt(text, em);
  return width > max_width && width > 0 ? em * max_width / width : em;
}

// Sets the world text's letter height to `em`, shrunk to fit `max_width`; returns its width.
float FitText(const ViewText& text, float em, float max_width) {
  engine::TextMesh* mesh = text.Mesh();
  if (mesh == nullptr || mesh->GetFontSize() <= 0) {
    return 0;
  }
  const float fitted = FitEm(text, em, max_width);
  // A font pixel is a tenth of the character size.
  mesh->SetCharacterSize(fitted * 10.0f / mesh->GetFontSize());
  return WidthAt(text, fitted);
}

void PlaceText(const ViewText& text, engine::Vector2 at, engine::HorizontalAlignment horizontal) {
  if (engine::TextMesh* mesh = text.Mesh()) {
    mesh->SetAnchor({horizontal, engine::VerticalAlignment::Middle});
    PlaceAt(mesh->transform(), at);
  }
}

// Intermediate objects sit on the node's origin, so their children's places are the node's.
void ResetHolder(engine::Transform* holder) {
  if (holder != nullptr) {
    holder->SetLocalPosition({0, 0, 0});
    holder->SetLocalScale({1, 1, 1});
  }
}

// A plate behind a row of text, stretched over `size`.
void FitPlate(const ViewPicture& plate, engine::Vector2 at, engine::Vector2 size) {
  FitPicture(plate, at, size, false);
}

// The picture is element ImageGroupID of its sheet (the first for -1).
void ShowBody(const ViewPicture& body, const std::string& sheet, std::int32_t group) {
  if (!body) {
    return;
  }
  if (ResMgr::GetInstance()->LoadAll<engine::Sprite>(sheet).empty()) {
    engine::Log::Info("精灵图片为空？！");
    return;
  }
  if (engine::SpritePtr sprite = ResMgr::GetInstance()->LoadAll<engine::Sprite>(sheet, group)) {
    body.SetSprite(sprite);
  }
}

// The art draws qualities 0 to 5; a value outside them takes the nearest.
std::string QualityArt(const char* kind, WeaponQuality quality) {
  const int drawn = std::clamp(static_cast<int>(quality), 0, kDrawnQualities - 1);
  return std::string("Sprite/UI/") + kind + std::to_string(drawn);
}

void ShowIcon(const ViewPicture& icon, const std::string& path) {
  if (icon) {
    if (engine::SpritePtr sprite = ResMgr::GetInstance()->Load<engine::Sprite>(path)) {
      icon.SetSprite(sprite);
    }
  }
}

template <class View>
View* StartedView(NodeAi& node) {
  auto* view = node.GetComponent<View>();
  if (view != nullptr && !view->IsStarted()) {
    view->OnStart();
  }
  return view;
}

engine::Animator* AnimatorOf(NodeAi& node) {
  if (auto* enemy = node.GetComponent<EnemyBaseUi>(); enemy != nullptr && enemy->l_Animator) {
    return enemy->l_Animator.Get();
  }
  if (auto* item = node.GetComponent<WeaponBaseUi>(); item != nullptr && item->l_Animator) {
    return item->l_Animator.Get();
  }
  if (auto* item = node.GetComponent<PropBaseUi>(); item != nullptr && item->l_Animator) {
    return item->l_Animator.Get();
  }
  return node.GetComponent<engine::Animator>();
}

void TweenOutline(EnemyBaseUi& view, bool dark) {
  const ViewPicture body = view.enemybasesprite_spriterenderer;
  if (!body) {
    return;
  }
  // A refresh that changes nothing else still restarts the change from where the colour is, so
  // a flip back within the half second turns round smoothly instead of jumping.
  if (view.OutlineTween) {
    view.OutlineTween->Kill();
  }
  view.OutlineTween = engine::tween::To(
      [body] { return body.GetMaterialColor(engine::kOutlineColorProperty); },
      [body](engine::Color color) { body.SetMaterialColor(engine::kOutlineColorProperty, color); },
      dark ? kDarkOutline : kLitOutline, kOutlineSeconds);
  view.OutlineTween->SetLink(&view);
}

// One cell holds the picture, the attack (bottom left), the HP (bottom right), the defence on
// a shield (top right) and the star (top left); the name needs a wider shape, a boss's.
void LayoutEnemy(EnemyBaseUi& view, const ShapeBox& box) {
  const float c = box.cell;
  const float k = box.scale;
  ResetHolder(view.WorldCanvas.Get());
  ResetHolder(view.AttributeParent.Get());
  const float body = box.Short() * 0.78f;
  FitPicture(view.enemybasesprite_spriterenderer, {box.middle.x, box.middle.y + 0.04f * c}, {body, body});
  FitPicture(view.BossFrame, box.middle, {box.size.x - 0.04f * c, box.size.y - 0.04f * c}, false);

  const float badge = 0.42f * c * k;
  const float inset = badge * 0.52f;
  const engine::Vector2 star_at{box.Left() + inset, box.Top() - inset};
  FitPicture(view.Star_sprite, star_at, {badge, badge});
  FitText(view.StarText, 0.22f * c * k, badge * 0.7f);
  PlaceText(view.StarText, {star_at.x, star_at.y - 0.02f * c * k}, engine::HorizontalAlignment::Center);
  const engine::Vector2 def_at{box.Right() - inset, box.Top() - inset};
  FitPicture(view.def_sprite, def_at, {badge, badge});
  FitText(view.DefText, 0.23f * c * k, badge * 0.72f);
  PlaceText(view.DefText, {def_at.x, def_at.y + 0.02f * c * k}, engine::HorizontalAlignment::Center);

  const float name_room = box.size.x - 2 * badge - 0.1f * c;
  const bool name_shown = name_room >= 0.6f * c;
  view.NameText.SetShown(name_shown);
  view.NamePlate.SetShown(name_shown);
  if (name_shown) {
    const float name_row = box.Top() - inset;
    const float name_width = FitText(view.NameText, 0.21f * c * k, name_room - 0.1f * c);
    FitPlate(view.NamePlate, {box.middle.x, name_row}, {name_width + 0.16f * c, 0.28f * c * k});
    PlaceText(view.NameText, {box.middle.x, name_row}, engine::HorizontalAlignment::Center);
  }

  const float stats_row = box.Bottom() + 0.18f * c * k;
  FitPlate(view.AttributePlate, {box.middle.x, stats_row}, {box.size.x - 0.06f * c, 0.34f * c * k});
  const float icon = 0.18f * c * k;
  const float gap = 0.015f * c;
  const float margin = 0.04f * c;
  const float room = box.size.x * 0.5f - icon - gap - margin - 0.02f * c;
  // Both figures at one height, the one that fits both, so a long HP does not look weaker.
  const float wanted = 0.24f * c * k;
  const float figure = std::min(FitEm(view.AtkText, wanted, room), FitEm(view.HpText, wanted, room));
  FitText(view.AtkText, figure, room);
  FitPicture(view.atk_sprite, {box.Left() + margin + icon * 0.5f, stats_row}, {icon, icon});
  PlaceText(view.AtkText, {box.Left() + margin + icon + gap, stats_row}, engine::HorizontalAlignment::Left);
  const float hp_width = FitText(view.HpText, figure, room);
  PlaceText(view.HpText, {box.Right() - margin, stats_row}, engine::HorizontalAlignment::Right);
  FitPicture(view.hp_sprite, {box.Right() - margin - hp_width - gap - icon * 0.5f, stats_row}, {icon, icon});
}

void LayoutItem(ItemBaseUi& view, const ShapeBox& box) {
  const float c = box.cell;
  const float k = box.scale;
  ResetHolder(view.WorldCanvas.Get());
  const float body = box.Short() * 0.76f;
  FitPicture(view.enemybase_spriterenderer, {box.middle.x, box.middle.y + 0.07f * c}, {body, body});
  FitPicture(view.QualityFrame, box.middle, {box.size.x - 0.04f * c, box.size.y - 0.04f * c}, false);

  const float star = 0.3f * c * k;
  FitPicture(view.l_QuiltStar, {box.Left() + star * 0.6f, box.Top() - star * 0.6f}, {star, star});
  const float level = 0.36f * c * k;
  const engine::Vector2 level_at{box.Right() - level * 0.55f, box.Top() - level * 0.55f};
  FitPicture(view.l_StarLevel, level_at, {level, level});
  FitText(view.l_StarLevelText, 0.2f * c * k, level * 0.8f);
  PlaceText(view.l_StarLevelText, {level_at.x, level_at.y - 0.01f * c * k},
            engine::HorizontalAlignment::Center);

  const float name_row = box.Bottom() + 0.15f * c * k;
  FitPlate(view.NamePlate, {box.middle.x, name_row}, {box.size.x - 0.08f * c, 0.27f * c * k});
  FitText(view.NameText, 0.2f * c * k, box.size.x - 0.14f * c);
  PlaceText(view.NameText, {box.middle.x, name_row}, engine::HorizontalAlignment::Center);
}

}  // namespace

void ShowEnemyView(SoldierAi& enemy) {
  auto* view = StartedView<EnemyBaseUi>(enemy);
  if (view == nullptr) {
    return;
  }
  const EnemyData& data = enemy.l_Soldierbase->m_Data;
  const bool magic = data.Mag > 0;
  view->AtkText.SetText(std::to_string(magic ? data.Mag : data.Atk));
  ShowIcon(view->atk_sprite, magic ? "Sprite/法术攻击" : "Sprite/攻击");
  view->HpText.SetText(std::to_string(data.Hp));
  view->DefText.SetText(std::to_string(data.Def));
  view->NameText.SetText(data.EnemyName);
  engine::Color figure = magic ? kMagicFigure : kAttackFigure;
  figure.a = view->AtkText.GetColor().a;
  view->AtkText.SetColor(figure);
  const bool star = data.SynthesisStarLevel != 0;
  view->StarText.SetShown(star);
  view->Star_sprite.SetShown(star);
  if (star) {
    view->StarText.SetText(std::to_string(data.SynthesisStarLevel));
  }
  ShowBody(view->enemybasesprite_spriterenderer, data.LoadPath + data.ImageName, data.ImageGroupID);
  view->BossFrame.SetShown(data.Node_Type == NodeType::Boss);
  TweenOutline(*view, data.DrakState);
  LayoutEnemy(*view, BoxOf(enemy));
}

void ShowWeaponView(WeaponAi& weapon) {
  auto* view = StartedView<WeaponBaseUi>(weapon);
  if (view == nullptr) {
    return;
  }
  const WeaponData& data = weapon.Data();
  view->NameText.SetText(data.WeaponName);
  ShowBody(view->enemybase_spriterenderer, data.LoadPath + data.ImageName, data.ImageGroupID);
  engine::Color quality = WeaponQualityEx::GetQualityColor(static_cast<int>(data.Quality));
  quality.a = view->l_QuiltStar.GetColor().a;
  // Each quality has a star and a rim of its own shape, so it reads without its colour.
  ShowIcon(view->l_QuiltStar, QualityArt("QualityStar", data.Quality));
  view->l_QuiltStar.SetColor(quality);
  ShowIcon(view->QualityFrame, QualityArt("QualityFrame", data.Quality));
  view->l_StarLevelText.SetText(std::to_string(data.LevelLv));
  // A weapon of no level wears no level badge, as an enemy of no star wears no star.
  const bool levelled = data.LevelLv != 0;
  view->l_StarLevel.SetShown(levelled);
  view->l_StarLevelText.SetShown(levelled);
  LayoutItem(*view, BoxOf(weapon));
}

void ShowPropView(PropAi& prop) {
  auto* view = StartedView<PropBaseUi>(prop);
  if (view == nullptr) {
    return;
  }
  const PropData& data = prop.Data();
  view->NameText.SetText(data.Name);
  ShowBody(view->enemybase_spriterenderer, data.LoadPath + data.ImageName, data.ImageGroupID);
  engine::Color star = WeaponQualityEx::GetQualityColor(data.SynthesisStarLevel);
  star.a = view->l_QuiltStar.GetColor().a;
  // The star takes the shape of its level as well as its colour, as a weapon's does.
  ShowIcon(view->l_QuiltStar, QualityArt("QualityStar", static_cast<WeaponQuality>(data.SynthesisStarLevel)));
  view->l_QuiltStar.SetColor(star);
  // Without a star level the star would be a grey dot that says nothing.
  view->l_QuiltStar.SetShown(data.SynthesisStarLevel > 0);
  LayoutItem(*view, BoxOf(prop));
}

void PlayViewHit(NodeAi& node) {
  if (engine::Animator* animator = AnimatorOf(node)) {
    animator->SetTrigger("Hit");
  }
}

void PlayViewDeath(NodeAi& node, const std::string& effectPath) {
  if (engine::Animator* animator = AnimatorOf(node)) {
    animator->SetBool("Death", true);
  }
  // What fades is no longer on the board: a finger, a drag's drop point included, goes through it
  // to whatever has fallen into its cell.
  if (engine::GameObject* self = node.gameObject()) {
    for (engine::Collider2D* collider : self->GetComponentsInChildren<engine::Collider2D>(true)) {
      collider->SetEnabled(false);
    }
  }
  if (effectPath.empty()) {
    return;
  }
  const engine::TemplatePtr effect = ResMgr::GetInstance()->Load<engine::GameObject>(effectPath);
  if (!effect || node.gameObject() == nullptr) {
    return;
  }
  const engine::Vector3 centre =
      node.CenterPoint ? node.CenterPoint->GetPosition() : node.transform()->GetPosition();
  engine::GameObject* burst = engine::Instantiate(*effect, node.transform()->GetParent());
  burst->transform()->SetPosition(centre);
  burst->transform()->SetLocalScale({1, 1, 1});
  float longest = 0;
  for (engine::ParticleSystem* system : burst->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    system->Play();
    longest = std::max(longest, system->GetSettings().lifetimeMax);
  }
  engine::Destroy(burst, longest + 0.1f);
}

void ShowWeaponSlot(WeaponNodeAi& slot, const WeaponData& weapon) {
  if (!slot.IsStarted()) {
    slot.OnStart();
  }
  if (engine::SpritePtr sprite = ResMgr::GetInstance()->LoadAll<engine::Sprite>(
          weapon.LoadPath + weapon.ImageName, weapon.ImageGroupID)) {
    slot.m_WeaponSprite.SetSprite(sprite);
    // An empty slot's picture is see-through, so the socket's own faint shape shows.
    slot.m_WeaponSprite.SetColor(engine::Color::White());
  }
  ShowIcon(slot.m_WeaponQualitySprite, QualityArt("QualityStar", weapon.Quality));
  slot.m_WeaponQualitySprite.SetColor(WeaponQualityEx::GetQualityColor(static_cast<int>(weapon.Quality)));
  // The rim round the socket and the level's plate appear with the first weapon worn.
  ShowIcon(slot.m_WeaponImage, QualityArt("QualityFrame", weapon.Quality));
  slot.m_WeaponImage.SetColor(engine::Color::White());
  if (slot.m_WeaponLevelSprite) {
    engine::Color plate = slot.m_WeaponLevelSprite.GetColor();
    plate.a = kLevelPlateAlpha;
    slot.m_WeaponLevelSprite.SetColor(plate);
  }
  slot.m_WeaponNameText.SetText(std::to_string(weapon.LevelLv));
  // A worn weapon of no level shows no level plate; the next one worn may have one.
  const bool levelled = weapon.LevelLv != 0;
  slot.m_WeaponLevelSprite.SetShown(levelled);
  slot.m_WeaponNameText.SetShown(levelled);
}

}  // namespace torchfall
