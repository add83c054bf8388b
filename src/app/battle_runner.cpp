#include "app/battle_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <string>
#include <utility>

#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/render_service.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/game_mgr.h"
#include "game/battle/rules/board_text.h"
#include "game/battle/rules/map_rules.h"
#include "game/battle/tween_queue_mgr.h"
#include "game/nodes/player.h"
#include "game/nodes/prop_ai.h"
#include "game/nodes/soldier_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/save/run_store.h"
#include "game/tables/game_enums.h"
#include "game/ui/base_panel.h"
#include "game/ui/ui_manager.h"
#include "game/ui/views/start_view.h"

using namespace torchfall;

namespace app {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// A command that leaves animations playing longer than this has hung the queue, not slowed it.
constexpr int kMostSettleFrames = 600 * 60;
// The boot scene loads the tables and opens the title within a few seconds.
constexpr int kMostBootFrames = 60 * 60;
// A drag moves the finger in this many steps, one a frame, so the drag sees a path.
constexpr int kDragSteps = 8;
// After a press on the screens: long enough for a panel's hide (half a second at the normal
// animation speed) to finish; the player's speed shortens it as it shortens the hide, down to a
// few frames for a click's action, a frame later, to begin.
constexpr int kLeastScreenFrames = 45;
constexpr int kFewestScreenFrames = 4;

// Argument kinds, one letter each: an id, a cell coordinate, seconds, a path.
struct VerbForm {
  const char* name;
  PlayVerb verb;
  // One letter for one argument, so the string's length is also the number of arguments the verb
  // takes: "icc" means an id and two coordinates.
  const char* args;
  // Quoted in the messages about wrong arguments, so it has to agree with args.
  const char* usage;
};

const VerbForm kVerbs[] = {
    {"start", PlayVerb::Start, "", "start"},
    {"board", PlayVerb::Board, "", "board"},
    {"clear", PlayVerb::Clear, "", "clear"},
    {"place", PlayVerb::Place, "icc", "place ID C R"},
    {"tap", PlayVerb::Tap, "cc", "tap C R"},
    {"hold", PlayVerb::Hold, "ccs", "hold C R SECONDS"},
    {"drag", PlayVerb::Drag, "cccc", "drag C1 R1 C2 R2"},
    {"advance", PlayVerb::Advance, "s", "advance SECONDS"},
    {"stats", PlayVerb::Stats, "", "stats"},
    {"player", PlayVerb::Player, "", "player"},
    {"node", PlayVerb::Node, "cc", "node C R"},
    {"fire", PlayVerb::Fire, "", "fire"},
    {"gameover", PlayVerb::Gameover, "", "gameover"},
    {"screenshot", PlayVerb::Screenshot, "p", "screenshot PATH"},
    {"press", PlayVerb::Press, "p", "press PATH"},
    {"slider", PlayVerb::Slider, "pv", "slider PATH VALUE"},
    {"back", PlayVerb::Back, "", "back"},
    {"enter", PlayVerb::Enter, "", "enter"},
    {"focus", PlayVerb::Focus, "f", "focus lost|gained"},
    {"scene", PlayVerb::Scene, "", "scene"},
    {"panels", PlayVerb::Panels, "", "panels"},
    {"quit", PlayVerb::Quit, "", "quit"},
    {"texts", PlayVerb::Texts, "p", "texts PATH"},
    {"powers", PlayVerb::Powers, "", "powers"},
    {"random", PlayVerb::Random, "", "random"},
    {"resume", PlayVerb::Resume, "", "resume"},
    {"sounds", PlayVerb::Sounds, "", "sounds"},
    {"labels", PlayVerb::Labels, "", "labels"},
    {"backdrop", PlayVerb::Backdrop, "p", "backdrop PATH"},
};

// Splits at spaces, tabs and carriage returns, so a script saved with Windows line ends reads the
// same: "tap 3 4\r" gives "tap", "3" and "4". The tokens are views into text and must not outlive
// it.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t begin = text.find_first_not_of(" \t\r", at);
    if (begin == std::string_view::npos) {
      break;
    }
    // The last token has no separator after it; find_first_of then gives npos, which min turns
    // into the end of the text.
    const std::size_t end = std::min(text.find_first_of(" \t\r", begin), text.size());
    tokens.push_back(text.substr(begin, end - begin));
    at = end;
  }
  return tokens;
}

// The length of the UTF-8 sequence that starts `text` (a whole character, overlong forms and
// surrogates excluded), or 0 when it is not one.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || length > text.size()) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      return 0;
    }
  }
  const unsigned char second = length > 1 ? byte(1) : 0;
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  return length;
}

// A token as the error shows it, in quotes: what cannot be seen or would break the line (a
// byte-order mark an editor put at the start, a NUL, other control bytes, bytes that are not
// UTF-8) is written as an escape, so the player sees what is really in the script. Chinese
// names stay as they are.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (text.substr(at).starts_with("\xEF\xBB\xBF")) {
      out += "\\uFEFF";
      at += 3;
      continue;
    }
    const std::size_t length = Utf8Length(text.substr(at));
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\0') {
      out += "\\0";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F || length == 0) {
      out += fmt::format("\\x{:02X}", c);
    } else {
      out.append(text.substr(at, length));
      at += length;
      continue;
    }
    ++at;
  }
  return out + "\"";
}

// A whole number from 0 to kLargestPlayNumber, digits only.
bool ParseWhole(std::string_view token, std::int32_t& out) {
  // Nine digits at most keep the value under 1,000,000,000, so from_chars cannot overflow and its
  // result needs no check. A sign is refused, while leading zeros pass: "007" reads as 7.
  if (token.empty() || token.size() > 9 || token.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  std::int64_t value = 0;
  std::from_chars(token.data(), token.data() + token.size(), value);
  if (value > kLargestPlayNumber) {
    return false;
  }
  out = static_cast<std::int32_t>(value);
  return true;
}

// A plain decimal ("2", "0.5") from 0 to `most`.
bool ParseDecimal(std::string_view token, double most, double& out) {
  if (token.empty() || token.find_first_not_of("0123456789.") != std::string_view::npos ||
      token.front() == '.' || token.back() == '.') {
    return false;
  }
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  return ec == std::errc() && end == token.data() + token.size() && std::isfinite(out) && out >= 0 &&
         out <= most;
}

bool ParseSeconds(std::string_view token, double& out) {
  return ParseDecimal(token, kLongestPlaySeconds, out);
}

}  // namespace

