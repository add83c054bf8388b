// The texts of the frame as a picture check sees them (`labels`), and the frame drawn again
// without them (`backdrop`), so a check can measure each text against what lies behind it.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/battle_runner.h"
#include "engine/picture/texture.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_service.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/ui_service.h"
#include "game/ui/base_panel.h"

namespace app {
namespace {

// One text as drawn: its glyph quads, the pixels per layout unit it was drawn at, and what
// the line names it by.
struct DrawnText {
  const engine::GameObject* object = nullptr;
  std::string text;
  bool rich = true;
  float font_size = 0;
  float scale = 1;
  engine::DrawList quads;
};

std::string_view BareName(std::string_view name) {
  constexpr std::string_view kClone = "(Clone)";
  if (name.size() >= kClone.size() && name.substr(name.size() - kClone.size()) == kClone) {
    name.remove_suffix(kClone.size());
  }
  return name;
}

// The names from the scene's root down to the object, a copy's "(Clone)" left out; a space in
// a name becomes "_" so that the path stays one field of the line.
std::string PathOf(const engine::GameObject& object) {
  std::vector<std::string_view> names;
  for (const engine::GameObject* at = &object; at != nullptr; at = at->GetParent()) {
    names.push_back(BareName(at->GetName()));
  }
  std::string path;
  std::reverse(names.begin(), names.end());
  for (const std::string_view name : names) {
    if (!path.empty()) {
      path += '/';
    }
    path += name;
  }
  std::ranges::replace(path, ' ', '_');
  return path;
}

// The outermost panel the text is on, and whether any panel around it has been told to hide
// (it may still be fading out, or, wrongly, still drawn).
std::string ViewOf(const engine::GameObject& object) {
  const torchfall::BasePanel* outermost = nullptr;
  bool hiding = false;
  for (const engine::GameObject* at = &object; at != nullptr; at = at->GetParent()) {
    if (const auto* panel = at->GetComponent<torchfall::BasePanel>()) {
      outermost = panel;
      hiding = hiding || !panel->IsShown();
    }
  }
  if (outermost == nullptr) {
    return "-";
  }
  return std::string(BareName(outermost->gameObject()->GetName())) + (hiding ? ":hiding" : ":shown");
}

std::string Hex(engine::Color c) {
  const auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return fmt::format("#{:02X}{:02X}{:02X}", channel(c.r), channel(c.g), channel(c.b));
}

// Every text the frame draws, UI labels by their canvases' walk (with the alpha and clip the
// walk gives them) and world texts on the main camera, each drawn into a list of its own.
std::vector<DrawnText> DrawnTexts() {
  std::vector<DrawnText> found;
  engine::World& world = engine::World::Get();
  if (const engine::Camera* camera = engine::Camera::main()) {
    for (engine::Scene* scene : world.GetLoadedScenes()) {
      for (const engine::GameObject* root : scene->GetRootGameObjects()) {
        for (engine::TextMesh* mesh : root->GetComponentsInChildren<engine::TextMesh>(false)) {
          if (!mesh->IsActiveAndEnabled() || mesh->GetText().empty()) {
            continue;
          }
          DrawnText drawn;
          drawn.object = mesh->gameObject();
          drawn.text = mesh->GetText();
          drawn.rich = mesh->Block().GetRichText();
          drawn.font_size = mesh->GetFontSize();
          drawn.scale = mesh->GetCharacterSize() / 10.0f * std::fabs(mesh->transform()->GetLossyScale().x) *
                        camera->PixelsPerUnit();
          mesh->Submit(drawn.quads, *camera);
          found.push_back(std::move(drawn));
        }
      }
    }
  }
  const engine::UiService& ui = engine::Ui::Service();
  for (const engine::Canvas* canvas : ui.CanvasesInPaintOrder()) {
    ui.VisitGraphics(*canvas, [&](engine::Graphic& graphic, const engine::RectF* clip, float alpha, bool) {
      const auto* label = dynamic_cast<const engine::RichTextLabel*>(&graphic);
      if (label == nullptr || label->GetText().empty() ||
          (clip != nullptr && (clip->w <= 0 || clip->h <= 0))) {
        return;
      }
      DrawnText drawn;
      drawn.object = label->gameObject();
      drawn.text = label->GetText();
      drawn.rich = label->GetRichText();
      drawn.font_size = label->GetFontSize();
      const engine::RectTransform* rect = label->rectTransform();
      const engine::RectF area = label->ScreenRect(*canvas);
      drawn.scale =
          rect != nullptr && rect->GetSize().x > 0 ? area.w / rect->GetSize().x : canvas->ScaleFactor();
      label->Draw(drawn.quads, engine::UiDrawContext{canvas, clip, alpha});
      found.push_back(std::move(drawn));
    });
  }
  return found;
}

// The smallest size any character of the text is drawn at, in screen pixels.
float SmallestPixelSize(const DrawnText& drawn) {
  float smallest = 0;
  for (const engine::TextElement& element :
       engine::ParseRichText(drawn.text, drawn.rich, drawn.font_size, engine::Color::White())) {
    if (element.IsSprite() || element.code == U' ' || element.code == U'\n' || element.code == U'\t' ||
        element.code == U'\u3000') {
      continue;
    }
    const float size = static_cast<float>(element.style.pixel_size) * drawn.scale;
    smallest = smallest == 0 ? size : std::min(smallest, size);
  }
  return smallest;
}

// The alpha the quad lays on the screen point: its tint's alpha times its picture's there, or
// the tint's alone for a solid rectangle; nothing outside the quad or its clip. Rotated quads
// and glows are never taken to cover anything.
float OpaquenessAt(const engine::DrawQuad& quad, engine::Vector2 point) {
  if (quad.rotation != 0 || quad.blend != engine::BlendMode::Alpha || quad.size.x <= 0 || quad.size.y <= 0 ||
      (quad.clip && !quad.clip->Contains(point))) {
    return 0;
  }
  const float left = quad.center.x - quad.size.x / 2;
  const float top = quad.center.y + quad.size.y / 2;
  float u = (point.x - left) / quad.size.x;
  float v = (top - point.y) / quad.size.y;  // pictures are stored from their top row
  if (u < 0 || u >= 1 || v < 0 || v >= 1) {
    return 0;
  }
  if (!quad.texture) {
    return quad.tint.a;
  }
  u = quad.flip_x ? 1 - u : u;
  v = quad.flip_y ? 1 - v : v;
  const engine::Texture& picture = *quad.texture;
  const engine::PixelRect source =
      quad.source.w > 0 ? quad.source : engine::PixelRect{0, 0, picture.Width(), picture.Height()};
  const int x =
      std::clamp(source.x + static_cast<int>(u * static_cast<float>(source.w)), 0, picture.Width() - 1);
  const int y =
      std::clamp(source.y + static_cast<int>(v * static_cast<float>(source.h)), 0, picture.Height() - 1);
  const std::uint8_t alpha =
      picture.Pixels()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width()) +
                        static_cast<std::size_t>(x)) *
                           4 +
                       3];
  return quad.tint.a * static_cast<float>(alpha) / 255.0f;
}

}  // namespace

