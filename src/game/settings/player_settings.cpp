/*
 * Turns the JSON settings file into a checked PlayerSettings and back, and holds the one copy the
 * run works with. Reading goes from ReadPlayerSettings through ParseOrRefuse, which either refuses
 * the whole text with a reason or replaces single bad values with a warning. A refused file is
 * renamed by SetAside before the defaults are returned, so a later save does not overwrite it.
 * CurrentPlayerSettings loads the run's copy on first use and hands out a reference to it. A
 * change made through that reference reaches the disk only through SaveCurrentPlayerSettings, and
 * the battle queue and UI only through ApplyCurrentPlayerSettings.
 */
#include "game/settings/player_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/assets/paths.h"
#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/ui/ui_service.h"
#include "game/battle/tween_queue_mgr.h"
#include "game/tables/atomic_file.h"

namespace torchfall {
namespace {

// These spellings are both read from and written to players' files, so renaming one makes the
// stored choice unknown and puts it back to its default. A new enum value needs a row here, or
// NameOf saves it under the first row's name.
constexpr std::array<std::pair<UiScale, std::string_view>, 3> kUiScaleNames{{
    {UiScale::Small, "small"},
    {UiScale::Normal, "normal"},
    {UiScale::Large, "large"},
}};
constexpr std::array<std::pair<AnimationSpeed, std::string_view>, 3> kAnimationSpeedNames{{
    {AnimationSpeed::Normal, "1x"},
    {AnimationSpeed::Double, "2x"},
    {AnimationSpeed::Instant, "instant"},
}};

// JSON nests by recursion in places; a settings file has no reason to go deeper than this.
constexpr int kDeepestNesting = 8;

template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
  for (const auto& [known, name] : names) {
    if (known == value) {
      return name;
    }
  }
  // Reached only by a value without a row. The caller still gets a valid name, which for the UI
  // scale is "small", not the default "normal".
  return names[0].second;
}

// Builds the list for the warning in ReadChoice. The first name gets only an opening quote and
// later ones a comma before it, so the UI scales come out as "small", "normal", "large".
template <class E, std::size_t N>
std::string Choices(const std::array<std::pair<E, std::string_view>, N>& names) {
  std::string text;
  for (const auto& [known, name] : names) {
    text += (text.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  }
  return text;
}

// The deepest nesting of arrays and objects in `text`, counted outside strings; stops early
// once past `limit`.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    // Brackets inside a string are text, not nesting. An escaped character is skipped so that \"
    // does not end the string, and in \\" the second backslash is used up before the quote that
    // does end it.
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
      // With a limit of 8 the ninth open bracket returns 9 at once, which is enough for the caller
      // to refuse the text.
      if (deepest > limit) {
        return deepest;
      }
    } else if (c == '}' || c == ']') {
      // Unbalanced closing brackets can take the depth below zero. That is left alone here,
      // because the JSON parser rejects such text afterwards.
      --depth;
    }
  }
  return deepest;
}

void Warn(const std::string& text) { engine::Log::Warning(text); }

// The caller passes `out` already holding the default. A missing key leaves it so without a word,
// while a wrong type or an unknown name leaves it so with a warning. Names must match exactly:
// "Large" is refused and "normal" stays.
template <class E, std::size_t N>
void ReadChoice(const nlohmann::json& root, const char* key, const std::string& file_name,
                const std::array<std::pair<E, std::string_view>, N>& names, E& out) {
  const auto found = root.find(key);
  if (found == root.end()) {
    return;
  }
  if (found->is_string()) {
    const std::string& text = found->template get_ref<const std::string&>();
    for (const auto& [known, name] : names) {
      if (text == name) {
        out = known;
        return;
      }
    }
  }
  Warn(fmt::format(R"({}: "{}" is {}, not one of {}; using "{}")", file_name, key, found->dump(),
                   Choices(names), NameOf(names, out)));
}

// A whole number for `key` of `object` brought into [low, high]; nothing when it is not a
// number at all. Both come with a warning naming the file and the place.
std::optional<int> ReadSide(const nlohmann::json& object, const char* key, const std::string& place,
                            const std::string& file_name, int low, int high) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) {
    Warn(fmt::format("{}: \"{}.{}\" is {}, not a whole number; the window opens at its default size",
                     file_name, place, key, found == object.end() ? "missing" : found->dump()));
    return std::nullopt;
  }
  // Read as a double so that a huge number can be compared before it becomes an int; converting
  // one that does not fit would be undefined. For a width in [90, 16384], 50 gives 90, 3000000000
  // gives 16384, and 540.7 passes and loses its fraction.
  const double value = found->get<double>();
  if (!(value >= low && value <= high)) {
    const int clamped = value > high ? high : low;  // NaN cannot come out of JSON
    Warn(fmt::format("{}: \"{}.{}\" is {}, out of range [{}, {}]; using {}", file_name, place, key,
                     found->dump(), low, high, clamped));
    return clamped;
  }
  return static_cast<int>(value);
}

