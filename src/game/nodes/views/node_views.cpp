#include "game/nodes/views/node_views.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/collider2d.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_service.h"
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

// Text a player must read on the board is never drawn smaller than this, in pixels of the
// 1080 x 1920 reference screen (about 11 points on a phone 390 points wide).
constexpr float kLeastTextPixels = 32;
constexpr engine::Vector2 kReferenceScreen{1080, 1920};
// Letter heights, as shares of a cell, at UI size 标准; the UI size scales them.
constexpr float kFigureEm = 0.26f;
constexpr float kNameEm = 0.25f;
// The least letter height on a reference cell, for a node no camera sees yet.
constexpr float kLeastEmOfCell = 0.23f;
// The step from a name's first line to its second, as a share of the font's line height.
constexpr float kNameLineSpacing = 0.85f;
constexpr float kTwoLineShare = 0.9f;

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

void SetEm(const ViewText& text, float em) {
  if (engine::TextMesh* mesh = text.Mesh(); mesh != nullptr && mesh->GetFontSize() > 0) {
    // A font pixel is a tenth of the character size.
    mesh->SetCharacterSize(em * 10.0f / mesh->GetFontSize());
  }
}

// Sets the world text's letter height to `em`, shrunk to fit `max_width` but never below
// `least`; returns its width.
float FitText(const ViewText& text, float em, float max_width, float least = 0) {
  const float fitted = std::max(FitEm(text, em, max_width), std::min(least, em));
  SetEm(text, fitted);
  return WidthAt(text, fitted);
}

// How big the node's text is drawn: the letter height wanted at this UI size, and the least a
// player can read, both in the node's units.
struct Letters {
  float figure = kFigureEm * kAuthoredCell;
  float name = kNameEm * kAuthoredCell;
  float least = kLeastEmOfCell * kAuthoredCell;
};

// The least readable letter height in the node's units, from what the main camera makes of a
// world unit on this screen: a reference pixel is a pixel of the screen scaled to 1080 x 1920.
float LeastEm(const engine::Transform* node) {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Transform* holder = node != nullptr ? node->GetParent() : nullptr;
  if (camera == nullptr) {
    return kLeastEmOfCell * kAuthoredCell;
  }
  const engine::Vector2 view = camera->ViewSize();
  const float ppu = camera->PixelsPerUnit();
  // The parent's scale, not the node's own: a hit or a death animates the node's.
  const float scale = holder != nullptr ? std::fabs(holder->GetLossyScale().y) : 1;
  if (view.x <= 0 || view.y <= 0 || ppu <= 0 || scale <= 0) {
    return kLeastEmOfCell * kAuthoredCell;
  }
  const float reference_pixel = std::min(view.x / kReferenceScreen.x, view.y / kReferenceScreen.y);
  return kLeastTextPixels * reference_pixel / ppu / scale;
}

Letters LettersFor(const NodeAi& node, const ShapeBox& box) {
  const float ui = engine::Ui::Service().GetUiScale();
  Letters letters;
  letters.least = LeastEm(node.transform());
  letters.figure = std::max(kFigureEm * box.cell * box.scale * ui, letters.least);
  letters.name = std::max(kNameEm * box.cell * box.scale * ui, letters.least);
  return letters;
}

// The code points of a UTF-8 text, each as its own bytes.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    characters.push_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

std::string Join(const std::vector<std::string>& characters, std::size_t from, std::size_t to) {
  std::string joined;
  for (std::size_t i = from; i < to && i < characters.size(); ++i) {
    joined += characters[i];
  }
  return joined;
}

// The name broken into two lines of about the same length, the first the longer.
std::string TwoLines(const std::string& name) {
  const std::vector<std::string> characters = Characters(name);
  if (characters.size() < 2) {
    return name;
  }
  const std::size_t first = (characters.size() + 1) / 2;
  return Join(characters, 0, first) + "\n" + Join(characters, first, characters.size());
}

