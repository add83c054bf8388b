/*
 * Adds the two text components to the registry and gives the label's `alignment` property a reader
 * of its own.
 */
#include "engine/text/text_assets.h"

#include "engine/text/text_mesh.h"
#include "engine/ui/rich_text_label.h"

namespace engine {

void RegisterTextComponents(ComponentRegistry& registry) {
  registry.Add<TextMesh>();
  registry.Add<RichTextLabel>().Custom("alignment",
                                       [](RichTextLabel& t, const nlohmann::json& v, TemplateContext& ctx) {
                                         const int value = ReadProperty<int>(v, ctx);
                                         // The converted value is dropped; the call is there so
                                         // that a number outside 0 to 8 reaches ctx.Fail.
                                         ReadProperty<TextAlignment>(v, ctx);  // the same range as an anchor
                                         t.SetAlignment(static_cast<TextAnchor>(value));
                                       });
}

}  // namespace engine