float CoveredShare(std::span<const engine::DrawQuad> glyphs, std::span<const engine::DrawQuad> over,
                   const std::set<const engine::Texture*>& text_pictures) {
  // A glyph through which no more than a quarter of its ink shows is hidden, as the picture
  // check takes a text showing under a quarter of the difference it should make (a modal's dim
  // over the board, a card over the title's name).
  constexpr float kShowsAtMost = 0.25f;
  int counted = 0;
  int covered = 0;
  for (const engine::DrawQuad& glyph : glyphs) {
    if (!glyph.texture || glyph.tint.a <= 0) {
      continue;
    }
    ++counted;
    float shows = 1;
    for (const engine::DrawQuad& quad : over) {
      if (!text_pictures.contains(quad.texture.get())) {
        shows *= 1 - std::clamp(OpaquenessAt(quad, glyph.center), 0.0f, 1.0f);
      }
    }
    covered += shows <= kShowsAtMost ? 1 : 0;
  }
  return counted == 0 ? 0 : static_cast<float>(covered) / static_cast<float>(counted);
}

namespace {

// The share of each text's glyphs that what is drawn after the text hides, from the frame's
// whole list in paint order.
std::vector<float> CoveredShares(const std::vector<DrawnText>& texts) {
  engine::DrawList frame;
  engine::World::Get().Service<engine::RenderService>().BuildFrame(frame);
  const std::vector<engine::DrawQuad>& quads = frame.Quads();
  std::set<const engine::Texture*> glyph_pictures;
  for (const DrawnText& text : texts) {
    for (const engine::DrawQuad& quad : text.quads.Quads()) {
      glyph_pictures.insert(quad.texture.get());
    }
  }
  const auto same = [](const engine::DrawQuad& a, const engine::DrawQuad& b) {
    return a.texture == b.texture && std::fabs(a.center.x - b.center.x) < 0.01f &&
           std::fabs(a.center.y - b.center.y) < 0.01f;
  };
  std::vector<float> shares;
  for (const DrawnText& text : texts) {
    // Where the text's last glyph was painted: what comes after it is drawn over it.
    std::size_t after = 0;
    bool found = false;
    for (std::size_t index = 0; index < quads.size(); ++index) {
      for (const engine::DrawQuad& glyph : text.quads.Quads()) {
        if (glyph.texture && same(glyph, quads[index])) {
          after = index + 1;
          found = true;
        }
      }
    }
    shares.push_back(found ? CoveredShare(text.quads.Quads(), std::span(quads).subspan(after), glyph_pictures)
                           : 0);
  }
  return shares;
}

}  // namespace

