#pragma once
// The scripted battle (`--play FILE`): one command a line, each run to completion (the
// animation queue idle again) before the next, answers on standard output in fixed formats
// that tests and tools compare as text. Gestures go through the real touch path: pointer
// events at the cell's screen position, delivered with the next frame.
//
// The answers (commands not listed print nothing; before `start`, a command that needs a battle
// prints "no battle"):
//   board     the grid, top row first, a node's table id or "." a cell, one space between
//   place     "placed ID C R", where the node came to rest
//   tap, hold, drag on an empty cell: "empty C R"
//   stats     RoundCount= LevelCount= LevelPowerValue= Score= KillCount= BoxOpenCount=
//             EatWeaponCount= SynthesisCount= UsepropCount=
//   player    Atk= Def= MagicAtk= CurHP= HpMax= Weapon= Armour= Ring= (a slot's weapon id, or -)
//   node C R  "none", or Id= Kind=Enemy|Boss|Weapon|Prop Anchor=C,R and the fields the kind has:
//             an enemy or boss Atk= Def= MagicAtk= CurHP= HpMax= LevelLv=; a weapon its rolled
//             stats Atk= Def= MagicAtk= CurHP= (its Hp) Quality= (the quality's name) LevelLv=;
//             a prop nothing more
//   fire      FirePower= FireLevel=
//   gameover  once a battle was started, "yes" when it has ended (the player died), else "no"
//
//   powers    the player's record: GemStonePower= BoomPower= BoomRangePower=
//   random    the random generator: Seed= Draws= (what a resumed run must carry on from)
//   resume    the title's continue: the saved run's battle, standing where it was saved.
//             "resumed", or "no saved run" (with why, and the title's notice, after a colon
//             when the saved run could not be read or made again)
//
// The screens (these work with or without a battle):
//   press PATH        taps the UI object at PATH (its object's name, then child names:
//                     "StartView/Buttons/开始游戏", or a name alone: "EquipButton"; a copy's
//                     "(Clone)" may be left out) where it is uppermost, then runs until
//                     loads and the board are done; "none PATH" when no such object is showing (or it is on a
//                     panel told to hide)
//   slider PATH VALUE drags the slider at PATH from its handle to VALUE
//   back              the back key (Escape on a desktop)
//   enter             the Enter key: the topmost view's primary button
//   focus lost|gained the window loses or gets back the focus
//   scene             the active scene: "INDEX NAME"
//   panels            the shown panels, one line per layer, in drawing order: "Bot: A, B", then
//                     Mid, Top, System (a screen canvas of a scene counts as Bot)
//   texts PATH        the text of every active label at and under PATH, one a line, in order
//                     (on a shown copy of PATH before one on a panel told to hide)
//   labels            every text the current frame draws, for the picture checks: "labels N",
//                     then N lines "label PATH x= y= w= h= px= colour= alpha= outline= covered=
//                     cut= view= text=": PATH its object's names from the scene root ("(Clone)" left
//                     out, a space as "_"); x y w h the box of its drawn glyphs in pixels of the
//                     picture (from its top left, clipped to the screen); px the smallest font
//                     size of its characters in screen pixels; colour the colours its glyphs are
//                     drawn in (#RRGGBB, comma separated); alpha their largest effective alpha
//                     (canvas groups and colour tags counted); outline "#RRGGBB/WIDTH" or "-";
//                     covered the share of its glyphs (0 to 1) whose middle what is drawn
//                     after it hides (at most a quarter of the glyph showing through); cut how
//                     many of its glyphs the screen's edge cuts (nothing of a glyph wholly off
//                     the screen is listed); view the outermost panel it is on, ":shown", or
//                     ":hiding" once that panel or one around the text was told to hide ("-":
//                     on no panel); text the rest of the line, a line break as "\n". A text
//                     nothing of which reaches the screen (empty, clear, clipped) is not listed.
//   backdrop PATH     writes the frame just drawn to PATH again with every text left out, no
//                     time passing: what lies behind each text of the last `screenshot`
//   quit              closes the window as its close button does; the script ends there
//   sounds            the sound clips started since the last `sounds` (or since the run began),
//                     one a line by resource path ("Audio/Hit", "Audio/Music/BattleA"), in the
//                     order they started: music and effects, also when no device makes a sound
// A script also ends where the game quits by itself (the title's quit button).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/picture/texture.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/time/frame_loop.h"

namespace app {

enum class PlayVerb {
  Start,
  Board,
  Clear,
  Place,
  Tap,
  Hold,
  Drag,
  Advance,
  Stats,
  Player,
  Node,
  Fire,
  Gameover,
  Screenshot,
  Press,
  Slider,
  Back,
  Enter,
  Focus,
  Scene,
  Panels,
  Quit,
  Texts,
  Powers,
  Random,
  Resume,
  Sounds,
  Labels,
  Backdrop,
};

struct PlayCommand {
  PlayVerb verb = PlayVerb::Start;
  // Whole-number arguments in the order written: an id, then cells as column, row.
  std::vector<std::int32_t> numbers;
  // hold and advance: how long, in seconds.
  double seconds = 0;
  // screenshot: where the PNG goes; press and slider: the UI object; focus: "lost" or "gained".
  std::string path;
  // slider: the value to drag to.
  double value = 0;

