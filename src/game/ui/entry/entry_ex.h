#pragma once
// Small tooltip-like boxes of text and image entries, and the three layout helpers every info
// panel and text line of the game uses: AutoSize and AutoSizeY (a frame later, once the text is
// laid out) and SetScreenPos (keeps a box vertically on the 1080 x 1920 reference canvas).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_rect.h"
#include "game/core/res_mgr.h"

namespace torchfall {

class RetEntryParent;

namespace Quor_bel {

enum class EntryType { BaseImage = 0, BaseString = 1, UseBasePanel = 2 };
enum class EntryLoadType { ResourceLoad = 0, AbLoad = 1 };
enum class EntryIsEvent { True = 0, False = 1 };
enum class EntryParentCanvasType { Null = 0, Screen = 1, World = 2 };

using EntryEventAction = engine::EventTrigger::TriggerEvent::HandlerType;

// One text or image entry of a box: its text (or sprite path) and the pointer callbacks its
// text gets when it is built.
struct Entry {
  Quor_bel::EntryType EntryType = Quor_bel::EntryType::BaseString;
  Quor_bel::EntryLoadType EntryLoadType = Quor_bel::EntryLoadType::ResourceLoad;
  std::string LoadName;
  std::string LoadAbname;
  engine::Vector2 EntrySize{};
  std::map<engine::EventTriggerType, std::vector<EntryEventAction>> EventTable;
  // The containers EntryEx::InsEntry built for this entry; DesEntryChild destroys them.
  std::vector<engine::Ref<engine::GameObject>> InsChildObjs;

  Entry(Quor_bel::EntryType entryType, Quor_bel::EntryLoadType loadType, std::string loadName);

  void AddEvent(engine::EventTriggerType type, EntryEventAction action);
  void SetSizeValue(engine::Vector2 size) { EntrySize = size; }
  // The T of the template at LoadPath, not copied; none for bundle entries.
  template <class T>
  [[nodiscard]] const T* InsEntry(std::string_view LoadPath) const {
    if (EntryLoadType != Quor_bel::EntryLoadType::ResourceLoad) {
      return nullptr;
    }
    return ResMgr::GetInstance()->Load<T>(LoadPath);
  }
};

// A list of entries shown together, in the info panel (OnAwake) or in boxes (EntryEx).
struct EntryParent {
  std::vector<Quor_bel::Entry> Entry;
  EntryParentCanvasType EntryParentType = EntryParentCanvasType::Null;
  engine::Ref<engine::GameObject> m_Parent;
  engine::Ref<engine::Canvas> m_Canvas;
  // The templates "TextPro" (a text label at its root) and "ImagePro" (an image at its root).
  engine::TemplatePtr LoadCiTiaoText;
  engine::TemplatePtr LoadCiTiaoImage;
  // Everything OnAwake built, over all calls.
  std::vector<engine::Ref<engine::GameObject>> RetGames;
  // The containers EntryEx::InsEntryData built; DesEntryDataChild destroys them.
  std::vector<engine::Ref<engine::GameObject>> InsChildObjs;
  engine::Ref<RetEntryParent> m_BasePanel;

  // `Name` names nothing yet.
  EntryParent(const std::string& Name, EntryParentCanvasType entryType);

  // Opens a fresh info panel on the Top layer holding one line per text or image entry, and
  // returns what it built (RetGames). Neither argument is read.
  std::vector<engine::Ref<engine::GameObject>>& OnAwake(engine::Transform* Parent,
                                                        engine::ScrollRect* scroll);

  // Appends B's entries to A's, in order; A is changed and returned.
  friend EntryParent& operator+(EntryParent& A, const EntryParent& B);

 private:
  void LoadData();
};

class EntryEx {
 public:
  // The container template "UI/Entry/EntryUIParent" and the text template "UI/Entry/EntryText",
  // loaded on first use and kept for the rest of the run.
  static engine::TemplatePtr BaseInsParent();
  static engine::TemplatePtr BaseInsText();

  // A container under `Parent` at local `Pos` holding the entry's text.
  static void InsEntry(Entry& entry, engine::Transform* Parent, engine::Vector3 Pos);
  // The entry's text (text entries only) under `Parent`, with its pointer callbacks, sized later.
  static void EntryInsChild(Entry& entry, engine::Transform* Parent);
  static void DesEntryChild(const Entry& entry);
  // One container under `Parent` holding every entry, placed beside `InsTransform` on the side
  // towards the middle of the screen and kept on screen.
  static void InsEntryData(EntryParent& entryData, engine::Transform* Parent,
                           engine::RectTransform* InsTransform);
  static void DesEntryDataChild(const EntryParent& entryData);

  // Lifts the box by its own height, then clamps its local y to +-0.4 of the screen height (the
  // reference canvas, 1920). `Mult` is not read.
  static void SetScreenPos(engine::RectTransform* localpos, float Mult);
  static void SetScreenPos(engine::RectTransform* localpos, float Mult, float screenHeight);

  // Next tween update: lay the text out and size its rectangle to the rendered characters.
  static void AutoSize(engine::RichTextLabel* text);
  // The same for the height only.
  static void AutoSizeY(engine::RichTextLabel* text);

  static constexpr float kReferenceScreenHeight = 1920;
};

}  // namespace Quor_bel

}  // namespace torchfall