void PrintDrawnTexts(std::ostream& out) {
  const engine::Vector2 view = engine::World::Get().Service<engine::RenderService>().ViewSize();
  std::vector<std::string> lines;
  const std::vector<DrawnText> texts = DrawnTexts();
  const std::vector<float> covered = CoveredShares(texts);
  for (std::size_t index = 0; index < texts.size(); ++index) {
    const DrawnText& drawn = texts[index];
    float left = view.x;
    float right = 0;
    float bottom = view.y;
    float top = 0;
    float alpha = 0;
    std::vector<std::string> colours;
    engine::Color outline = engine::Color::Clear();
    float outline_width = 0;
    int cut = 0;
    for (const engine::DrawQuad& quad : drawn.quads.Quads()) {
      if (!quad.texture || quad.tint.a <= 0) {
        continue;
      }
      const float grow = quad.outline.a > 0 ? quad.outline_width : 0;
      engine::RectF box{quad.center.x - quad.size.x / 2 - grow, quad.center.y - quad.size.y / 2 - grow,
                        quad.size.x + 2 * grow, quad.size.y + 2 * grow};
      if (quad.clip) {
        box = box.Intersect(*quad.clip);
      }
      const engine::RectF on_screen = box.Intersect({0, 0, view.x, view.y});
      // A glyph the screen's edge cuts (half a pixel of rounding allowed).
      if (on_screen.w < box.w - 0.5f || on_screen.h < box.h - 0.5f) {
        ++cut;
      }
      box = on_screen;
      if (box.w <= 0 || box.h <= 0) {
        continue;
      }
      left = std::min(left, box.x);
      right = std::max(right, box.xMax());
      bottom = std::min(bottom, box.y);
      top = std::max(top, box.yMax());
      alpha = std::max(alpha, quad.tint.a);
      if (const std::string colour = Hex(quad.tint); std::ranges::find(colours, colour) == colours.end()) {
        colours.push_back(colour);
      }
      if (grow > 0) {
        outline = quad.outline;
        outline_width = std::max(outline_width, grow);
      }
    }
    if (colours.empty()) {
      continue;  // nothing of it reaches the screen
    }
    // Whole pixels of the picture, y downwards from its top, covering every drawn glyph.
    const auto x0 = static_cast<int>(std::floor(left));
    const auto x1 = static_cast<int>(std::ceil(right));
    const auto y0 = static_cast<int>(std::floor(view.y - top));
    const auto y1 = static_cast<int>(std::ceil(view.y - bottom));
    std::string colour_list;
    for (const std::string& colour : colours) {
      colour_list += (colour_list.empty() ? "" : ",") + colour;
    }
    std::string text = drawn.text;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
      text.replace(at, 1, "\\n");
    }
    lines.push_back(fmt::format(
        "label {} x={} y={} w={} h={} px={:.1f} colour={} alpha={:.2f} outline={} covered={:.2f} cut={} "
        "view={} "
        "text={}",
        PathOf(*drawn.object), x0, y0, x1 - x0, y1 - y0, SmallestPixelSize(drawn), colour_list, alpha,
        outline_width > 0 ? fmt::format("{}/{:.1f}", Hex(outline), outline_width) : std::string("-"),
        covered[index], cut, ViewOf(*drawn.object), text));
  }
  out << "labels " << lines.size() << '\n';
  for (const std::string& line : lines) {
    out << line << '\n';
  }
}

bool WithTextsHidden(const std::function<bool()>& body) {
  std::vector<std::pair<engine::Ref<engine::RichTextLabel>, engine::Color>> labels;
  std::vector<std::pair<engine::Ref<engine::TextMesh>, engine::Color>> meshes;
  for (engine::Scene* scene : engine::World::Get().GetLoadedScenes()) {
    for (const engine::GameObject* root : scene->GetRootGameObjects()) {
      for (engine::RichTextLabel* label : root->GetComponentsInChildren<engine::RichTextLabel>(true)) {
        labels.emplace_back(label, label->GetColor());
        label->SetColor({label->GetColor().r, label->GetColor().g, label->GetColor().b, 0});
      }
      for (engine::TextMesh* mesh : root->GetComponentsInChildren<engine::TextMesh>(true)) {
        meshes.emplace_back(mesh, mesh->GetColor());
        mesh->SetColor({mesh->GetColor().r, mesh->GetColor().g, mesh->GetColor().b, 0});
      }
    }
  }
  const bool done = body();
  for (auto& [label, colour] : labels) {
    if (label) {
      label->SetColor(colour);
    }
  }
  for (auto& [mesh, colour] : meshes) {
    if (mesh) {
      mesh->SetColor(colour);
    }
  }
  return done;
}

}  // namespace app