PlayLine ParsePlayLine(std::string_view text, std::int64_t line_number) {
  PlayLine line;
  const auto fail = [&](const std::string& message) {
    line.error = fmt::format("line {}: {}", line_number, message);
    return line;
  };
  if (text.size() > kLongestPlayLine) {
    return fail(fmt::format("longer than {} characters", kLongestPlayLine));
  }
  const std::vector<std::string_view> tokens = Tokens(text.substr(0, text.find('#')));
  if (tokens.empty()) {
    return line;
  }
  const VerbForm* form = nullptr;
  for (const VerbForm& candidate : kVerbs) {
    if (tokens[0] == candidate.name) {
      form = &candidate;
    }
  }
  if (form == nullptr) {
    return fail("unknown command " + Quoted(tokens[0]));
  }
  const std::string_view kinds = form->args;
  if (tokens.size() - 1 != kinds.size()) {
    return fail(fmt::format("{} takes {} argument{} ({}), not {}", form->name, kinds.size(),
                            kinds.size() == 1 ? "" : "s", form->usage, tokens.size() - 1));
  }
  PlayCommand command;
  command.verb = form->verb;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::string_view token = tokens[i + 1];
    switch (kinds[i]) {
      case 'i':
      case 'c': {
        std::int32_t value = 0;
        if (!ParseWhole(token, value)) {
          return fail(fmt::format("{}: {} is not {} (a whole number from 0 to {}; usage: {})", form->name,
                                  Quoted(token), kinds[i] == 'i' ? "a node id" : "a cell coordinate",
                                  kLargestPlayNumber, form->usage));
        }
        command.numbers.push_back(value);
        break;
      }
      case 's':
        if (!ParseSeconds(token, command.seconds)) {
          return fail(fmt::format("{}: {} is not a number of seconds (from 0 to {:g}, as 2 or 0.5)",
                                  form->name, Quoted(token), kLongestPlaySeconds));
        }
        break;
      case 'v':
        if (!ParseDecimal(token, kLargestPlayNumber, command.value)) {
          return fail(fmt::format("{}: {} is not a value (a decimal from 0 to {}, as 0.3; usage: {})",
                                  form->name, Quoted(token), kLargestPlayNumber, form->usage));
        }
        break;
      case 'f':
        if (token != "lost" && token != "gained") {
          return fail(fmt::format("{}: {} is neither lost nor gained (usage: {})", form->name, Quoted(token),
                                  form->usage));
        }
        command.path = std::string(token);
        break;
      default:
        command.path = std::string(token);
        break;
    }
  }
  line.command = std::move(command);
  return line;
}

bool ReadPlayLine(std::istream& script, std::string& text) {
  text.clear();
  bool read = false;
  char c = 0;
  while (text.size() <= kLongestPlayLine && script.get(c)) {
    read = true;
    if (c == '\n') {
      return true;
    }
    text += c;
  }
  return read;
}

namespace {

// A command that cannot be carried out: a bad argument (exit 2) or a run that failed (exit 1).
struct Stop {
  int status;
  std::string message;
};

// The clip starts `sounds` keeps between two asks, at most.
constexpr std::size_t kMostSoundsKept = 10000;

class Runner {
 public:
  Runner(std::ostream& out, const PlayHost& host) : out_(out), host_(host) {
    // The runner may be moved: the listener keeps the list alive, not the runner.
    engine::SetClipStartListener([started = sounds_started_](const engine::AudioClip& clip) {
      // A long run that never asks (the autoplayer) keeps only the latest starts.
      if (started->size() >= kMostSoundsKept) {
        started->erase(started->begin(), started->begin() + kMostSoundsKept / 2);
      }
      started->push_back(clip.GetPath().empty() ? clip.GetName() : clip.GetPath());
    });
  }

  // Runs the boot frames until the first scene after it is showing.
  std::optional<Stop> Boot() {
    for (int frame = 0; frame < kMostBootFrames; ++frame) {
      const engine::Scene* scene = engine::SceneManager::GetActiveScene();
      // The scene with build index 0 is the boot scene, and the loading panel can still cover the
      // one after it, so both have to be gone. The test comes before the frame, so a game that is
      // already up runs no extra one.
      if (scene != nullptr && scene->GetBuildIndex() != 0 &&
          UIManager::GetInstance()->GetPanel<BasePanel>("SceneLoadView") == nullptr) {
        return std::nullopt;
      }
      Frame();
    }
    return Stop{1, "the game did not finish booting"};
  }

