// The shipped pictures as the game reaches them: every sprite a table row or a template names is
// there, decodes to something visible, and a node's picture covers the cells of its shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/paths.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/scene/world.h"
#include "game/core/res_mgr.h"
#include "game/tables/containers.h"
#include "game/ui/effects/ui_effect_asset.h"
#include "tools/table_sources.h"

using namespace torchfall;

namespace {

namespace fs = std::filesystem;

const fs::path kSource = TORCHFALL_SOURCE_DIR;

// One board cell in world units: the node templates' tap areas are 1.28 wide, and a picture
// is drawn at 100 pixels a unit, so a one-cell picture is 128 px square.
constexpr float kCellWorld = 1.28f;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

template <class C>
C SourceTableOf(const char* name) {
  SourceTable<C> table;
  Diagnostics diag;
  const fs::path file = kSource / "data" / "tables" / name;
  table_sources::ParseTable(file.string(), ReadText(file), table, diag);
  EXPECT_TRUE(diag.errors.empty()) << (diag.errors.empty() ? "" : diag.errors.front());
  return std::move(table.container);
}

// The alpha of one pixel of the sprite, x and y from its rect's top left.
std::uint8_t AlphaAt(const engine::Sprite& sprite, int x, int y) {
  const std::size_t column = static_cast<std::size_t>(sprite.rect.x) + static_cast<std::size_t>(x);
  const std::size_t row = static_cast<std::size_t>(sprite.rect.y) + static_cast<std::size_t>(y);
  const auto width = static_cast<std::size_t>(sprite.texture->Width());
  return sprite.texture->Pixels()[((row * width) + column) * 4 + 3];
}

// Share of pixels with some cover, 0..1.
double Coverage(const engine::Sprite& sprite) {
  std::size_t covered = 0;
  for (int y = 0; y < sprite.PixelHeight(); ++y) {
    for (int x = 0; x < sprite.PixelWidth(); ++x) {
      covered += AlphaAt(sprite, x, y) > 16 ? 1 : 0;
    }
  }
  const double area = static_cast<double>(sprite.PixelWidth()) * sprite.PixelHeight();
  return area == 0 ? 0 : static_cast<double>(covered) / area;
}

// Which pixels of the picture are mostly opaque.
std::vector<bool> Silhouette(const engine::Sprite& sprite) {
  std::vector<bool> mask;
  for (int y = 0; y < sprite.PixelHeight(); ++y) {
    for (int x = 0; x < sprite.PixelWidth(); ++x) {
      mask.push_back(AlphaAt(sprite, x, y) > 127);
    }
  }
  return mask;
}

class SpritePathsTest : public ::testing::Test {
 protected:
  SpritePathsTest() { engine::Paths::SetAssetRoot(kSource / "assets"); }
  engine::Installation<engine::ImageDecoder> decoder_{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game_;
  engine::World world_;
};

// What a node row asks of its picture: the sheet at LoadPath + ImageName, element ImageGroupID
// (-1 means the first), drawn over the cells of shape NodeID.
struct PictureRow {
  std::string table;
  std::int32_t id;
  std::string path;
  std::int32_t group;
  std::int32_t nodeId;
};

std::vector<PictureRow> PictureRows() {
  std::vector<PictureRow> rows;
  for (const auto& [id, row] : SourceTableOf<EnemyDataContainer>("EnemyData.tsv").dataDic) {
    rows.push_back({"EnemyData", id, row.LoadPath + row.ImageName, row.ImageGroupID, row.NodeID});
  }
  for (const auto& [id, row] : SourceTableOf<WeaponDataContainer>("WeaponData.tsv").dataDic) {
    rows.push_back({"WeaponData", id, row.LoadPath + row.ImageName, row.ImageGroupID, row.NodeID});
  }
  for (const auto& [id, row] : SourceTableOf<PropDataContainer>("PropData.tsv").dataDic) {
    rows.push_back({"PropData", id, row.LoadPath + row.ImageName, row.ImageGroupID, row.NodeID});
  }
  return rows;
}

TEST_F(SpritePathsTest, EveryTableRowNamesAPictureThatDecodesAndCoversItsShape) {
  const NodeDataContainer shapes = SourceTableOf<NodeDataContainer>("NodeData.tsv");
  const std::vector<PictureRow> rows = PictureRows();
  ASSERT_FALSE(rows.empty());
  for (const PictureRow& row : rows) {
    const std::string where = row.table + " " + std::to_string(row.id) + " (" + row.path + ")";
    engine::LogCapture log;
    const engine::SpritePtr sprite = ResMgr::GetInstance()->LoadAll<engine::Sprite>(row.path, row.group);
    ASSERT_NE(sprite, nullptr) << where << ": no picture #" << row.group
                               << (log.Texts().empty() ? "" : ": " + log.Texts().front());
    EXPECT_GT(Coverage(*sprite), 0.05) << where << ": next to nothing is drawn";

    const NodeData* shape = shapes.dataDic.Find(row.nodeId);
    ASSERT_NE(shape, nullptr) << where << ": shape " << row.nodeId;
    ASSERT_FALSE(shape->NodePos.empty()) << where << ": shape " << row.nodeId;
    IntTwo low = shape->NodePos.front();
    IntTwo high = low;
    for (const IntTwo& cell : shape->NodePos) {
      low = {std::min(low.X, cell.X), std::min(low.Y, cell.Y)};
      high = {std::max(high.X, cell.X), std::max(high.Y, cell.Y)};
    }
    const std::int32_t columns = high.X - low.X + 1;
    const std::int32_t rowsTall = high.Y - low.Y + 1;
    const engine::Vector2 size = sprite->WorldSize();
    EXPECT_NEAR(size.x, static_cast<float>(columns) * kCellWorld, 0.01f)
        << where << ": shape " << row.nodeId << " is " << columns << " cells wide";
    EXPECT_NEAR(size.y, static_cast<float>(rowsTall) * kCellWorld, 0.01f)
        << where << ": shape " << row.nodeId << " is " << rowsTall << " cells tall";
  }
}

// A template or scene that names a missing or broken sprite does not load; the line says which.
TEST_F(SpritePathsTest, EveryTemplateAndSceneLoadsWithTheSpritesItNames) {
  const fs::path root = kSource / "assets";
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path relative = fs::relative(entry.path(), root);
    if (entry.path().extension() == ".json" && *relative.begin() != "Sprite" &&
        relative != fs::path("Scenes") / "BuildSettings.json") {
      files.push_back(relative);
    }
  }
  std::ranges::sort(files);
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    std::string path = file.generic_string();
    path.resize(path.size() - std::string_view(".json").size());
    engine::LogCapture log;
    // Transition effects are data assets, not object trees.
    const bool effect = file.parent_path() == fs::path("UI") / "Effect";
    const bool loaded = *file.begin() == "Scenes" ? engine::Resources().LoadSceneData(path) != nullptr
                        : effect                  ? LoadUIEffect(engine::Resources(), path) != nullptr
                                 : engine::Resources().Load<engine::GameObject>(path) != nullptr;
    EXPECT_TRUE(loaded) << path << (log.Texts().empty() ? "" : ": " + log.Texts().front());
  }
}

