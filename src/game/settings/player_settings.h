#pragma once
// The player's own choices that are not sound: the UI scale, the animation speed, and the
// window's size and fullscreen state. They live in Setting/PlayerSettings.json in the data
// folder, apart from the volumes (Setting/AudioSetting.txt), so a damaged file of one never
// costs the other.
//
// The file is JSON, every key optional:
//   { "uiScale": "small" | "normal" | "large",
//     "animationSpeed": "1x" | "2x" | "instant",
//     "window": { "width": 540, "height": 960,     // the last windowed size, in points,
//                 "x": 467, "y": 0 },              // and place (optional)
//     "fullscreen": false }
// A missing or unreadable file gives the defaults with one log line naming it; a value out of
// range is brought into range (or back to its default) with a log line naming the file and the
// key, and the other keys still count.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace torchfall {

enum class UiScale : std::uint8_t { Small, Normal, Large };
enum class AnimationSpeed : std::uint8_t { Normal, Double, Instant };

struct StoredWindowPlace {
  int x = 0;
  int y = 0;
  bool operator==(const StoredWindowPlace&) const = default;
};

struct StoredWindowSize {
  constexpr StoredWindowSize() = default;
  constexpr StoredWindowSize(int width_points, int height_points,
                             std::optional<StoredWindowPlace> top_left = std::nullopt)
      : width(width_points), height(height_points), place(top_left) {}
  int width = 0;
  int height = 0;
  // Where the client area's top left corner was on the desktop; none in older files.
  std::optional<StoredWindowPlace> place;
  bool operator==(const StoredWindowSize&) const = default;
};

struct PlayerSettings {
  UiScale uiScale = UiScale::Normal;
  AnimationSpeed animationSpeed = AnimationSpeed::Normal;
  // Nothing stored: the window opens at the largest portrait size the screen holds.
  std::optional<StoredWindowSize> window;
  bool fullscreen = false;
  bool operator==(const PlayerSettings&) const = default;
};

// The smallest and largest window side a stored size may have, as --window accepts.
inline constexpr StoredWindowSize kSmallestStoredWindow{90, 160};
inline constexpr int kLargestStoredWindowSide = 16384;
// A stored place lies within this distance of the desktop's origin (X's coordinates are 16-bit).
inline constexpr int kFarthestStoredWindowPlace = 32767;
// A settings file longer than this is not ours.
inline constexpr std::size_t kLargestPlayerSettingsFile = std::size_t{64} * 1024;

// Canvas units per screen pixel are divided by this: a larger UI shows fewer canvas units.
float UiScaleFactor(UiScale scale);
// TweenQueueData.ActionSpeed for the speed: it multiplies the duration of every animation (node
// moves, the waits scripts queue between them, the views' show and hide), never a game rule.
float ActionSpeedOf(AnimationSpeed speed);
// What the settings view shows for each choice.
std::string_view UiScaleLabel(UiScale scale);
std::string_view AnimationSpeedLabel(AnimationSpeed speed);
// The next choice after `scale` or `speed`, wrapping round (what a tap on the setting does).
UiScale NextUiScale(UiScale scale);
AnimationSpeed NextAnimationSpeed(AnimationSpeed speed);

// Reads `text`, the content of `file_name` (used in the log lines only). Never fails: what it
// cannot use becomes the default, with a warning naming the file and the place.
PlayerSettings ParsePlayerSettings(std::string_view text, const std::string& file_name);
std::string FormatPlayerSettings(const PlayerSettings& settings);

// Setting/PlayerSettings.json in the persistent data folder.
std::filesystem::path PlayerSettingsPath();
// Reads the file at `path`. Missing: defaults, with an information line. Unreadable or not
// JSON: defaults, with a warning; the bad file is moved aside as
// "<name>.broken-<UTC time>" so the next save cannot destroy what the player may want back.
PlayerSettings ReadPlayerSettings(const std::filesystem::path& path);
// Writes the file atomically (the old one stays whole on any failure); false with `error`.
bool WritePlayerSettings(const std::filesystem::path& path, const PlayerSettings& settings,
                         std::string* error);

// The run's settings, read from PlayerSettingsPath() on first use.
PlayerSettings& CurrentPlayerSettings();
// Makes `settings` the run's settings without reading the file (the program has read it).
void UsePlayerSettings(const PlayerSettings& settings);
// Stores the run's settings; a failure is logged and the run goes on.
void SaveCurrentPlayerSettings();
// Puts the run's animation speed into the battle's queue settings and its UI scale into the
// UI service.
void ApplyCurrentPlayerSettings();

}  // namespace torchfall