  std::optional<Stop> Execute(const PlayCommand& command) {
    using V = PlayVerb;
    switch (command.verb) {
      case V::Start:
        return Start();
      case V::Resume:
        return Resume();
      case V::Advance:
        for (long frame = std::lround(command.seconds * 60); frame > 0; --frame) {
          Frame();
        }
        return std::nullopt;
      case V::Screenshot:
        return Screenshot(command.path);
      case V::Press:
        return PressUi(command.path);
      case V::Slider:
        return DragSlider(command.path, command.value);
      case V::Back:
        host_.press_key(engine::Key::Escape);
        return SettleScreens();
      case V::Enter:
        host_.press_key(engine::Key::Return);
        return SettleScreens();
      case V::Focus:
        host_.set_focus(command.path == "gained");
        return SettleScreens();
      case V::Scene:
        SceneLine();
        return std::nullopt;
      case V::Panels:
        PanelLines();
        return std::nullopt;
      case V::Texts:
        return Texts(command.path);
      case V::Labels:
        PrintDrawnTexts(out_);
        return std::nullopt;
      case V::Backdrop:
        return Backdrop(command.path);
      case V::Quit:
        host_.close_window();
        Frame();
        return std::nullopt;
      case V::Sounds:
        for (const std::string& clip : *sounds_started_) {
          out_ << clip << '\n';
        }
        sounds_started_->clear();
        return std::nullopt;
      default:
        break;
    }
    BattleMgr* battle = LiveBattle();
    if (command.verb == V::Gameover && started_) {
      out_ << (battle == nullptr || battle->HasEnded() ? "yes" : "no") << '\n';
      return std::nullopt;
    }
    if (battle == nullptr) {
      out_ << "no battle\n";
      return std::nullopt;
    }
    const std::vector<std::int32_t>& n = command.numbers;
    switch (command.verb) {
      case V::Board:
        out_ << DrawBoard(battle->MapMgr->Board);
        return std::nullopt;
      case V::Clear:
        return Clear(*battle);
      case V::Place:
        return Place(*battle, n[0], {n[1], n[2]});
      case V::Tap:
      case V::Hold:
        return Press(*battle, {n[0], n[1]}, command.verb == V::Hold ? command.seconds : 0);
      case V::Drag:
        return Drag(*battle, {n[0], n[1]}, {n[2], n[3]});
      case V::Stats:
        Stats(battle->m_BattleData);
        return std::nullopt;
      case V::Player:
        PlayerLine(battle->GetPlayer());
        return std::nullopt;
      case V::Powers:
        PowersLine(battle->GetPlayer());
        return std::nullopt;
      case V::Random: {
        const engine::Random::State random = engine::Random::GetState();
        out_ << "Seed=" << random.seed << " Draws=" << random.draws << '\n';
        return std::nullopt;
      }
      case V::Node:
        return Node(*battle, {n[0], n[1]});
      case V::Fire: {
        const FireData& fire = battle->FireMgr->GetFireData();
        out_ << "FirePower=" << fire.FirePower << " FireLevel=" << fire.FireLevel << '\n';
        return std::nullopt;
      }
      default:
        return std::nullopt;
    }
  }

  // The window was closed or the game quit by itself: the script ends.
  [[nodiscard]] static bool Quitting() {
    return engine::Application::IsQuitRequested() ||
           engine::World::Get().Service<engine::PlatformService>().QuitRequested();
  }

  // A broken grid is a fault of the game, never of the script: the run stops at the command.
  std::optional<Stop> CheckInvariant() {
    BattleMgr* battle = LiveBattle();
    if (battle == nullptr || !battle->MapMgr) {
      return std::nullopt;
    }
    // Run after a command that succeeded, so a command's own error is not hidden by this one. Of
    // several faults the first is reported.
    const std::vector<std::string> faults = CheckBoardInvariant(battle->MapMgr->Board);
    if (faults.empty()) {
      return std::nullopt;
    }
    return Stop{1, "the board broke its rule: " + faults.front()};
  }

 private:
  void Frame() {
    host_.run_frame(kFrameSeconds);
    // A battle started from the title's button counts as started, as `start` does.
    started_ = started_ || LiveBattle() != nullptr;
  }

  // Looked up anew for each use and not kept, since start destroys the old battle and a battle can
  // end while frames run. Callers have to handle null.
  static BattleMgr* LiveBattle() {
    GameMgr* game = GameMgr::GetInstance();
    return game == nullptr ? nullptr : game->GetBattleMgr();
  }

  // "no saved run", with why the saved one was refused and the title's notice when it was.
  void NoSavedRun() {
    const std::string why = TakeRunRefusalReason();
    const std::string notice = TakeRunNotice();
    std::string line = "no saved run";
    if (!why.empty()) {
      line += ": " + why;
    }
    if (!notice.empty()) {
      line += (why.empty() ? ": " : "; ") + notice;
    }
    out_ << line << '\n';
  }

  std::optional<Stop> Resume() {
    if (!PrepareResume()) {
      NoSavedRun();
      return std::nullopt;
    }
    if (std::optional<Stop> stop = Start()) {
      // A run that read well but could not be made again was kept aside as damaged: it is no
      // fault of the game, and a new run can start.
      if (!HasSavedRun() && LiveBattle() == nullptr) {
        started_ = false;
        NoSavedRun();
        return std::nullopt;
      }
      return stop;
    }
    out_ << "resumed\n";
    return std::nullopt;
  }

  std::optional<Stop> Start() {
    GameMgr* game = GameMgr::GetInstance();
    if (game == nullptr) {
      game = engine::GameObject::Create("GameMgr")->AddComponent<GameMgr>();
    }
    if (BattleMgr* old = game->GetBattleMgr()) {
      engine::Destroy(old->gameObject());
      Frame();
    }
    started_ = true;
    // The battle is fought in its own scene, whose camera the board's screen positions use.
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if ((scene == nullptr || scene->GetBuildIndex() != StartView::kBattleScene) &&
        engine::SceneManager::LoadScene(StartView::kBattleScene) == nullptr) {
      return Stop{1, "start: the battle scene could not be loaded (the log says why)"};
    }
    if (game->GameStart() == nullptr) {
      return Stop{1, "start: the battle could not be made (the log says why)"};
    }
    return Settle();
  }

  // Runs frames until the animation queue is idle and every node stands on its cell, so the
  // next command sees the board the player would see.
  std::optional<Stop> Settle() {
    Frame();
    for (int frame = 0; frame < kMostSettleFrames; ++frame) {
      if (AtRest()) {
        return std::nullopt;
      }
      Frame();
    }
    return Stop{1, "the battle's animations did not come to rest within 600 seconds: " + Unrest()};
  }

  static bool AtRest() { return Unrest().empty(); }