// The SVG renderer skips what it cannot draw without a word, so a picture using it would just
// look wrong in the game.
TEST_F(SpritePathsTest, EveryPictureUsesOnlyWhatTheRendererDrawsAndShowsSomething) {
  struct Unsupported {
    const char* text;
    const char* why;
  };
  const std::vector<Unsupported> unsupported = {
      {"<filter", "filters are skipped"},      {"<mask", "masks are skipped"},
      {"<clipPath", "clip paths are skipped"}, {"<text", "text is not drawn"},
      {"<use", "references are not followed"}, {"<image", "embedded pictures are not drawn"},
      {"<style", "style sheets are ignored"},  {"class=", "style sheets are ignored"},
      {"<pattern", "patterns are skipped"},    {"href=", "references are not followed"},
  };
  const fs::path root = kSource / "assets";
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root / "Sprite")) {
    if (entry.path().extension() == ".svg") {
      files.push_back(fs::relative(entry.path(), root));
    }
  }
  std::ranges::sort(files);
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const std::string text = ReadText(root / file);
    for (const Unsupported& feature : unsupported) {
      EXPECT_EQ(text.find(feature.text), std::string::npos)
          << file.generic_string() << " uses " << feature.text << ": " << feature.why;
    }
    std::string path = file.generic_string();
    path.resize(path.size() - std::string_view(".svg").size());
    engine::LogCapture log;
    const engine::SpritePtr sprite = engine::Resources().Load<engine::Sprite>(path);
    ASSERT_NE(sprite, nullptr) << path << (log.Texts().empty() ? "" : ": " + log.Texts().front());
    EXPECT_GT(Coverage(*sprite), 0.01) << path << ": next to nothing is drawn";
  }
}

// Quality is read by shape as well as by colour: no two quality stars or frames share a
// silhouette.
TEST_F(SpritePathsTest, EachQualityHasAStarAndAFrameOfItsOwnShape) {
  for (const char* kind : {"Sprite/UI/QualityStar", "Sprite/UI/QualityFrame"}) {
    std::vector<std::vector<bool>> masks;
    for (int quality = 0; quality <= 5; ++quality) {
      const std::string path = kind + std::to_string(quality);
      const engine::SpritePtr sprite = engine::Resources().Load<engine::Sprite>(path);
      ASSERT_NE(sprite, nullptr) << path;
      masks.push_back(Silhouette(*sprite));
    }
    for (std::size_t a = 0; a < masks.size(); ++a) {
      for (std::size_t b = a + 1; b < masks.size(); ++b) {
        ASSERT_EQ(masks[a].size(), masks[b].size()) << kind << a << " and " << kind << b << ": one size";
        std::size_t differing = 0;
        for (std::size_t i = 0; i < masks[a].size(); ++i) {
          differing += masks[a][i] != masks[b][i] ? 1 : 0;
        }
        EXPECT_GT(static_cast<double>(differing) / static_cast<double>(masks[a].size()), 0.04)
            << kind << a << " and " << kind << b << " have nearly the same outline";
      }
    }
  }
}

}  // namespace