// The window's place, when the file has one that is usable; else none (with a warning naming
// the file and the key when it has one that is not).
std::optional<StoredWindowPlace> ReadPlace(const nlohmann::json& window, const std::string& file_name) {
  // A file with neither coordinate is normal and gives no warning. One coordinate without the
  // other goes on and is warned about as missing.
  if (!window.contains("x") && !window.contains("y")) {
    return std::nullopt;
  }
  const auto coordinate = [&](const char* key) -> std::optional<int> {
    const auto found = window.find(key);
    if (found != window.end() && found->is_number()) {
      const double value = found->get<double>();
      if (value >= -kFarthestStoredWindowPlace && value <= kFarthestStoredWindowPlace) {
        return static_cast<int>(value);
      }
    }
    Warn(fmt::format("{}: \"window.{}\" is {}, not a place within [{}, {}]; the window opens centred",
                     file_name, key, found == window.end() ? "missing" : found->dump(),
                     -kFarthestStoredWindowPlace, kFarthestStoredWindowPlace));
    return std::nullopt;
  };
  const std::optional<int> x = coordinate("x");
  // y is looked at only when x was usable, so a place that is wrong in both gives one warning, not
  // two.
  const std::optional<int> y = x ? coordinate("y") : std::nullopt;
  if (!x || !y) {
    return std::nullopt;
  }
  return StoredWindowPlace{*x, *y};
}

// The stamp is 15 characters, eight digits, a dash and six digits, so it fits the array with its
// terminator.
std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &utc);
  return text.data();
}

// Moves an unusable file out of the way; says what it did in the one warning.
void SetAside(const std::filesystem::path& path, const std::string& why) {
  const std::string base = path.string() + ".broken-" + UtcStamp();
  std::filesystem::path aside = base;
  std::error_code ec;
  // Two files set aside within the same second would share a name, and rename replaces an existing
  // target. The second therefore gets "-2" at its end, the next "-3".
  for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
    aside = base + "-" + std::to_string(n);
  }
  // The new name is in the same folder, so this is a plain rename and the content is not copied.
  // When it fails the file stays where it was, and the caller returns the defaults either way.
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    Warn(fmt::format("{}; using the default settings (the file could not be moved aside: {})", why,
                     std::strerror(errno)));
    return;
  }
  Warn(fmt::format("{}; using the default settings (the file is kept as {})", why, aside.string()));
}

// Empty until the settings are first read or given, which tells "not loaded yet" from settings
// that equal the defaults.
struct CurrentSettings {
  std::optional<PlayerSettings> settings;
};

}  // namespace

// Normal shares the last return with any value outside the enum, so the factor is never zero.
float UiScaleFactor(UiScale scale) {
  switch (scale) {
    case UiScale::Small:
      return 0.9f;
    case UiScale::Large:
      return 1.1f;
    case UiScale::Normal:
      break;
  }
  return 1.0f;
}

// The result multiplies durations, so a higher speed is a smaller number: at 2x an animation of
// 0.4 s takes 0.2 s, and at instant it takes none.
float ActionSpeedOf(AnimationSpeed speed) {
  switch (speed) {
    case AnimationSpeed::Double:
      return 0.5f;
    case AnimationSpeed::Instant:
      return 0.0f;
    case AnimationSpeed::Normal:
      break;
  }
  return 1.0f;
}

// These labels are for the screen only. The file uses the names in kUiScaleNames, so a label can
// change without touching stored settings.
std::string_view UiScaleLabel(UiScale scale) {
  switch (scale) {
    case UiScale::Small:
      return "小";
    case UiScale::Large:
      return "大";
    case UiScale::Normal:
      break;
  }
  return "标准";
}

std::string_view AnimationSpeedLabel(AnimationSpeed speed) {
  switch (speed) {
    case AnimationSpeed::Double:
      return "2x";
    case AnimationSpeed::Instant:
      return "瞬间";
    case AnimationSpeed::Normal:
      break;
  }
  return "1x";
}

UiScale NextUiScale(UiScale scale) {
  return scale == UiScale::Small    ? UiScale::Normal
         : scale == UiScale::Normal ? UiScale::Large
                                    : UiScale::Small;
}

AnimationSpeed NextAnimationSpeed(AnimationSpeed speed) {
  return speed == AnimationSpeed::Normal   ? AnimationSpeed::Double
         : speed == AnimationSpeed::Double ? AnimationSpeed::Instant
                                           : AnimationSpeed::Normal;
}