  // What keeps the battle from rest, or nothing when it is at rest.
  static std::string Unrest() {
    BattleMgr* battle = LiveBattle();
    if (battle == nullptr) {
      return {};
    }
    if (battle->HasEnded()) {
      return "the battle is ending";  // the root goes at the end of a frame
    }
    if (battle->TweenMgr && (battle->TweenMgr->IsAnimating() || battle->TweenMgr->Waiting() > 0)) {
      return fmt::format("the animation queue is {} with {} waiting",
                         battle->TweenMgr->IsAnimating() ? "playing" : "idle", battle->TweenMgr->Waiting());
    }
    // The command is done once the run it left is on disk.
    if (RunSaver::BattlePending(battle)) {
      return "the run is not saved yet";
    }
    const EnemyManager& owner = *battle->EnemyMgr;
    for (const BoardNode& node : owner.GetBoard().m_Nodes) {
      const engine::GameObject* object = owner.NodeObject(node.Key);
      if (object == nullptr) {
        continue;
      }
      const engine::Vector3 at = object->transform()->GetPosition();
      const engine::Vector3 cell = battle->MapMgr->CellWorldPosition(node.CurrentNodePos);
      if (std::abs(at.x - cell.x) > 1e-3f || std::abs(at.y - cell.y) > 1e-3f) {
        return fmt::format("node {} stands at {:g},{:g}, off its cell {} {} at {:g},{:g}", node.TableId, at.x,
                           at.y, node.CurrentNodePos.X, node.CurrentNodePos.Y, cell.x, cell.y);
      }
    }
    return {};
  }

  // Status 2, since a cell off the grid is a mistake in the script. The message gives the last
  // valid indexes, so a board 6 wide reads "columns 0 to 5".
  static std::optional<Stop> CheckCell(const BattleMgr& battle, const char* verb, IntTwo cell) {
    const BoardState& board = battle.MapMgr->Board;
    if (board.InGrid(cell.X, cell.Y)) {
      return std::nullopt;
    }
    return Stop{2, fmt::format("{}: cell {} {} is off the board (columns 0 to {}, rows 0 to {})", verb,
                               cell.X, cell.Y, board.MapSizeX - 1, board.MapSizeY - 1)};
  }

  std::optional<Stop> Clear(BattleMgr& battle) {
    for (engine::GameObject* node : battle.EnemyMgr->m_Nodes()) {
      // The manager lets go of the node before its object is destroyed, so the board does not keep
      // an entry for an object that is going away.
      battle.EnemyMgr->ForgetNode(node);
      if (node != nullptr) {
        engine::Destroy(node);
      }
    }
    return Settle();
  }

  // Makes the node first and tests the fit afterwards, because the cells it covers are known only
  // from the NodeAi on the made object. An unknown id or a taken cell is the script's mistake (2);
  // a node that cannot be made is a failed run (1).
  std::optional<Stop> Place(BattleMgr& battle, std::int32_t id, IntTwo cell) {
    if (std::optional<Stop> off = CheckCell(battle, "place", cell)) {
      return off;
    }
    EnemyManager& owner = *battle.EnemyMgr;
    if (!owner.HasRow(id)) {
      return Stop{2, fmt::format("place: no enemy, weapon or prop has the id {}", id)};
    }
    // A weapon comes onto the board as loot does: its row works on the board, and no effect of
    // wearing it (a ring's bonus) runs before it is worn.
    const bool enemy = owner.EnemyDataCons != nullptr && owner.EnemyDataCons->dataDic.Find(id) != nullptr;
    // The enemy table wins: an id found there is not treated as loot even if the weapon table has
    // it too.
    const bool loot =
        !enemy && owner.WeaponDataCons != nullptr && owner.WeaponDataCons->dataDic.Find(id) != nullptr;
    engine::GameObject* node = owner.InsEnemyNode(id, 0, false, true, true, !loot);
    if (node == nullptr) {
      return Stop{1, fmt::format("place: node {} could not be made (the log says why)", id)};
    }
    // Taken now because the node is looked up again by key after settling, when its object may no
    // longer exist.
    const std::int32_t key = owner.KeyOf(node);
    const NodeAi* ai = node->GetComponent<NodeAi>();
    // A node without a shape of its own covers just its anchor, the single offset 0,0.
    const std::vector<IntTwo> shape =
        ai != nullptr && !ai->nodepos.empty() ? ai->nodepos : std::vector{IntTwo{}};
    if (!ShapeFits(owner.GetBoard(), shape, cell)) {
      // Undone at once, with no frame in between, so the rejected node leaves nothing on the board
      // for a later command to find.
      owner.ForgetNode(node);
      engine::DestroyImmediate(node);
      return Stop{2, fmt::format("place: node {} does not fit with its anchor at {} {} (a cell it covers is "
                                 "taken or off the board)",
                                 id, cell.X, cell.Y)};
    }
    owner.AddMap(node, cell.X, cell.Y);
    if (std::optional<Stop> stop = Settle()) {
      return stop;
    }
    // The node can move while the board settles, so its present cell is printed. If the key is no
    // longer on the board, the cell asked for is printed instead.
    const BoardNode* placed = owner.GetBoard().FindNode(key);
    const IntTwo at = placed != nullptr ? placed->CurrentNodePos : cell;
    out_ << "placed " << id << ' ' << at.X << ' ' << at.Y << '\n';
    return std::nullopt;
  }

  static engine::Vector2 ScreenOf(const BattleMgr& battle, IntTwo cell) {
    return engine::Input::WorldToScreen(battle.MapMgr->CellWorldPosition(cell)).xy();
  }

  // Returns true when the cell has no node and the answer has been printed; the caller then sends
  // no pointer event at all.
  bool ReportEmpty(const BattleMgr& battle, IntTwo cell) {
    if (battle.MapMgr->Board.NodeAt(cell.X, cell.Y) != nullptr) {
      return false;
    }
    out_ << "empty " << cell.X << ' ' << cell.Y << '\n';
    return true;
  }

