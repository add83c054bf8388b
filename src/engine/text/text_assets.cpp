#include "engine/text/text_assets.h"

#include "engine/text/text_mesh.h"
#include "engine/ui/rich_text_label.h"

namespace engine {

namespace {
TextAlignment ReadAnchor(int value, TemplateContext& ctx) {
  if (value < 0 || value > 8) {
    ctx.Fail("expected an anchor from 0 (upper left) to 8 (lower right)");
  }
  static constexpr HorizontalAlignment kH[] = {HorizontalAlignment::Left, HorizontalAlignment::Center,
                                               HorizontalAlignment::Right};
  static constexpr VerticalAlignment kV[] = {VerticalAlignment::Top, VerticalAlignment::Middle,
                                             VerticalAlignment::Bottom};
  return {kH[value % 3], kV[value / 3]};
}
}  // namespace

void RegisterTextComponents(ComponentRegistry& registry) {
  registry.Add<TextMesh>()
      .Property<std::string>("text", [](TextMesh& t, std::string v) { t.SetText(std::move(v)); })
      .Property<float>("fontSize", [](TextMesh& t, float v) { t.SetFontSize(v); })
      .Property<float>("characterSize", [](TextMesh& t, float v) { t.SetCharacterSize(v); })
      .Property<Color>("color", [](TextMesh& t, Color v) { t.SetColor(v); })
      .Custom("anchor", [](TextMesh& t, const nlohmann::json& v,
                           TemplateContext& ctx) { t.SetAnchor(ReadAnchor(ReadProperty<int>(v, ctx), ctx)); })
      .Property<int>("sortingOrder", [](TextMesh& t, int v) { t.SetSortingOrder(v); });

  registry.Add<RichTextLabel>()
      .Property<std::string>("text", [](RichTextLabel& t, std::string v) { t.SetText(std::move(v)); })
      .Property<float>("fontSize", [](RichTextLabel& t, float v) { t.SetFontSize(v); })
      .Property<Color>("color", [](RichTextLabel& t, Color v) { t.color = v; })
      .Custom("alignment",
              [](RichTextLabel& t, const nlohmann::json& v, TemplateContext& ctx) {
                const int value = ReadProperty<int>(v, ctx);
                ReadAnchor(value, ctx);
                t.SetAlignment(static_cast<TextAnchor>(value));
              })
      .Property<bool>("enableWordWrapping", [](RichTextLabel& t, bool v) { t.SetEnableWordWrapping(v); })
      .Property<bool>("richText", [](RichTextLabel& t, bool v) { t.SetRichText(v); })
      .Property<float>("lineSpacing", [](RichTextLabel& t, float v) { t.SetLineSpacing(v); })
      .Property<bool>("raycastTarget", [](RichTextLabel& t, bool v) { t.raycastTarget = v; });
}

}  // namespace engine
