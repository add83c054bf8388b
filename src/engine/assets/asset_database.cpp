/*
 * Loads templates, sprites, sound clips and raw bytes by a resource path without extension, and
 * keeps what it loaded. A request passes CheckPath, then the cache, and on a miss LoadUncached
 * tries the file extensions of the kind against the asset source. Sprites go on to LoadSpritesAt,
 * which has a cache of its own because one path can give many. Empty results are not cached, so a
 * later request tries again. AssetService owns a shared database and runs deferred steps in the
 * Events phase, which is how LoadAsync completes its requests.
 */
#include "engine/assets/asset_database.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "engine/assets/component_registry.h"
#include "engine/assets/image_decoder.h"
#include "engine/assets/paths.h"
#include "engine/core/log.h"

namespace engine {

namespace {

using nlohmann::json;

bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

// Drops the folders and everything from the first dot of the file name, so "ui/icon.big.png" gives
// "icon".
std::string_view Stem(std::string_view file) {
  const auto slash = file.rfind('/');
  if (slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  const auto dot = file.find('.');
  return dot == std::string_view::npos ? file : file.substr(0, dot);
}

// An empty folder is the root and must add no slash: a leading one would make the path absolute,
// and CheckPath would refuse it.
std::string JoinPath(std::string_view folder, std::string_view name) {
  return folder.empty() ? std::string(name) : std::string(folder) + "/" + std::string(name);
}

// Numbered names in number order ("Floor_2" before "Floor_10"), the rest by name.
struct OrderKey {
  std::string prefix;
  // Stays -1 for a name without a usable number, which sorts it before the numbered names of the
  // same prefix.
  long number = -1;
  // The full stem settles equal numbers: "Floor_02" and "Floor_2" share the prefix and the number
  // 2.
  std::string name;
  friend bool operator<(const OrderKey& a, const OrderKey& b) {
    return std::tie(a.prefix, a.number, a.name) < std::tie(b.prefix, b.number, b.name);
  }
};
// Splits the trailing digits off a stem: "Floor_10" becomes the prefix "Floor_" and the number 10.
OrderKey KeyOf(const std::string& stem) {
  std::size_t digits = stem.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1])) != 0) {
    --digits;
  }
  OrderKey key{stem.substr(0, digits), -1, stem};
  // At most nine digits are converted: 999999999 still fits a 32-bit long, while std::stol throws
  // on a value that does not fit. A longer run of digits leaves the number at -1.
  if (digits < stem.size() && stem.size() - digits < 10) {
    key.number = std::stol(stem.substr(digits));
  }
  return key;
}

// The order within a list is the order of preference: loaders try the extensions from left to
// right and stop at the first file they find, so "a.svg" hides "a.png".
const std::vector<std::string_view>& ExtensionsOf(AssetKind kind) {
  static const std::vector<std::string_view> kTemplate = {".json"};
  static const std::vector<std::string_view> kSprite = {".svg", ".png"};
  static const std::vector<std::string_view> kClip = {".wav", ".ogg"};
  static const std::vector<std::string_view> kBytes = {".bytes", ".txt"};
  switch (kind) {
    case AssetKind::Template:
      return kTemplate;
    case AssetKind::Sprite:
      return kSprite;
    case AssetKind::Clip:
      return kClip;
    case AssetKind::Bytes:
      break;
  }
  return kBytes;
}

// Sidecars are JSON too, but never templates.
bool IsSidecar(std::string_view file) {
  return EndsWith(file, ".sprite.json") || EndsWith(file, ".sheet.json");
}