  // A tap (no hold time) or a hold: the finger goes down on the cell and comes up there.
  std::optional<Stop> Press(BattleMgr& battle, IntTwo cell, double hold_seconds) {
    if (std::optional<Stop> off = CheckCell(battle, hold_seconds > 0 ? "hold" : "tap", cell)) {
      return off;
    }
    if (ReportEmpty(battle, cell)) {
      return std::nullopt;
    }
    const engine::Vector2 at = ScreenOf(battle, cell);
    // The event waits in the host until the next frame picks it up, so the Frame after it is what
    // makes the game see the finger go down. A hold of 0.5 seconds runs 1 + 30 frames before the
    // Up is sent, and the Up is seen in the first frame of Settle.
    host_.inject({engine::PointerEvent::Kind::Down, 0, at, false});
    Frame();
    for (long frame = std::lround(hold_seconds * 60); frame > 0; --frame) {
      Frame();
    }
    host_.inject({engine::PointerEvent::Kind::Up, 0, at, false});
    return Settle();
  }

  // Both cells are checked before the finger goes down, so a bad target leaves no drag half done.
  // The target may be empty or taken; what a drop there does is up to the game.
  std::optional<Stop> Drag(BattleMgr& battle, IntTwo from, IntTwo to) {
    if (std::optional<Stop> off = CheckCell(battle, "drag", from)) {
      return off;
    }
    if (std::optional<Stop> off = CheckCell(battle, "drag", to)) {
      return off;
    }
    if (ReportEmpty(battle, from)) {
      return std::nullopt;
    }
    const engine::Vector2 start = ScreenOf(battle, from);
    const engine::Vector2 end = ScreenOf(battle, to);
    host_.inject({engine::PointerEvent::Kind::Down, 0, start, false});
    Frame();
    for (int step = 1; step <= kDragSteps; ++step) {
      // Runs from 1/8 to 1, so the last move lands on the target before the finger is lifted. From
      // x 100 to x 180 the moves go to 110, 120 and so on to 180.
      const float t = static_cast<float>(step) / kDragSteps;
      host_.inject({engine::PointerEvent::Kind::Move, 0, start + (end - start) * t, false});
      Frame();
    }
    host_.inject({engine::PointerEvent::Kind::Up, 0, end, false});
    return Settle();
  }

  void Stats(const BattleData& data) {
    out_ << "RoundCount=" << data.RoundCount << " LevelCount=" << data.LevelCount
         << " LevelPowerValue=" << data.LevelPowerValue << " Score=" << data.Score
         << " KillCount=" << data.KillCount << " BoxOpenCount=" << data.BoxOpenCount
         << " EatWeaponCount=" << data.EatWeaponCount << " SynthesisCount=" << data.SynthesisCount
         << " UsepropCount=" << data.UsepropCount << '\n';
  }

  void PlayerLine(const Player* player) {
    if (player == nullptr) {
      out_ << "no player\n";
      return;
    }
    // Prints the id of the weapon worn in a slot, or "-" when the slot is missing or its reference
    // is empty, so the line keeps the same fields.
    const auto slot = [player](WeaponType type) {
      const auto found = player->weapons.find(type);
      const WeaponAi* weapon = found != player->weapons.end() ? found->second.Get() : nullptr;
      return weapon != nullptr ? std::to_string(weapon->Data().WeaponId) : std::string("-");
    };
    out_ << fmt::format("Atk={} Def={} MagicAtk={} CurHP={} HpMax={} Weapon={} Armour={} Ring={}\n",
                        player->GetAtk(), player->GetDef(), player->GetMagicAtk(), player->GetCurHP(),
                        player->GetHpMax(), slot(WeaponType::武器), slot(WeaponType::护甲),
                        slot(WeaponType::戒指));
  }

  void PowersLine(const Player* player) {
    if (player == nullptr) {
      out_ << "no player\n";
      return;
    }
    const EnemyData& record = player->l_Soldierbase->m_Data;
    out_ << fmt::format("GemStonePower={} BoomPower={:g} BoomRangePower={}\n", record.GemStonePower,
                        record.BoomPower, record.BoomRangePower);
  }

  // A finger down and up on the middle of a showing UI element, as a tap.
  std::optional<Stop> Node(BattleMgr& battle, IntTwo cell) {
    if (std::optional<Stop> off = CheckCell(battle, "node", cell)) {
      return off;
    }
    const BoardNode* node = battle.MapMgr->Board.NodeAt(cell.X, cell.Y);
    const engine::GameObject* object = node != nullptr ? battle.EnemyMgr->NodeObject(node->Key) : nullptr;
    if (object == nullptr) {
      out_ << "none\n";
      return std::nullopt;
    }
    // Formatted in two passes: the doubled braces leave a plain {} for the kind. Id 7 at 2,3 gives
    // "Id=7 Kind={} Anchor=2,3", which becomes "Id=7 Kind=Enemy Anchor=2,3" below. As the result
    // is not a compile-time string, fmt needs it wrapped in fmt::runtime.
    const std::string head = fmt::format("Id={} Kind={{}} Anchor={},{}", node->TableId,
                                         node->CurrentNodePos.X, node->CurrentNodePos.Y);
    // The components are tried in turn, and a node with neither a SoldierAi nor a WeaponAi is
    // reported as a prop.
    if (const auto* soldier = object->GetComponent<SoldierAi>()) {
      const EnemyData& data = soldier->l_Soldierbase->m_Data;
      out_ << fmt::format(fmt::runtime(head), data.Node_Type == NodeType::Boss ? "Boss" : "Enemy")
           << fmt::format(" Atk={} Def={} MagicAtk={} CurHP={} HpMax={} LevelLv={}\n", soldier->GetAtk(),
                          soldier->GetDef(), soldier->GetMagicAtk(), soldier->GetCurHP(), soldier->GetHpMax(),
                          data.LevelLv);
    } else if (const auto* weapon = object->GetComponent<WeaponAi>()) {
      // The weapon's own rolled stats, named as the enemy's are: its Hp is printed as CurHP (a
      // weapon has no maximum of its own), its quality by name.
      const WeaponData& data = weapon->Data();
      const std::string_view quality_name = EnumName(data.Quality);
      // A value without a name is printed as its number, so the field is not left blank.
      const std::string quality = quality_name.empty()
                                      ? std::to_string(static_cast<std::int32_t>(data.Quality))
                                      : std::string(quality_name);
      out_ << fmt::format(fmt::runtime(head), "Weapon")
           << fmt::format(" Atk={} Def={} MagicAtk={} CurHP={} Quality={} LevelLv={}\n", data.Atk, data.Def,
                          data.Mag, data.Hp, quality, data.LevelLv);
    } else {
      out_ << fmt::format(fmt::runtime(head), "Prop") << '\n';
    }
    return std::nullopt;
  }