namespace {

// The settings in `text`, or nothing with `unusable` saying why the whole file cannot be used.
// Values that are merely wrong are warned about here and replaced.
std::optional<PlayerSettings> ParseOrRefuse(std::string_view text, const std::string& file_name,
                                            std::string& unusable) {
  // Starts as the defaults, and each key below overwrites its field only when its value is usable.
  PlayerSettings settings;
  if (text.size() > kLargestPlayerSettingsFile) {
    unusable = fmt::format("{}: {} bytes, more than a settings file holds ({})", file_name, text.size(),
                           kLargestPlayerSettingsFile);
    return std::nullopt;
  }
  // Must come before the parse, since its purpose is to keep deeply nested text away from
  // recursive code.
  if (NestingDepth(text, kDeepestNesting) > kDeepestNesting) {
    unusable = fmt::format("{}: nested more than {} deep", file_name, kDeepestNesting);
    return std::nullopt;
  }
  nlohmann::json root;
  // JSON lets a key appear twice and the later one wins; a player who edited the file by hand
  // would not see why the first had no effect, so each repeat is named.
  struct Object {
    std::set<std::string, std::less<>> keys;
    std::string name;  // "" at the top, else the path of keys to it
  };
  std::vector<Object> objects;
  std::string last_key;
  std::vector<std::string> repeated;
  // The parser calls this as it goes, and `objects` is the stack of objects still open. In
  // {"window": {"width": 1, "width": 2}} the key "window" becomes last_key, the inner object takes
  // it as its name, and the second "width" fails to insert and is noted as "window.width".
  const nlohmann::json::parser_callback_t note_keys = [&](int /*depth*/, nlohmann::json::parse_event_t event,
                                                          nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) {
      const std::string parent = objects.empty() ? "" : objects.back().name;
      objects.push_back({{}, objects.empty() ? "" : (parent.empty() ? last_key : parent + "." + last_key)});
    } else if (event == Event::object_end && !objects.empty()) {
      objects.pop_back();
    } else if (event == Event::key && !objects.empty()) {
      last_key = parsed.get<std::string>();
      if (!objects.back().keys.insert(last_key).second) {
        repeated.push_back(objects.back().name.empty() ? last_key : objects.back().name + "." + last_key);
      }
    }
    // True keeps the value; false would drop it from the parsed result.
    return true;
  };
  try {
    // Empty text is not valid JSON either, so an empty file ends up in the handler below.
    root = nlohmann::json::parse(text, note_keys);
  } catch (const nlohmann::json::parse_error& error) {
    unusable = fmt::format("{}: not JSON (at byte {}): {}", file_name, error.byte, error.what());
    return std::nullopt;
  }
  if (!root.is_object()) {
    unusable = fmt::format("{}: the top level is {}, not an object", file_name, root.type_name());
    return std::nullopt;
  }
  // Held back until the text is accepted, so a refused file gives just the one warning about why.
  for (const std::string& key : repeated) {
    Warn(fmt::format("{}: the key \"{}\" is there more than once; the last one is used", file_name, key));
  }
  ReadChoice(root, "uiScale", file_name, kUiScaleNames, settings.uiScale);
  ReadChoice(root, "animationSpeed", file_name, kAnimationSpeedNames, settings.animationSpeed);
  // A null window counts as no window and gives no warning.
  if (const auto window = root.find("window"); window != root.end() && !window->is_null()) {
    if (!window->is_object()) {
      Warn(
          fmt::format("{}: \"window\" is {}, not an object with width and height; the window opens at its "
                      "default size",
                      file_name, window->type_name()));
    } else {
      const std::optional<int> width = ReadSide(*window, "width", "window", file_name,
                                                kSmallestStoredWindow.width, kLargestStoredWindowSide);
      const std::optional<int> height = ReadSide(*window, "height", "window", file_name,
                                                 kSmallestStoredWindow.height, kLargestStoredWindowSide);
      // Both sides are read first, so each bad one gets its own warning. One unusable side drops
      // the whole window, and the place is then not read, since it is stored only as part of a
      // size.
      if (width && height) {
        settings.window = StoredWindowSize{*width, *height, ReadPlace(*window, file_name)};
      }
    }
  }
  if (const auto fullscreen = root.find("fullscreen"); fullscreen != root.end()) {
    // Only a JSON boolean counts; 1 or "true" is warned about and leaves false.
    if (fullscreen->is_boolean()) {
      settings.fullscreen = fullscreen->get<bool>();
    } else {
      Warn(fmt::format("{}: \"fullscreen\" is {}, not true or false; using false", file_name,
                       fullscreen->dump()));
    }
  }
  return settings;
}

}  // namespace