// The name without the entries' words a weapon's name begins with ("博学的学徒法杖" is the
// staff with the entry 博学的): the information panel lists the entries.
std::string BaseName(std::string name, const std::vector<std::string>& prefixes) {
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (const std::string& prefix : prefixes) {
      if (!prefix.empty() && name.size() > prefix.size() && name.starts_with(prefix)) {
        name.erase(0, prefix.size());
        stripped = true;
      }
    }
  }
  return name;
}

// Writes onto the plate the longest form of the name that reads at `least` or larger within
// `max_width`: the whole name on one line, the name without its entries, that on two lines,
// and at last that cut short with an ellipsis. Returns the number of lines.
int ShowPlateName(const ViewText& text, const std::string& name, const std::vector<std::string>& prefixes,
                  const Letters& letters, float max_width) {
  const std::string base = BaseName(name, prefixes);
  std::vector<std::string> forms{name};
  if (base != name) {
    forms.push_back(base);
  }
  forms.push_back(TwoLines(base));
  for (const std::string& form : forms) {
    text.SetText(form);
    // Two lines are a little smaller, to leave some of the picture above them.
    const bool two = form.find('\n') != std::string::npos;
    const float wanted = two ? std::max(letters.least, letters.name * kTwoLineShare) : letters.name;
    if (FitEm(text, wanted, max_width) >= letters.least) {
      FitText(text, wanted, max_width);
      return two ? 2 : 1;
    }
  }
  const std::vector<std::string> characters = Characters(base);
  for (std::size_t kept = characters.size(); kept > 1; --kept) {
    text.SetText(TwoLines(Join(characters, 0, kept - 1) + "…"));
    if (FitEm(text, letters.name, max_width) >= letters.least) {
      break;
    }
  }
  FitText(text, letters.least, max_width, letters.least);
  return 2;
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

// The height the world text takes at letter height `em` (two lines are taller than one).
float HeightAt(const ViewText& text, float em) {
  engine::TextMesh* mesh = text.Mesh();
  if (mesh == nullptr || mesh->GetFontSize() <= 0) {
    return 0;
  }
  return mesh->Block().GetRenderedHeight() * em / mesh->GetFontSize();
}

// A badge in a top corner: at least `size` across, and wide enough for its figure.
float BadgeFor(const ViewText& figure, float em, float size) {
  return std::max(size, WidthAt(figure, em) + 0.4f * em);
}

// One cell holds the picture, the attack (bottom left), the HP (bottom right), the defence on
// a shield (top right) and the star (top left); the name needs a wider shape, a boss's. The
// figures are the text a player reads most: they take the letter height the UI size asks for,
// and shrink to fit a long figure no further than the least readable height.
void LayoutEnemy(EnemyBaseUi& view, const ShapeBox& box, const Letters& letters) {
  const float c = box.cell;
  const float em = letters.figure;
  ResetHolder(view.WorldCanvas.Get());
  ResetHolder(view.AttributeParent.Get());

  // The badges: the star's and the shield's figures at the figure height, each on its icon.
  const float badge = std::min(BadgeFor(view.DefText, em, 0.42f * c), 0.5f * box.size.x);
  const float inset = badge * 0.5f + 0.02f * c;
  const engine::Vector2 star_at{box.Left() + inset, box.Top() - inset};
  FitPicture(view.Star_sprite, star_at, {badge, badge});
  // A badge's figure stays inside its badge, whatever the UI size.
  const float badge_em = std::min(em, badge * 0.72f);
  FitText(view.StarText, badge_em, badge * 0.62f, letters.least);
  PlaceText(view.StarText, {star_at.x, star_at.y - 0.03f * badge_em}, engine::HorizontalAlignment::Center);
  const engine::Vector2 def_at{box.Right() - inset, box.Top() - inset};
  FitPicture(view.def_sprite, def_at, {badge, badge});
  FitText(view.DefText, badge_em, badge * 0.8f, letters.least);
  PlaceText(view.DefText, {def_at.x, def_at.y + 0.04f * badge_em}, engine::HorizontalAlignment::Center);

  // The name, between the badges where it reads there, else on a row of its own under them
  // when the shape is tall enough; a one-cell enemy is known by its picture and its panel.
  const float between = box.size.x - 2 * badge - 0.16f * c;
  float name_em = between > 0 ? FitEm(view.NameText, letters.name, between) : 0;
  float name_row = box.Top() - inset;
  if (name_em < letters.least && box.size.y >= 1.5f * c) {
    name_em = FitEm(view.NameText, letters.name, box.size.x - 0.16f * c);
    name_row = box.Top() - badge - 0.04f * c - name_em * 0.65f;
  }
  const bool name_shown = name_em >= letters.least;
  view.NameText.SetShown(name_shown);
  view.NamePlate.SetShown(name_shown);
  if (name_shown) {
    SetEm(view.NameText, name_em);
    const float name_width = WidthAt(view.NameText, name_em);
    FitPlate(view.NamePlate, {box.middle.x, name_row}, {name_width + 0.3f * name_em, name_em * 1.3f});
    PlaceText(view.NameText, {box.middle.x, name_row}, engine::HorizontalAlignment::Center);
  }

  // The figures' row: both at one height, the one that fits both, so a long HP does not look
  // weaker.
  const float margin = 0.04f * c;
  const float gap = 0.1f * em;
  const float middle_gap = 0.3f * em;
  const float room = box.size.x - 2 * margin;
  const float per_em = WidthAt(view.AtkText, 1) + WidthAt(view.HpText, 1);
  // The icons give way first: from most of a letter's height down to half of it, then the
  // figures shrink to the least readable height, and only then do the icons go.
  constexpr float kWidestIcon = 0.75f;
  constexpr float kNarrowestIcon = 0.5f;
  float figure = em;
  float icon_share = std::min(kWidestIcon, (room - middle_gap - 2 * gap - figure * per_em) / (2 * figure));
  if (icon_share < kNarrowestIcon) {
    icon_share = kNarrowestIcon;
    figure = std::min(em, (room - middle_gap - 2 * gap) / std::max(per_em + 2 * kNarrowestIcon, 0.01f));
  }
  const bool icons = figure >= letters.least;
  if (!icons) {
    figure = std::max(std::min(em, (room - middle_gap) / std::max(per_em, 0.01f)), 0.0f);
  }
  view.atk_sprite.SetShown(icons);
  view.hp_sprite.SetShown(icons);
  const float row_height = figure * 1.25f;
  const float stats_row = box.Bottom() + 0.03f * c + row_height * 0.5f;
  FitPlate(view.AttributePlate, {box.middle.x, stats_row}, {box.size.x - 0.06f * c, row_height});
  const float icon = icons ? figure * icon_share : 0;
  const float icon_gap = icons ? gap : 0;
  SetEm(view.AtkText, figure);
  SetEm(view.HpText, figure);
  FitPicture(view.atk_sprite, {box.Left() + margin + icon * 0.5f, stats_row}, {icon, icon});
  PlaceText(view.AtkText, {box.Left() + margin + icon + icon_gap, stats_row},
            engine::HorizontalAlignment::Left);
  const float hp_width = WidthAt(view.HpText, figure);
  PlaceText(view.HpText, {box.Right() - margin, stats_row}, engine::HorizontalAlignment::Right);
  FitPicture(view.hp_sprite, {box.Right() - margin - hp_width - icon_gap - icon * 0.5f, stats_row},
             {icon, icon});

  // The picture fills what the figures' row leaves, its top corners under the badges.
  const float low = stats_row + row_height * 0.5f;
  const float high = box.Top() - 0.03f * c;
  const float body = std::min(box.Short() * 0.78f, high - low + 0.06f * c);
  FitPicture(view.enemybasesprite_spriterenderer, {box.middle.x, (low + high) * 0.5f}, {body, body});
  FitPicture(view.BossFrame, box.middle, {box.size.x - 0.04f * c, box.size.y - 0.04f * c}, false);
}

// A weapon or a prop: its picture, the quality star (top left), the level (top right) and the
// name on a plate along the bottom, on one line or two.
void LayoutItem(ItemBaseUi& view, const ShapeBox& box, const Letters& letters, const std::string& name,
                const std::vector<std::string>& prefixes) {
  const float c = box.cell;
  const float k = box.scale;
  ResetHolder(view.WorldCanvas.Get());
  FitPicture(view.QualityFrame, box.middle, {box.size.x - 0.04f * c, box.size.y - 0.04f * c}, false);

  const float star = 0.3f * c * k;
  FitPicture(view.l_QuiltStar, {box.Left() + star * 0.6f, box.Top() - star * 0.6f}, {star, star});
  const float level = BadgeFor(view.l_StarLevelText, letters.figure, 0.36f * c * std::min(k, 1.15f));
  const engine::Vector2 level_at{box.Right() - level * 0.55f, box.Top() - level * 0.55f};
  FitPicture(view.l_StarLevel, level_at, {level, level});
  FitText(view.l_StarLevelText, letters.figure, level * 0.8f, letters.least);
  PlaceText(view.l_StarLevelText, {level_at.x, level_at.y - 0.04f * letters.figure},
            engine::HorizontalAlignment::Center);

  engine::TextMesh* mesh = view.NameText.Mesh();
  if (mesh != nullptr) {
    // Two lines of a name sit close, as one label, to cover less of the picture.
    mesh->Block().SetLineSpacing(kNameLineSpacing);
  }
  const float text_room = box.size.x - 0.07f * c;
  const int lines = ShowPlateName(view.NameText, name, prefixes, letters, text_room);
  const float name_em =
      mesh != nullptr ? mesh->GetCharacterSize() * mesh->GetFontSize() / 10.0f : letters.name;
  const float plate_height = std::max(HeightAt(view.NameText, name_em), name_em) + 0.16f * name_em;
  const float name_row = box.Bottom() + 0.03f * c + plate_height * 0.5f;
  FitPlate(view.NamePlate, {box.middle.x, name_row}, {box.size.x - 0.04f * c, plate_height});
  PlaceText(view.NameText, {box.middle.x, name_row}, engine::HorizontalAlignment::Center);

  // The picture stands on the plate, a little behind it; a plate of two lines covers more of
  // it, which still shows enough above the plate to be known.
  const float low = name_row + plate_height * 0.5f - (lines > 1 ? 0.22f : 0.06f) * c;
  const float high = box.Top() - 0.04f * c;
  const float body = std::min(box.Short() * 0.76f, high - low);
  FitPicture(view.enemybase_spriterenderer, {box.middle.x, (low + high) * 0.5f}, {body, body});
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
  const ShapeBox box = BoxOf(enemy);
  LayoutEnemy(*view, box, LettersFor(enemy, box));
}

void ShowWeaponView(WeaponAi& weapon) {
  auto* view = StartedView<WeaponBaseUi>(weapon);
  if (view == nullptr) {
    return;
  }
  const WeaponData& data = weapon.Data();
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
  std::vector<std::string> prefixes;
  for (const EntryData& entry : weapon.l_EntryDatas) {
    prefixes.push_back(entry.EntryName);
  }
  const ShapeBox box = BoxOf(weapon);
  LayoutItem(*view, box, LettersFor(weapon, box), data.WeaponName, prefixes);
}

void ShowPropView(PropAi& prop) {
  auto* view = StartedView<PropBaseUi>(prop);
  if (view == nullptr) {
    return;
  }
  const PropData& data = prop.Data();
  ShowBody(view->enemybase_spriterenderer, data.LoadPath + data.ImageName, data.ImageGroupID);
  engine::Color star = WeaponQualityEx::GetQualityColor(data.SynthesisStarLevel);
  star.a = view->l_QuiltStar.GetColor().a;
  // The star takes the shape of its level as well as its colour, as a weapon's does.
  ShowIcon(view->l_QuiltStar, QualityArt("QualityStar", static_cast<WeaponQuality>(data.SynthesisStarLevel)));
  view->l_QuiltStar.SetColor(star);
  // Without a star level the star would be a grey dot that says nothing.
  view->l_QuiltStar.SetShown(data.SynthesisStarLevel > 0);
  const ShapeBox box = BoxOf(prop);
  LayoutItem(*view, box, LettersFor(prop, box), data.Name, {});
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