  // Runs frames until closing panels have faded, a scene load behind the loading panel is over
  // and a battle's board is at rest.
  std::optional<Stop> SettleScreens() {
    const long least =
        std::max<long>(kFewestScreenFrames, std::lround(TweenQueueMgr::AtSpeed(kLeastScreenFrames)));
    for (long frame = 0; frame < least; ++frame) {
      Frame();
    }
    for (int frame = 0; frame < kMostSettleFrames; ++frame) {
      if (Quitting() ||
          (UIManager::GetInstance()->GetPanel<BasePanel>("SceneLoadView") == nullptr && AtRest())) {
        return std::nullopt;
      }
      Frame();
    }
    return Stop{1, "the screens did not come to rest within 600 seconds"};
  }

 public:
  // The active object at `path`: its first name is an object's, a copy's "(Clone)" left out,
  // searched depth first through every loaded scene; the rest are child names. `usable_only`
  // passes over objects on a panel told to hide; `last` takes the last match instead of the
  // first (of copies of one panel, the newest).
  static engine::GameObject* FindUiObject(std::string_view path, bool usable_only = false,
                                          bool last = false) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    std::vector<engine::GameObject*> stack;
    for (engine::Scene* scene : engine::World::Get().GetLoadedScenes()) {
      const std::vector<engine::GameObject*> roots = scene->GetRootGameObjects();
      stack.insert(stack.end(), roots.rbegin(), roots.rend());
    }
    engine::GameObject* matched = nullptr;
    while (!stack.empty()) {
      engine::GameObject* object = stack.back();
      stack.pop_back();
      if (object == nullptr || !object->activeInHierarchy()) {
        continue;
      }
      if (BareName(object->GetName()) == head) {
        engine::GameObject* found = rest.empty() ? object : object->FindChild(rest);
        if (found != nullptr && found->activeInHierarchy() && !(usable_only && InClosingPanel(*found))) {
          if (!last) {
            return found;
          }
          matched = found;
        }
      }
      for (int child = object->ChildCount() - 1; child >= 0; --child) {
        stack.push_back(object->GetChild(child));  // the first child on top of the stack
      }
    }
    return matched;
  }

  // The object at `path` that a finger can still use: as FindUiObject finds it, passing over
  // those on a panel told to hide. Such a panel stays in the scene until its hide is over (half
  // a second of game time for the weapon panel, whatever the animation speed), already faded at
  // the instant speed, and never takes a press again; `texts` may still read it while it fades.
  static engine::GameObject* FindUsableObject(std::string_view path) { return FindUiObject(path, true); }

 private:
  static bool InClosingPanel(const engine::GameObject& object) {
    for (const engine::Transform* at = object.transform(); at != nullptr; at = at->GetParent()) {
      const auto* panel = at->GetComponent<BasePanel>();
      if (panel != nullptr && !panel->IsShown()) {
        return true;
      }
    }
    return false;
  }

  static std::string_view BareName(std::string_view name) {
    constexpr std::string_view kClone = "(Clone)";
    if (name.size() >= kClone.size() && name.substr(name.size() - kClone.size()) == kClone) {
      name.remove_suffix(kClone.size());
    }
    return name;
  }