// The stems of files of `kind` directly inside `folder`, in resource order.
std::vector<std::string> StemsInFolder(const AssetSource& source, std::string_view folder, AssetKind kind) {
  std::vector<std::pair<OrderKey, std::string>> found;
  // "a.svg" and "a.png" share one resource path, so their stem may be listed only once.
  std::set<std::string> seen;
  for (const std::string& name : source.List(folder)) {
    if (kind == AssetKind::Template && IsSidecar(name)) {
      continue;
    }
    for (std::string_view ext : ExtensionsOf(kind)) {
      // The size test leaves out a file named just ".png", whose stem would be empty.
      if (EndsWith(name, ext) && name.size() > ext.size()) {
        std::string stem = name.substr(0, name.size() - ext.size());
        if (seen.insert(stem).second) {
          found.emplace_back(KeyOf(stem), stem);
        }
      }
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> stems;
  stems.reserve(found.size());
  for (auto& [key, stem] : found) {
    stems.push_back(std::move(stem));
  }
  return stems;
}

bool IsEmpty(const AnyAsset& asset) { return std::holds_alternative<std::monostate>(asset); }

}  // namespace

AssetDatabase::AssetDatabase(std::unique_ptr<AssetSource> source,
                             std::shared_ptr<const ComponentRegistry> registry)
    : source_(std::move(source)), registry_(std::move(registry)) {}

AssetDatabase::~AssetDatabase() = default;

// Without a registry of its own, the database asks for the current one at each call rather than
// keeping the one that was current when it was built.
const ComponentRegistry& AssetDatabase::Registry() const {
  return registry_ ? *registry_ : ComponentRegistry::Current();
}

// Refuses absolute paths, drive prefixes such as "C:" and ".." parts, and logs the reason. The
// empty path passes and means the root. LoadSpritesAt and LoadUncached do not check again, so
// their callers must have done so.
bool AssetDatabase::CheckPath(std::string_view path) {
  const auto refuse = [&](std::string_view why) {
    Log::Error("resource path \"" + std::string(path) + "\" is refused: " + std::string(why));
    return false;
  };
  if (path.starts_with('/') || path.starts_with('\\') || (path.size() >= 2 && path[1] == ':')) {
    return refuse("it is absolute");
  }
  std::string_view rest = path;
  while (!rest.empty()) {
    const auto slash = rest.find_first_of("/\\");
    const std::string_view part = rest.substr(0, slash);
    // Whole parts are compared, with either slash as separator. "a..b/c" passes, while "a/../b" is
    // refused even though it would stay inside the root.
    if (part == "..") {
      return refuse("it climbs out of the resource root");
    }
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> AssetDatabase::ReadFile(std::string_view file_path) {
  if (!CheckPath(file_path)) {
    return std::nullopt;
  }
  return source_->Read(file_path);
}

// Returns the cache entry itself, or empty_ when the path is refused or nothing could be loaded. A
// caller that wants to move the asset away must copy it first.
AnyAsset& AssetDatabase::LoadKindStorage(std::string_view path, AssetKind kind) {
  // empty_ is handed out by mutable reference, so it is reset in case an earlier caller wrote to
  // it.
  empty_ = std::monostate{};
  if (!CheckPath(path)) {
    return empty_;
  }
  // The kind belongs to the key because one path can name a template and a sprite at once.
  const std::pair<int, std::string> key{static_cast<int>(kind), std::string(path)};
  if (auto it = cache_.find(key); it != cache_.end()) {
    return it->second;
  }
  AnyAsset loaded = LoadUncached(key.second, kind);
  if (IsEmpty(loaded)) {
    return empty_;
  }
  return cache_.emplace(key, std::move(loaded)).first->second;
}

AnyAsset AssetDatabase::LoadUncached(const std::string& path, AssetKind kind) {
  switch (kind) {
    case AssetKind::Template: {
      const std::string file = path + ".json";
      std::optional<std::vector<std::uint8_t>> bytes = source_->Read(file);
      if (!bytes) {
        return {};
      }
      // A template enters the cache only after it is parsed, so a request for it during its own
      // parse gets here again and would recurse without end. The list of paths in progress catches
      // that: with "a" loading "b" and "b" asking for "a", the message shows a -> b -> a.
      if (std::find(templates_loading_.begin(), templates_loading_.end(), path) != templates_loading_.end()) {
        std::string chain;
        for (const std::string& loading : templates_loading_) {
          chain += loading + " -> ";
        }
        Log::Error(file + ": the template refers to itself (" + chain + path + ")");
        return {};
      }
      templates_loading_.push_back(path);
      // Takes the path off the list on each way out, an exception from the parser included. A path
      // left behind would make the next load of it look like a cycle.
      struct PopOnExit {
        std::vector<std::string>& list;
        explicit PopOnExit(std::vector<std::string>& popped) : list(popped) {}
        PopOnExit(const PopOnExit&) = delete;
        PopOnExit& operator=(const PopOnExit&) = delete;
        ~PopOnExit() { list.pop_back(); }
      } pop{templates_loading_};
      TemplatePtr made =
          ParseTemplate(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file,
                        std::string(Stem(path)));
      return made ? AnyAsset(made) : AnyAsset();
    }
    case AssetKind::Sprite: {
      // A sheet or a folder has many sprites; a request for a single one gets the first in their
      // order.
      std::vector<SpritePtr> sprites = LoadSpritesAt(path);
      return sprites.empty() ? AnyAsset() : AnyAsset(sprites.front());
    }
    case AssetKind::Clip:
      // The first file that can be read decides: a .wav that is no valid clip ends in an error,
      // without a try of the .ogg beside it.
      for (std::string_view ext : ExtensionsOf(kind)) {
        const std::string file = path + std::string(ext);
        if (std::optional<std::vector<std::uint8_t>> bytes = source_->Read(file)) {
          ClipPtr clip = MakeAudioClip(std::string(Stem(path)), *bytes, path);
          if (!clip) {
            Log::Error(file + ": cannot be read as a sound clip");
          }
          return clip ? AnyAsset(clip) : AnyAsset();
        }
      }
      return {};
    case AssetKind::Bytes:
      for (std::string_view ext : ExtensionsOf(kind)) {
        if (std::optional<std::vector<std::uint8_t>> bytes = source_->Read(path + std::string(ext))) {
          auto text = std::make_shared<TextAsset>();
          text->name = std::string(Stem(path));
          text->bytes = std::move(*bytes);
          return TextAssetPtr(std::move(text));
        }
      }
      return {};
  }
  return {};
}

// The order of kinds decides when a path fits several: a template wins over a sprite, a sprite
// over a clip, and raw bytes come last.
AnyAsset AssetDatabase::LoadAny(std::string_view path) {
  for (AssetKind kind : {AssetKind::Template, AssetKind::Sprite, AssetKind::Clip, AssetKind::Bytes}) {
    AnyAsset found = LoadKindStorage(path, kind);
    if (!IsEmpty(found)) {
      return found;
    }
  }
  return {};
}

std::vector<AnyAsset> AssetDatabase::LoadAllKind(std::string_view path, AssetKind kind) {
  std::vector<AnyAsset> out;
  if (!CheckPath(path)) {
    return out;
  }
  // Sprites skip the single-asset route below, which would return just the first sprite of a
  // sheet.
  if (kind == AssetKind::Sprite) {
    for (SpritePtr& sprite : LoadSpritesAt(std::string(path))) {
      out.emplace_back(std::move(sprite));
    }
    return out;
  }
  // This is a copy, so moving it into the result leaves the cache entry intact.
  AnyAsset single = LoadKindStorage(path, kind);
  if (!IsEmpty(single)) {
    out.push_back(std::move(single));
    return out;
  }
  // A folder is looked at only when no file of that name gave an asset, and its subfolders are not
  // searched. Items that fail to load are left out.
  if (source_->IsFolder(path)) {
    for (const std::string& stem : StemsInFolder(*source_, path, kind)) {
      AnyAsset item = LoadKindStorage(JoinPath(path, stem), kind);
      if (!IsEmpty(item)) {
        out.push_back(std::move(item));
      }
    }
  }
  return out;
}

// Gives the sprites of one picture, or else those of each picture directly in the folder of that
// name. The result is a copy of the cached list, but its pointers lead to the same Sprite objects
// for each caller.
std::vector<SpritePtr> AssetDatabase::LoadSpritesAt(const std::string& path) {
  if (auto it = sprite_cache_.find(path); it != sprite_cache_.end()) {
    return it->second;
  }
  std::vector<SpritePtr> sprites;
  bool found_image = false;
  for (std::string_view ext : ExtensionsOf(AssetKind::Sprite)) {
    const std::string file = path + std::string(ext);
    if (source_->IsFile(file)) {
      sprites = LoadImageSprites(path, file);
      // Set even when the picture gives no sprites, so a broken picture does not fall back to a
      // folder of the same name.
      found_image = true;
      break;
    }
  }
  if (!found_image && source_->IsFolder(path)) {
    for (const std::string& stem : StemsInFolder(*source_, path, AssetKind::Sprite)) {
      for (SpritePtr& sprite : LoadSpritesAt(JoinPath(path, stem))) {
        sprites.push_back(std::move(sprite));
      }
    }
  }
  if (!sprites.empty()) {
    sprite_cache_[path] = sprites;
  }
  return sprites;
}

// Reads the sidecar first, since the decoder needs its width and height, then decodes the picture
// once and cuts it by grid, by slices or not at all. An error at any step gives an empty list,
// even when some slices were already made.
std::vector<SpritePtr> AssetDatabase::LoadImageSprites(const std::string& path,
                                                       const std::string& image_file) {
  // The sidecar says how big to draw an SVG, where the pivot is and how the sheet is cut.
  json sidecar = json::object();
  std::string sidecar_file;
  bool is_sheet = false;
  // Only the first sidecar found is used: beside a .sheet.json, a .sprite.json is not read.
  for (const char* suffix : {".sheet.json", ".sprite.json"}) {
    const std::string file = path + suffix;
    if (std::optional<std::vector<std::uint8_t>> bytes = source_->Read(file)) {
      try {
        sidecar = json::parse(bytes->begin(), bytes->end());
      } catch (const json::exception& error) {  // syntax, or a number too large to hold
        Log::Error(file + ": invalid JSON: " + error.what());
        return {};
      }
      sidecar_file = file;
      is_sheet = std::string_view(suffix) == ".sheet.json";
      break;
    }
  }
  std::vector<SpritePtr> sprites;
  TemplateContext ctx(sidecar_file, this);
  // The checks below report through ctx, and a TemplateError from any of them ends at the catch at
  // the bottom. Later lines rely on that, such as the grid code that indexes two numbers after
  // testing the size.
  try {
    if (!sidecar.is_object()) {
      ctx.Fail("expected an object");
    }
    static const std::set<std::string> kKeys = {"width", "height", "pixelsPerUnit",
                                                "pivot", "slices", "grid"};
    for (const auto& [key, value] : sidecar.items()) {
      // A misspelt key is an error instead of being ignored, and the cutting keys are accepted
      // only in a .sheet.json.
      if (!kKeys.contains(key) || (!is_sheet && (key == "slices" || key == "grid"))) {
        TemplateContext::Scope scope(ctx, key);
        ctx.Fail("unknown key \"" + key + "\"");
      }
    }
    // The type of the fallback picks the type that is read: 0 reads an int and 100.0f a float, so
    // changing a literal changes what the sidecar may hold.
    auto read = [&]<class V>(const char* key, V fallback) {
      if (!sidecar.contains(key)) {
        return fallback;
      }
      TemplateContext::Scope scope(ctx, key);
      return ReadProperty<V>(sidecar.at(key), ctx);
    };
    const int width = read("width", 0);
    const int height = read("height", 0);
    const float ppu = read("pixelsPerUnit", 100.0f);
    const Vector2 pivot = read("pivot", Vector2{0.5f, 0.5f});
    // A width or height of 0 passes, as that is the value when the sidecar names none; it goes to
    // the decoder as it is.
    if (width < 0 || height < 0 || ppu <= 0) {
      ctx.Fail("sizes and pixelsPerUnit must be positive");
    }

    ImageDecoder* decoder = CurrentImageDecoder();
    if (decoder == nullptr) {
      Log::Error(image_file + ": no picture decoder is installed");
      return {};
    }
    std::optional<std::vector<std::uint8_t>> bytes = source_->Read(image_file);
    if (!bytes) {
      return {};
    }
    std::string error;
    const std::string format = EndsWith(image_file, ".svg") ? "svg" : "png";
    std::shared_ptr<Texture> image = decoder->Decode(*bytes, format, width, height, error);
    if (!image) {
      Log::Error(image_file + ": cannot be read as a picture: " + error);
      return {};
    }
    const std::string stem(Stem(path));
    // The sprites of a sheet share one texture and differ in rect, name and pivot.
    auto make = [&](std::string name, PixelRect rect, Vector2 sprite_pivot) {
      auto sprite = std::make_shared<Sprite>();
      sprite->texture = image;
      sprite->rect = rect;
      sprite->pivot = sprite_pivot;
      sprite->pixels_per_unit = ppu;
      sprite->name = std::move(name);
      sprites.push_back(std::move(sprite));
    };
    // The grid wins when a sheet has both a grid and slices.
    if (is_sheet && sidecar.contains("grid")) {
      TemplateContext::Scope scope(ctx, "grid");
      const auto grid = ReadProperty<std::vector<int>>(sidecar.at("grid"), ctx);
      if (grid.size() != 2 || grid[0] <= 0 || grid[1] <= 0) {
        ctx.Fail("expected [columns, rows], both above 0");
      }
      // A [4, 2] grid on a 256x128 picture gives 64x64 cells. Cell 5 is row 1, column 1, because 1
      // * 4 + 1 = 5, and its rect starts at (64, 64). The division rounds down, so pixels left
      // over at the right and bottom edges belong to no cell.
      const int cell_w = image->Width() / grid[0];
      const int cell_h = image->Height() / grid[1];
      for (int row = 0; row < grid[1]; ++row) {
        for (int column = 0; column < grid[0]; ++column) {
          make(stem + "_" + std::to_string(row * grid[0] + column),
               {column * cell_w, row * cell_h, cell_w, cell_h}, pivot);
        }
      }
    } else if (is_sheet && sidecar.contains("slices")) {
      TemplateContext::Scope scope(ctx, "slices");
      const json& slices = sidecar.at("slices");
      if (!slices.is_array()) {
        ctx.Fail("expected a list of slices");
      }
      for (std::size_t i = 0; i < slices.size(); ++i) {
        TemplateContext::Scope item(ctx, std::to_string(i));
        const json& slice = slices[i];
        if (!slice.is_object() || !slice.contains("rect")) {
          ctx.Fail("expected a slice {\"rect\": [x, y, w, h]}");
        }
        std::vector<int> r;
        {
          // The block ends the "rect" scope before the name and the pivot are read under scopes of
          // their own.
          TemplateContext::Scope rect_scope(ctx, "rect");
          r = ReadProperty<std::vector<int>>(slice.at("rect"), ctx);
          if (r.size() != 4 || r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 ||
              r[0] + r[2] > image->Width() || r[1] + r[3] > image->Height()) {
            ctx.Fail("expected [x, y, w, h] inside the " + std::to_string(image->Width()) + "x" +
                     std::to_string(image->Height()) + " picture");
          }
        }
        // The number is the position in the list, counting named slices too: an unnamed slice
        // after two named ones ends in "_2".
        std::string name = stem + "_" + std::to_string(i);
        if (slice.contains("name")) {
          TemplateContext::Scope name_scope(ctx, "name");
          name = ReadProperty<std::string>(slice.at("name"), ctx);
        }
        Vector2 slice_pivot = pivot;
        if (slice.contains("pivot")) {
          TemplateContext::Scope pivot_scope(ctx, "pivot");
          slice_pivot = ReadProperty<Vector2>(slice.at("pivot"), ctx);
        }
        make(std::move(name), {r[0], r[1], r[2], r[3]}, slice_pivot);
      }
    } else {
      make(stem, {0, 0, image->Width(), image->Height()}, pivot);
    }
  } catch (const TemplateError& error) {
    Log::Error(error.what());
    return {};
  }
  return sprites;
}

// Returns at once with an unfinished request. The load itself runs in one go inside the deferred
// step, so it still takes its time on that frame.
std::shared_ptr<AssetRequest> AssetDatabase::LoadAsync(std::string path, std::optional<AssetKind> kind) {
  auto request = std::make_shared<AssetRequest>();
  std::weak_ptr<AssetDatabase> weak = weak_from_this();
  // A database held by a shared_ptr is followed weakly: if it is gone when the step runs, the
  // request finishes without an asset. One that is not held that way is used through the plain
  // pointer and must outlive the step.
  AssetDatabase* raw = weak.expired() ? this : nullptr;
  World::Get().Service<AssetService>().Defer([weak, raw, request, path = std::move(path), kind] {
    std::shared_ptr<AssetDatabase> held = weak.lock();
    AssetDatabase* database = held ? held.get() : raw;
    if (database != nullptr) {
      request->asset = kind ? database->LoadKind(path, *kind) : database->LoadAny(path);
    }
    request->progress = 1;
    // Set last, after the asset is in place, and also when nothing was found; a finished request
    // may therefore be empty.
    request->isDone = true;
  });
  return request;
}

// Both caches have to go, or a sprite would come back from the one that stayed. Sprites that
// others still hold live on, and a later load makes new objects beside them.
void AssetDatabase::UnloadAll() {
  cache_.clear();
  sprite_cache_.clear();
}

// The database is made with make_shared so that LoadAsync can hold it weakly.
AssetService::AssetService()
    : database_(std::make_shared<AssetDatabase>(MakeFolderSource(Paths::AssetRoot()))) {}

AssetDatabase& AssetService::Database() { return *database_; }

void AssetService::Defer(std::function<void()> step) { pending_.push_back(std::move(step)); }

void AssetService::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Events || pending_.empty()) {
    return;
  }
  // The steps are swapped out before they run because a step may call Defer, and growing the
  // vector during the loop would invalidate it. Steps added that way wait for the next Events
  // phase.
  std::vector<std::function<void()>> due;
  due.swap(pending_);
  for (auto& step : due) {
    step();
  }
}

AssetDatabase& Resources() { return World::Get().Service<AssetService>().Database(); }

}  // namespace engine