// Works on text alone, so a refusal here only warns. Moving the file aside is left to
// ReadPlayerSettings.
PlayerSettings ParsePlayerSettings(std::string_view text, const std::string& file_name) {
  std::string unusable;
  if (std::optional<PlayerSettings> settings = ParseOrRefuse(text, file_name, unusable)) {
    return *settings;
  }
  Warn(unusable + "; using the default settings");
  return {};
}

// The ordered JSON type keeps the keys in the order they are set here. Values within the allowed
// ranges read back equal through ParsePlayerSettings.
std::string FormatPlayerSettings(const PlayerSettings& settings) {
  nlohmann::ordered_json root;
  root["uiScale"] = NameOf(kUiScaleNames, settings.uiScale);
  root["animationSpeed"] = NameOf(kAnimationSpeedNames, settings.animationSpeed);
  if (settings.window) {
    // The list of pairs becomes an object and replaces the whole value, so x and y have to be
    // added after it.
    root["window"] = {{"width", settings.window->width}, {"height", settings.window->height}};
    if (settings.window->place) {
      root["window"]["x"] = settings.window->place->x;
      root["window"]["y"] = settings.window->place->y;
    }
  }
  root["fullscreen"] = settings.fullscreen;
  return root.dump(2) + "\n";
}

std::filesystem::path PlayerSettingsPath() {
  return engine::Paths::PersistentDataPath() / "Setting" / "PlayerSettings.json";
}

PlayerSettings ReadPlayerSettings(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    engine::Log::Info(fmt::format("{}: not there yet; using the default settings", path.string()));
    return {};
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // When the size cannot be had, the read below is still tried, and its error says what is wrong
  // with the path.
  if (!ec && size > kLargestPlayerSettingsFile) {
    SetAside(path, fmt::format("{}: {} bytes, more than a settings file holds ({})", path.string(), size,
                               kLargestPlayerSettingsFile));
    return {};
  }
  std::string error;
  // The limit is given again because the file may have grown since its size was taken.
  const std::optional<std::vector<std::byte>> bytes = ReadWholeFile(path, kLargestPlayerSettingsFile, &error);
  if (!bytes) {
    // What cannot be read (a named pipe, a folder, a link to a device) is moved aside like a
    // damaged file: nothing in it is lost, and the next change of a setting is stored in its
    // place instead of failing there every time.
    SetAside(path, error);
    return {};
  }
  // The view points into `bytes` without copying, so `bytes` has to outlive the parse.
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // A file that is not even JSON is set aside whole; one with a bad value keeps the rest.
  std::string unusable;
  if (std::optional<PlayerSettings> settings = ParseOrRefuse(text, path.string(), unusable)) {
    return *settings;
  }
  SetAside(path, unusable);
  return {};
}

bool WritePlayerSettings(const std::filesystem::path& path, const PlayerSettings& settings,
                         std::string* error) {
  // On a first save the Setting folder may not exist yet, and the atomic write puts its temporary
  // file in that folder.
  if (!CreateFolders(path.parent_path(), error)) {
    return false;
  }
  const std::string text = FormatPlayerSettings(settings);
  return WriteFileAtomically(path, std::as_bytes(std::span(text.data(), text.size())), error);
}

// The first call reads the disk and may move a damaged file aside; later calls return the same
// copy without looking at the file again.
PlayerSettings& CurrentPlayerSettings() {
  CurrentSettings& current = engine::RunState::Local<CurrentSettings>();
  if (!current.settings) {
    current.settings = ReadPlayerSettings(PlayerSettingsPath());
  }
  return *current.settings;
}

// Called before the first CurrentPlayerSettings, this spares the read; called later, it replaces
// the loaded values. It neither saves nor applies them.
void UsePlayerSettings(const PlayerSettings& settings) {
  engine::RunState::Local<CurrentSettings>().settings = settings;
}

void SaveCurrentPlayerSettings() {
  std::string error;
  // If nothing is loaded yet, CurrentPlayerSettings reads the file first, so the stored choices
  // are written back rather than replaced by defaults.
  if (!WritePlayerSettings(PlayerSettingsPath(), CurrentPlayerSettings(), &error)) {
    engine::Log::Error(fmt::format("the player settings were not stored: {}", error));
  }
}

// Needed again after each change of speed or scale, as both targets are given computed numbers and
// not a link to the settings. The window size and fullscreen are not applied here.
void ApplyCurrentPlayerSettings() {
  const PlayerSettings& settings = CurrentPlayerSettings();
  TweenQueueMgr::GetQueueData().ActionSpeed = ActionSpeedOf(settings.animationSpeed);
  engine::Ui::Service().SetUiScale(UiScaleFactor(settings.uiScale));
}

}  // namespace torchfall