  // The centre of the object's rectangle in screen pixels; nothing when it is not on a canvas.
  static std::optional<engine::Vector2> ScreenCentre(const engine::GameObject& object) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(object.transform());
    const engine::Canvas* canvas = engine::Canvas::Of(&object);
    if (rect == nullptr || canvas == nullptr) {
      return std::nullopt;
    }
    const engine::RectF area = canvas->ScreenRectOf(*rect);
    return engine::Vector2{area.x + area.w / 2, area.y + area.h / 2};
  }

  static bool IsWithin(const engine::GameObject* hit, const engine::GameObject& object) {
    for (; hit != nullptr; hit = hit->GetParent()) {
      if (hit == &object) {
        return true;
      }
    }
    return false;
  }

  // Where a finger reaches the object: the centre of its rectangle, or, when something lies
  // over the centre (a panel over a full-screen background), the first point of a grid over
  // the rectangle where the object is the topmost target. The centre when nowhere is, so a
  // press on a covered object lands on its cover, as a finger's would.
  static std::optional<engine::Vector2> PressPoint(const engine::GameObject& object) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(object.transform());
    const engine::Canvas* canvas = engine::Canvas::Of(&object);
    if (rect == nullptr || canvas == nullptr) {
      return std::nullopt;
    }
    const engine::RectF area = canvas->ScreenRectOf(*rect);
    const engine::Vector2 centre{area.x + area.w / 2, area.y + area.h / 2};
    const engine::EventSystem* events = engine::EventSystem::current();
    if (events == nullptr) {
      return centre;
    }
    const auto on_top = [&](engine::Vector2 at) {
      const std::vector<engine::RaycastResult> hits = events->RaycastAll(at);
      return !hits.empty() && IsWithin(hits.front().gameObject, object);
    };
    if (on_top(centre)) {
      return centre;
    }
    constexpr int kGrid = 9;
    for (int row = 0; row < kGrid; ++row) {
      for (int column = 0; column < kGrid; ++column) {
        const engine::Vector2 at{area.x + area.w * (static_cast<float>(column) + 0.5f) / kGrid,
                                 area.y + area.h * (static_cast<float>(row) + 0.5f) / kGrid};
        if (on_top(at)) {
          return at;
        }
      }
    }
    return centre;
  }

  std::optional<Stop> PressUi(const std::string& path) {
    const engine::GameObject* object = FindUsableObject(path);
    if (object == nullptr) {
      out_ << "none " << path << '\n';  // not showing: a state of the game, not a fault of the script
      return std::nullopt;
    }
    const std::optional<engine::Vector2> at = PressPoint(*object);
    if (!at) {
      return Stop{2, "press: " + Quoted(path) + " is not on a screen canvas"};
    }
    host_.inject({engine::PointerEvent::Kind::Down, 0, *at, false});
    Frame();
    host_.inject({engine::PointerEvent::Kind::Up, 0, *at, false});
    return SettleScreens();
  }

  std::optional<Stop> DragSlider(const std::string& path, double value) {
    const engine::GameObject* object = FindUsableObject(path);
    const engine::Slider* slider = object != nullptr ? object->GetComponent<engine::Slider>() : nullptr;
    if (slider == nullptr) {
      return Stop{2, "slider: no active slider at " + Quoted(path)};
    }
    const engine::RectTransform* handle = slider->handleRect.Get();
    const engine::RectTransform* track = handle != nullptr ? handle->ParentRect() : nullptr;
    const engine::Canvas* canvas = engine::Canvas::Of(object);
    if (track == nullptr || canvas == nullptr ||
        slider->direction != engine::Slider::Direction::LeftToRight) {
      return Stop{
          2, "slider: " + Quoted(path) + " is not a left-to-right slider with a handle on a screen canvas"};
    }
    if (value < slider->minValue || value > slider->maxValue) {
      return Stop{2, fmt::format("slider: {} is outside {}'s range, {:g} to {:g}", value, Quoted(path),
                                 slider->minValue, slider->maxValue)};
    }
    const auto t = static_cast<float>((value - slider->minValue) / (slider->maxValue - slider->minValue));
    // Corners: lower left, upper left, upper right, lower right.
    const std::array<engine::Vector3, 4> corners = track->GetWorldCorners();
    const engine::Vector3 target =
        corners[0] + (corners[3] - corners[0]) * t + (corners[1] - corners[0]) * 0.5f;
    const engine::Vector2 end = canvas->WorldToScreen(target);
    const std::optional<engine::Vector2> start = ScreenCentre(*handle->gameObject());
    host_.inject({engine::PointerEvent::Kind::Down, 0, *start, false});
    Frame();
    for (int step = 1; step <= kDragSteps; ++step) {
      const float along = static_cast<float>(step) / kDragSteps;
      host_.inject({engine::PointerEvent::Kind::Move, 0, *start + (end - *start) * along, false});
      Frame();
    }
    host_.inject({engine::PointerEvent::Kind::Up, 0, end, false});
    return SettleScreens();
  }

  std::optional<Stop> Texts(const std::string& path) {
    // A panel told to hide stays a while (the information panel five seconds) with the lines
    // it had: a copy showing now is what the player reads, else the newest of those fading.
    const engine::GameObject* object = FindUsableObject(path);
    if (object == nullptr) {
      object = FindUiObject(path, false, true);
    }
    if (object == nullptr) {
      return Stop{2, "texts: no active object at " + Quoted(path)};
    }
    for (const engine::RichTextLabel* label : object->GetComponentsInChildren<engine::RichTextLabel>(false)) {
      std::string text = label->GetText();
      std::ranges::replace(text, '\n', ' ');
      out_ << text << '\n';
    }
    return std::nullopt;
  }

  void SceneLine() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene == nullptr) {
      out_ << "no scene\n";
      return;
    }
    out_ << scene->GetBuildIndex() << ' ' << scene->GetName() << '\n';
  }

  // The outermost shown panels at and under `object`: a panel's own parts are not listed.
  static void ShownPanels(const engine::GameObject& object, std::vector<std::string>& names) {
    if (!object.activeInHierarchy()) {
      return;
    }
    if (const auto* panel = object.GetComponent<BasePanel>()) {
      if (panel->IsShown()) {
        names.emplace_back(BareName(object.GetName()));
      }
      return;
    }
    for (const auto& child : object.Children()) {
      ShownPanels(*child, names);
    }
  }

  // Screen canvases of the scenes other than the UI manager's own.
  static void SceneCanvasPanels(const engine::GameObject& object, const engine::GameObject* manager_canvas,
                                std::vector<std::string>& names) {
    if (&object == manager_canvas || !object.activeInHierarchy()) {
      return;
    }
    if (const auto* canvas = object.GetComponent<engine::Canvas>();
        canvas != nullptr && canvas->IsScreenSpace()) {
      ShownPanels(object, names);
      return;
    }
    for (const auto& child : object.Children()) {
      SceneCanvasPanels(*child, manager_canvas, names);
    }
  }

  void PanelLines() {
    UIManager* ui = UIManager::GetInstance();
    const engine::GameObject* manager_canvas = ui->canvas ? ui->canvas->gameObject() : nullptr;
    constexpr std::pair<const char*, E_UI_Layer> kLayers[] = {{"Bot", E_UI_Layer::Bot},
                                                              {"Mid", E_UI_Layer::Mid},
                                                              {"Top", E_UI_Layer::Top},
                                                              {"System", E_UI_Layer::System}};
    for (const auto& [label, layer] : kLayers) {
      std::vector<std::string> names;
      if (layer == E_UI_Layer::Bot) {
        for (engine::Scene* scene : engine::World::Get().GetLoadedScenes()) {
          for (const engine::GameObject* root : scene->GetRootGameObjects()) {
            SceneCanvasPanels(*root, manager_canvas, names);
          }
        }
      }
      if (const engine::Transform* father = ui->GetLayerFather(layer)) {
        ShownPanels(*father->gameObject(), names);
      }
      out_ << label << ':';
      for (std::size_t i = 0; i < names.size(); ++i) {
        out_ << (i == 0 ? " " : ", ") << names[i];
      }
      out_ << '\n';
    }
  }

  std::optional<Stop> Screenshot(const std::string& path) {
    // The host leaves this function empty when it has no way to save a frame.
    if (!host_.screenshot) {
      return Stop{1, "screenshot: this run cannot render (no offscreen renderer)"};
    }
    std::string error;
    if (!host_.screenshot(path, error)) {
      return Stop{1, "screenshot: " + error};
    }
    return std::nullopt;
  }

  std::optional<Stop> Backdrop(const std::string& path) {
    if (!host_.backdrop) {
      return Stop{1, "backdrop: this run cannot render (no offscreen renderer)"};
    }
    std::string error;
    const bool saved = WithTextsHidden([&] { return host_.backdrop(path, error); });
    // The frame kept for showing is the whole one again.
    engine::World::Get().Service<engine::RenderService>().RenderFrame();
    if (!saved) {
      return Stop{1, "backdrop: " + error};
    }
    return std::nullopt;
  }

  std::ostream& out_;
  const PlayHost& host_;
  bool started_ = false;
  // The clips started since the last `sounds`, by resource path, in the order they started.
  std::shared_ptr<std::vector<std::string>> sounds_started_ = std::make_shared<std::vector<std::string>>();
};

}  // namespace