  friend bool operator==(const PlayCommand&, const PlayCommand&) = default;
};

// One line read: a command, nothing (blank or a comment), or `error` ("line N: ...").
struct PlayLine {
  std::optional<PlayCommand> command;
  std::string error;
};

// Cells and ids above this are refused as they are read: no board is that big, and it keeps
// a typo of many digits from reaching the game as a number.
inline constexpr std::int32_t kLargestPlayNumber = 1'000'000;
// The longest `advance` or `hold`: an hour of game time, 216,000 frames.
inline constexpr double kLongestPlaySeconds = 3600;

// No command needs more; a longer line is a file that is not a script.
inline constexpr std::size_t kLongestPlayLine = 4096;

// Parses one line (its number counted from 1; a file of blank lines can pass 2^31 of them)
// without touching any game state.
[[nodiscard]] PlayLine ParsePlayLine(std::string_view text, std::int64_t line_number);

// Reads the next line of a script into `text`, without its newline; false at the end. A line
// is read only as far as one character past kLongestPlayLine, which ParsePlayLine refuses, so a
// file that is not a script (one without newlines, /dev/zero) never fills memory or hangs.
bool ReadPlayLine(std::istream& script, std::string& text);

// What the runner needs of the program around it: a frame, a pointer event for the next one,
// and a picture of the current frame.
struct PlayHost {
  std::function<void(float seconds)> run_frame;
  std::function<void(const engine::PointerEvent& event)> inject;
  // A key press for the next frame; the window's focus; the window's close button.
  std::function<void(engine::Key key)> press_key;
  std::function<void(bool focused)> set_focus;
  std::function<void()> close_window;
  // False (with `error`) when the frame cannot be written; null when nothing can render.
  std::function<bool(const std::string& path, std::string& error)> screenshot;
  // Draws the frame again as it stands, no time passing, and writes it; null as screenshot is.
  std::function<bool(const std::string& path, std::string& error)> backdrop;
};

// The run's platform with the script's pointer events added and a clock that moves only by
// the frames run, so a script gives the same answers on every machine.
class ScriptedPlatform final : public engine::Platform {
 public:
  explicit ScriptedPlatform(engine::Platform& inner) : inner_(inner) {}

  [[nodiscard]] engine::Vector2 GetScreenSize() const override { return inner_.GetScreenSize(); }
  bool PumpEvents(std::vector<engine::PointerEvent>& events) override;
  void TakeKeyPresses(std::vector<engine::Key>& keys) override;
  [[nodiscard]] bool HasFocus() const override { return focused_; }
  [[nodiscard]] double NowSeconds() const override { return now_; }
  void Present() override { inner_.Present(); }
  [[nodiscard]] bool IsHeadless() const override { return true; }
  [[nodiscard]] std::string Name() const override { return "scripted " + inner_.Name(); }

  void AdvanceClock(double seconds) { now_ += seconds; }
  void Inject(const engine::PointerEvent& event) { pending_.push_back(event); }
  void InjectKey(engine::Key key) { pending_keys_.push_back(key); }
  void SetFocus(bool focused) { focused_ = focused; }
  // The next PumpEvents reports that the user asked to quit.
  void Close() { closed_ = true; }

 private:
  engine::Platform& inner_;
  double now_ = 0;
  std::vector<engine::PointerEvent> pending_;
  std::vector<engine::Key> pending_keys_;
  bool focused_ = true;
  bool closed_ = false;
};

// What stopped a command: a bad argument (status 2) or a run that failed (status 1).
struct PlayFailure {
  int status = 1;
  std::string message;
};

// The runner driven from code one command at a time (the autoplayer): the same gestures, the
// same waits for the board to come to rest, the same answers on `out` as a script's lines.
class PlaySession {
 public:
  PlaySession(std::ostream& out, const PlayHost& host);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Runs the boot frames until the first scene after the boot one is showing.
  std::optional<PlayFailure> Boot();
  // Runs the command to completion, then checks the board's rule.
  std::optional<PlayFailure> Run(const PlayCommand& command);
  // The window was closed or the game quit by itself.
  [[nodiscard]] static bool Quitting();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The active object at `path` (as `press` finds it: an object's name, a copy's "(Clone)" left
// out, then child names), or null when none is showing or it is on a panel told to hide.
[[nodiscard]] engine::GameObject* FindShowingObject(std::string_view path);

// Runs `body` with the world's platform wrapped in a ScriptedPlatform and a host that runs the
// loop's frames on it; `save_frame` as for RunPlayFile. Returns what `body` returns.
int WithScriptedHost(engine::FrameLoop& loop, engine::Platform& platform,
                     const std::function<bool(const std::string& path, std::string& error)>& save_frame,
                     const std::function<int(const PlayHost& host)>& body);

// The share of a text's `glyphs` that `over`, the quads drawn after them in paint order, hide
// (what `labels` prints as "covered"): a glyph is hidden when at most a quarter of it shows
// through what is laid over its middle. The glyph pictures of texts, `text_pictures`, hide
// nothing: texts over texts are for the overlap rule.
[[nodiscard]] float CoveredShare(std::span<const engine::DrawQuad> glyphs,
                                 std::span<const engine::DrawQuad> over,
                                 const std::set<const engine::Texture*>& text_pictures);

// What `labels` prints for the current frame (see the list of commands above).
void PrintDrawnTexts(std::ostream& out);
// Runs `body` with every text of the world (UI labels and world texts) made fully transparent,
// then gives each its colour back; returns what `body` returns.
bool WithTextsHidden(const std::function<bool()>& body);

// Runs the script to its end. Returns 0, or 2 after a `line N: ...` on `err` for a bad line.
int RunBattleScript(std::istream& script, std::ostream& out, std::ostream& err, const PlayHost& host);

// Runs the script in `file` ("-": standard input) on the world's frame loop, the platform
// wrapped in a ScriptedPlatform for the run. `save_frame` writes the frame just rendered (null
// when nothing renders). Returns the exit status; a file that cannot be read is a usage error.
int RunPlayFile(const std::string& file, engine::FrameLoop& loop, engine::Platform& platform,
                const std::function<bool(const std::string& path, std::string& error)>& save_frame);

}  // namespace app