bool ScriptedPlatform::PumpEvents(std::vector<engine::PointerEvent>& events) {
  std::vector<engine::PointerEvent> ignored;  // the machine's own pointer is not the script's
  const bool running = inner_.PumpEvents(ignored);
  std::vector<engine::Key> keys;  // nor its keyboard
  inner_.TakeKeyPresses(keys);
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
  return running && !closed_;
}

void ScriptedPlatform::TakeKeyPresses(std::vector<engine::Key>& keys) {
  keys.insert(keys.end(), pending_keys_.begin(), pending_keys_.end());
  pending_keys_.clear();
}

struct PlaySession::Impl {
  Runner runner;
};

PlaySession::PlaySession(std::ostream& out, const PlayHost& host)
    : impl_(std::make_unique<Impl>(Impl{Runner(out, host)})) {}

PlaySession::~PlaySession() = default;

std::optional<PlayFailure> PlaySession::Boot() {
  if (std::optional<Stop> stop = impl_->runner.Boot()) {
    return PlayFailure{stop->status, stop->message};
  }
  return std::nullopt;
}

std::optional<PlayFailure> PlaySession::Run(const PlayCommand& command) {
  std::optional<Stop> stop = impl_->runner.Execute(command);
  if (!stop) {
    stop = impl_->runner.CheckInvariant();
  }
  if (stop) {
    return PlayFailure{stop->status, stop->message};
  }
  return std::nullopt;
}

bool PlaySession::Quitting() { return Runner::Quitting(); }

engine::GameObject* FindShowingObject(std::string_view path) { return Runner::FindUsableObject(path); }

int RunBattleScript(std::istream& script, std::ostream& out, std::ostream& err, const PlayHost& host) {
  Runner runner(out, host);
  if (std::optional<Stop> stop = runner.Boot()) {
    err << "torchfall: " << stop->message << '\n';
    return stop->status;
  }
  std::string text;
  std::int64_t line_number = 0;
  while (ReadPlayLine(script, text)) {
    ++line_number;
    const PlayLine line = ParsePlayLine(text, line_number);
    if (!line.error.empty()) {
      out.flush();
      err << line.error << '\n';
      return 2;
    }
    if (!line.command) {
      continue;
    }
    std::optional<Stop> stop = runner.Execute(*line.command);
    if (!stop) {
      stop = runner.CheckInvariant();
    }
    if (stop) {
      out.flush();
      err << "line " << line_number << ": " << stop->message << '\n';
      return stop->status;
    }
    out.flush();
    if (Runner::Quitting()) {
      return 0;
    }
  }
  if (script.bad()) {
    // A read error part way would otherwise end the run as if the script were done.
    out.flush();
    err << "line " << line_number + 1 << ": the script cannot be read any further\n";
    return 2;
  }
  return 0;
}

int WithScriptedHost(engine::FrameLoop& loop, engine::Platform& platform,
                     const std::function<bool(const std::string& path, std::string& error)>& save_frame,
                     const std::function<int(const PlayHost& host)>& body) {
  auto& service = engine::World::Get().Service<engine::PlatformService>();
  ScriptedPlatform scripted(platform);
  service.Attach(&scripted);
  const auto frame = [&](float seconds) {
    scripted.AdvanceClock(seconds);
    loop.RunFrame(seconds);
  };
  PlayHost host;
  host.run_frame = [&](float seconds) {
    frame(seconds);
    scripted.Present();
  };
  host.inject = [&](const engine::PointerEvent& event) { scripted.Inject(event); };
  host.press_key = [&](engine::Key key) { scripted.InjectKey(key); };
  host.set_focus = [&](bool focused) { scripted.SetFocus(focused); };
  host.close_window = [&] { scripted.Close(); };
  if (save_frame) {
    // The pixels are read before the frame is shown, as --screenshot does.
    host.screenshot = [&](const std::string& path, std::string& error) {
      frame(kFrameSeconds);
      const bool saved = save_frame(path, error);
      scripted.Present();
      return saved;
    };
    host.backdrop = [&](const std::string& path, std::string& error) {
      engine::World::Get().Service<engine::RenderService>().RenderFrame();
      return save_frame(path, error);
    };
  }
  const int status = body(host);
  service.Attach(&platform);
  return status;
}

int RunPlayFile(const std::string& file, engine::FrameLoop& loop, engine::Platform& platform,
                const std::function<bool(const std::string& path, std::string& error)>& save_frame) {
  std::ifstream opened;
  if (file != "-") {
    // A folder opens as a file that reads nothing, which would run as an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
      std::cerr << "torchfall: cannot read the battle script " << file << ": it is a folder\n";
      return 2;
    }
    opened.open(file);
    if (!opened) {
      std::cerr << "torchfall: cannot read the battle script " << file << ": " << std::strerror(errno)
                << '\n';
      return 2;
    }
  }
  std::istream& script = file == "-" ? std::cin : opened;
  return WithScriptedHost(loop, platform, save_frame, [&](const PlayHost& host) {
    const int status = RunBattleScript(script, std::cout, std::cerr, host);
    std::cout.flush();
    return status;
  });
}

}  // namespace app
