// The title scene and the pop-ups on the headless platform, every tap and drag through the
// pointer: the pages that lock the title's buttons, the volume sliders that store at once, the
// quit button, the back key, and the pause view's buttons however often it opens.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/paths.h"
#include "engine/assets/scene_loader.h"
#include "engine/input/input.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_font.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/render/draw_list.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_service.h"
#include "engine/scene/game_object.h"
#include "engine/text/text_mesh.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"
#include "game/core/res_mgr.h"
#include "game/demo/battle_start.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"
#include "game/ui/info/ret_entry_parent.h"
#include "game/ui/ui_manager.h"
#include "game/ui/views/back_key.h"
#include "game/ui/views/popup_views.h"
#include "game/ui/views/start_view.h"

using namespace torchfall;

namespace {

namespace fs = std::filesystem;

// Plays the title scene and its pop-ups through injected touches and keys, then reads the outcome
// from the view objects, the stored settings and the quads drawn. The fixture attaches a headless
// platform to a world, points saved data at an emptied folder and starts the title scene before a
// test body runs. A tap goes from an object path through ScreenPoint to a pixel, is injected into
// the platform and takes effect as the loop runs frames, so checks come after an advance that
// outlasts the fades. The last two tests measure draw lists instead of state flags and install a
// font first.
class TitleViews : public ::testing::Test {
 protected:
  TitleViews() {
    world.Service<engine::PlatformService>().Attach(&platform);
    engine::Paths::SetAssetRoot(TORCHFALL_BUILT_ASSETS);
    SetBuiltinAssetRoot(TORCHFALL_BUILT_ASSETS);
    // A folder left behind under the same process id would bring old volumes with it, and the
    // slider test counts on finding the defaults. It must go before the scene starts.
    fs::remove_all(data_);
    BinaryDataMgr::SetPersistentDataPath(data_);
    engine::Input::Service();
    EXPECT_TRUE(StartTitleScene());
    // Half a second of frames lets the title come up, so a test can tap its buttons at once.
    loop.Advance(0.5f);
    title = engine::GameObject::Find("StartView")->GetComponent<StartView>();
  }
  ~TitleViews() override {
    // The quit request belongs to the application, not to this fixture, so one left raised would
    // reach the next test in the process.
    engine::Application::ClearQuitRequest();
    fs::remove_all(data_);
  }

  // Splits the path at its first slash: "SettingView/Panel/EffectVolume" looks up the root
  // "SettingView" and then its child "Panel/EffectVolume". A path without a slash names the root
  // itself. The result is null when the root is not found under either name.
  static engine::GameObject* Object(const std::string& path) {
    const std::size_t slash = path.find('/');
    engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
    if (root == nullptr) {  // a panel the UI manager made
      root = engine::GameObject::Find(path.substr(0, slash) + "(Clone)");
    }
    // The npos test has to come before the child lookup: npos + 1 wraps to 0, and the whole path
    // would then be sought beneath its own root.
    if (root == nullptr || slash == std::string::npos) {
      return root;
    }
    return root->FindChild(path.substr(slash + 1));
  }

  // A point of the object's rectangle, (0.5, 0.5) its centre, in screen pixels.
  static engine::Vector2 ScreenPoint(const std::string& path, engine::Vector2 at = {0.5f, 0.5f}) {
    engine::GameObject* object = Object(path);
    EXPECT_NE(object, nullptr) << path;
    const auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    const auto corners = rect->GetWorldCorners();  // lower left, upper left, upper right, lower right
    // Walks from the lower left corner along the bottom and left edges, so {0.5, 0.95} is the
    // middle of the width and 95% of the way up. Using the edges themselves keeps this right for a
    // scaled or turned rectangle.
    const engine::Vector3 point =
        corners[0] + (corners[3] - corners[0]) * at.x + (corners[1] - corners[0]) * at.y;
    return engine::Canvas::Of(object)->WorldToScreen(point);
  }

  // The press gets a frame of its own before the release is injected, so the two arrive in
  // separate frames.
  void Tap(engine::Vector2 screen) {
    platform.InjectDown(screen);
    loop.RunFrame(1.0f / 60);
    platform.InjectUp(screen);
    loop.Advance(0.6f);  // past the pages' fades
  }

  // Moves in eighths of the way, one frame each, as a finger would. Step 8 already reaches the end
  // point, so the release adds no movement.
  void Drag(engine::Vector2 from, engine::Vector2 to) {
    platform.InjectDown(from);
    loop.RunFrame(1.0f / 60);
    for (int step = 1; step <= 8; ++step) {
      platform.InjectMove(from + (to - from) * (static_cast<float>(step) / 8));
      loop.RunFrame(1.0f / 60);
    }
    platform.InjectUp(to);
    loop.Advance(0.2f);
  }

  // The order is start, settings, quit; the expected vectors in the tests rely on it.
  [[nodiscard]] std::vector<bool> TitleButtonsInteractable() const {
    return {title->StartButton->GetInteractable(), title->SettingButton->GetInteractable(),
            title->QuitButton->GetInteractable()};
  }

  // The process id keeps test processes running side by side out of each other's saved data.
  fs::path data_ = fs::temp_directory_path() / ("torchfall-title-" + std::to_string(::getpid()));
  // Members are destroyed in reverse order, so the decoder outlives the game installation and the
  // world declared after it.
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  engine::World world;
  // Built from the world, so it must be declared after it.
  engine::FrameLoop loop{world};
  engine::HeadlessPlatform platform;
  // Not owned: it points at a component of the title scene and is set once that scene has started.
  StartView* title = nullptr;
};

TEST_F(TitleViews, APageLocksTheTitleButtonsUntilItsBackgroundIsTapped) {
  struct Case {
    const char* name;
    const char* open;        // the title's button
    const char* page;        // the page it opens
    engine::Vector2 beside;  // where on the page's background a tap lands beside its content
  };
  const std::vector<Case> cases = {
      {"settings", "StartView/Buttons/设置", "SettingView", {0.5f, 0.95f}},
      {"tips", "StartView/Buttons/游戏说明", "TIpsView", {0.5f, 0.5f}},
  };
  const std::vector<bool> all_on{true, true, true};
  const std::vector<bool> all_off{false, false, false};
  // Establishes that the buttons start unlocked; otherwise finding them locked later would prove
  // nothing about the page.
  ASSERT_EQ(TitleButtonsInteractable(), all_on);
  // Both cases share one scene, so the second can only open its page if closing the first really
  // unlocked the title.
  for (const Case& c : cases) {
    Tap(ScreenPoint(c.open));
    auto* page = Object(c.page)->GetComponent<BasePanel>();
    EXPECT_TRUE(page->gameObject()->activeSelf()) << c.name;
    EXPECT_TRUE(page->IsShown()) << c.name;
    EXPECT_EQ(TitleButtonsInteractable(), all_off) << c.name << ": open";
    EXPECT_FALSE(title->IsShown()) << c.name;

    Tap(ScreenPoint(std::string(c.page) + "/BgClick", c.beside));
    EXPECT_EQ(TitleButtonsInteractable(), all_on) << c.name << ": closed";
    EXPECT_TRUE(title->IsShown()) << c.name;
    EXPECT_FALSE(page->IsShown()) << c.name;
    EXPECT_TRUE(page->gameObject()->activeSelf()) << c.name << ": a closed page stays active";
  }
}

TEST_F(TitleViews, ASliderShowsTwoDecimalsAndStoresTheVolumeAtOnce) {
  struct Case {
    const char* row;
    float AudioSetting::*field;
    // Serves as both the drag's target along the track and the volume expected. For 0.3 the finger
    // goes from the handle at 1 to 30% of the track's width, about 0.0875 of the track in each of
    // Drag's eight steps.
    float value;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"EffectVolume", &AudioSetting::EffectAudio, 0.3f, "0.30"},
      {"BGVolume", &AudioSetting::BGMAudio, 0.75f, "0.75"},
      {"AllVolume", &AudioSetting::GloBalAudio, 0.05f, "0.05"},
  };
  Tap(ScreenPoint("StartView/Buttons/设置"));
  auto* settings = Object("SettingView")->GetComponent<SettingView>();
  // The settings page stays open for all three rows. Each row must still read 1.00 when its turn
  // comes, which also shows that the earlier drags left it alone.
  for (const Case& c : cases) {
    const std::string row = std::string("SettingView/Panel/") + c.row;
    EXPECT_EQ(Object(row + "/Value")->GetComponent<engine::RichTextLabel>()->GetText(), "1.00")
        << c.row << ": the stored default, before the drag";
    // From the handle (at 1) to the value's place on the track, as a finger would.
    Drag(ScreenPoint(row + "/Slider/Handle Area/Handle"),
         ScreenPoint(row + "/Slider/Handle Area", {c.value, 0.5f}));
    EXPECT_EQ(Object(row + "/Value")->GetComponent<engine::RichTextLabel>()->GetText(), c.shown) << c.row;
    // The comparison is exact: the value must equal the literal 0.3f itself, not merely print as
    // 0.30 after a drag through screen pixels.
    EXPECT_EQ(settings->AudioSettingData.*c.field, c.value) << c.row;
    // Read back while the page is still open, so the storing cannot depend on closing it.
    const std::optional<AudioSetting> stored = BinaryDataMgr::GetInstance()->BinLoadTable<AudioSetting>();
    ASSERT_TRUE(stored.has_value()) << c.row;
    EXPECT_EQ((*stored).*c.field, c.value) << c.row << ": written at once";
  }
}

// Quitting raises a request rather than ending the process, which is why the title can still be
// examined afterwards.
TEST_F(TitleViews, QuitHidesTheTitleAndEndsTheApplication) {
  Tap(ScreenPoint("StartView/Buttons/退出游戏"));
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  EXPECT_FALSE(title->IsShown());
  EXPECT_EQ(TitleButtonsInteractable(), (std::vector<bool>{false, false, false}));
}

TEST_F(TitleViews, TheBackKeyClosesAPageElseAsksBeforeQuitting) {
  Tap(ScreenPoint("StartView/Buttons/设置"));
  auto* settings = Object("SettingView")->GetComponent<SettingView>();
  // The wait lets a page finish opening or closing before the next check or key press.
  const auto back = [&] {
    platform.InjectKey(engine::Key::Escape);
    loop.Advance(0.6f);
  };
  // The panel may not exist before the first question, so a missing panel and a hidden one both
  // count as not asking.
  const auto asking = [] {
    const auto* ask = UIManager::GetInstance()->GetPanel<QuitAskView>(QuitAskView::kResource);
    return ask != nullptr && ask->IsShown();
  };
  back();
  EXPECT_FALSE(settings->IsShown()) << "the first back closes the settings";
  EXPECT_TRUE(title->IsShown());
  EXPECT_FALSE(asking());
  back();
  EXPECT_TRUE(asking()) << "the next asks";
  back();
  EXPECT_FALSE(asking()) << "and the next takes the question back";
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  // The press before this one withdrew the question, so it has to be raised again before its
  // confirm button can be tapped.
  back();
  Tap(ScreenPoint("QuitAskView/确定Button"));
  EXPECT_TRUE(engine::Application::IsQuitRequested());
}

// Counts listeners on the buttons after each opening. If Open added one more each time to a view
// that is kept, the count would be 2 at opening 1 and 4 at opening 3, and one tap would then act
// several times.
TEST_F(TitleViews, ThePauseViewsButtonsKeepOneListenerHoweverOftenItOpens) {
  struct Case {
    const char* name;
    bool close_between;
  };
  const std::vector<Case> cases = {{"opened again while open", false}, {"closed and opened again", true}};
  for (const Case& c : cases) {
    for (int opening = 0; opening < 4; ++opening) {
      PauseViewUI* view = PauseViewUI::Open();
      ASSERT_NE(view, nullptr) << c.name;
      ASSERT_TRUE(view->ExitButton && view->UseButton) << c.name;
      EXPECT_EQ(view->ExitButton->onClick.Count(), 1u) << c.name << ", opening " << opening;
      EXPECT_EQ(view->UseButton->onClick.Count(), 1u) << c.name << ", opening " << opening;
      if (c.close_between) {
        UIManager::GetInstance()->HidePanel(PauseViewUI::kResource, 0.5f);
        // Runs longer than the 0.5 given to HidePanel, so the next opening starts from a closed
        // view, not one still fading.
        loop.Advance(0.6f);
      }
    }
    // The first case leaves the view open, so it is closed here to give the second a fresh start.
    // After the second case it is already hidden.
    UIManager::GetInstance()->HidePanel(PauseViewUI::kResource, 0);
    loop.Advance(0.1f);
  }
}

// The screen rectangle of what a graphic draws now (every quad, glyphs and outlines included);
// nothing when it draws nothing.
std::optional<engine::RectF> Drawn(const engine::Graphic* graphic) {
  // Null is accepted, so callers can pass a component lookup straight in and test only the result.
  if (graphic == nullptr || !graphic->gameObject()->activeInHierarchy()) {
    return std::nullopt;
  }
  // The graphic draws alone into a list of its own, so the rectangle holds nothing from its
  // neighbours.
  engine::DrawList list;
  graphic->Draw(list, {engine::Canvas::Of(graphic->gameObject())});
  std::optional<engine::RectF> covered;
  for (const engine::DrawQuad& quad : list.Quads()) {
    // The outline widens the quad on all sides: a quad 10 wide centred at 50 with an outline of 2
    // has a half width of 7 and covers 43 to 57.
    const engine::Vector2 half = quad.size * 0.5f + engine::Vector2{quad.outline_width, quad.outline_width};
    const engine::Vector2 low = quad.center - half;
    const engine::Vector2 high = quad.center + half;
    // The first quad starts the rectangle. Starting from an empty one at the origin would stretch
    // the result to (0, 0).
    covered = covered ? engine::RectF::FromMinMax(
                            {std::min(covered->x, low.x), std::min(covered->y, low.y)},
                            {std::max(covered->xMax(), high.x), std::max(covered->yMax(), high.y)})
                      : engine::RectF::FromMinMax(low, high);
  }
  return covered;
}

// Rounds to whole pixels for the failure messages, so a failure by a fraction of a pixel can show
// two equal numbers.
std::string Show(const engine::RectF& r) {
  return fmt::format("x {:.0f}..{:.0f}, y {:.0f}..{:.0f}", r.x, r.xMax(), r.y, r.yMax());
}

// The weapon panel as a comparison opens it: two information panels at twice their size under
// the worn weapon's host and the new one's. They keep clear of the screen's edges and of each
// other, each is named under it ("当前" the worn, "新" the new), and the smelt button's title
// and effect lines sit inside its face, clear of its rim.
TEST_F(TitleViews, TheWeaponComparisonKeepsOffTheEdgesSaysWhichIsWornAndItsButtonTextsSitInside) {
  std::string error;
  // Installed for this test's scope only; being a local, it goes away before the fixture's world
  // does.
  const engine::Installation<engine::FontProvider> font(engine::OpenChineseFont(error));
  ASSERT_TRUE(engine::Installation<engine::FontProvider>::Current()) << error;
  // A larger interface size leaves the view narrower than the reference canvas: the two panels
  // side by side must still fit it.
  for (const float ui_scale : {1.1f, 1.0f}) {
    // The scale of 1.0 comes last, so the checks after the loop run at the normal size.
    engine::Ui::Service().SetUiScale(ui_scale);
    auto* view =
        UIManager::GetInstance()->ShowPanel<WeaponChangeUI>(WeaponChangeUI::kResource, E_UI_Layer::Top);
    ASSERT_NE(view, nullptr);
    loop.Advance(0.1f);
    // The host may still hold the previous round's panel, so the missing tag is checked only when
    // no weapon is there.
    if (view->selfWeaponTran && view->selfWeaponTran->ChildCount() == 0) {
      EXPECT_FALSE(Drawn(view->SelfWeaponTag.Get())) << "no tag before a comparison";
    }
    for (engine::Transform* host : {view->selfWeaponTran.Get(), view->NewWeaponTran.Get()}) {
      ASSERT_NE(host, nullptr);
      while (host->ChildCount() > 0) {
        // The loop ends on ChildCount, so the removal must take effect at once; one put off to the
        // end of the frame would keep it running forever.
        engine::DestroyImmediate(host->GetChild(0)->gameObject());
      }
      auto* info = ResMgr::GetInstance()->LoadIns<RetEntryParent>("RetEntryParent");
      ASSERT_NE(info, nullptr);
      info->OnStart();
      info->transform()->SetParent(host, false);
      // Set after the parent, so these are relative to the host: at its origin, at twice its
      // scale.
      info->transform()->SetLocalPosition({0, 0, 0});
      info->transform()->SetLocalScale({2, 2, 2});
    }
    view->OnShowHideActAdd();
    view->ShowMe();
    loop.Advance(0.6f);
    const float width = platform.GetScreenSize().x;
    const auto panel_of = [](engine::Transform* host) {
      auto* info = host->GetChild(0)->gameObject()->GetComponent<RetEntryParent>();
      // Measures the background image alone, taken as the panel's full extent.
      return Drawn(info->BgImage.Get());
    };
    const std::optional<engine::RectF> worn = panel_of(view->selfWeaponTran.Get());
    const std::optional<engine::RectF> fresh = panel_of(view->NewWeaponTran.Get());
    ASSERT_TRUE(worn && fresh) << "interface size " << ui_scale;
    // One margin of 2% of the screen's width serves both edges and the gap between the panels: 20
    // pixels on a screen 1000 wide.
    const float margin = width * 0.02f;
    EXPECT_GE(worn->x, margin) << "interface size " << ui_scale << ": the worn weapon's panel at "
                               << Show(*worn) << " of a screen " << width << " wide";
    EXPECT_LE(fresh->xMax(), width - margin)
        << "interface size " << ui_scale << ": the new weapon's panel at " << Show(*fresh);
    // The difference is negative when the panels overlap, so this catches an overlap as well as
    // too narrow a gap.
    EXPECT_GE(fresh->x - worn->xMax(), margin)
        << "interface size " << ui_scale << ": " << Show(*worn) << " and " << Show(*fresh);
    // The last round keeps the view open, because the tag and button checks below measure it.
    if (ui_scale != 1.0f) {
      UIManager::GetInstance()->HidePanel(WeaponChangeUI::kResource, 0);
      loop.Advance(0.1f);
    }
  }
  auto* view = UIManager::GetInstance()->GetPanel<WeaponChangeUI>(WeaponChangeUI::kResource);
  ASSERT_NE(view, nullptr);
  view->AttributeChangeText->SetText("生命值 + 6\n魔法攻击力 + 1\n生命值回复22");
  // Lets the new text be laid out before anything is measured.
  loop.Advance(0.1f);
  const auto panel_of = [](engine::Transform* host) {
    auto* info = host->GetChild(0)->gameObject()->GetComponent<RetEntryParent>();
    return Drawn(info->BgImage.Get());
  };
  const std::optional<engine::RectF> worn = panel_of(view->selfWeaponTran.Get());
  const std::optional<engine::RectF> fresh = panel_of(view->NewWeaponTran.Get());
  ASSERT_TRUE(worn && fresh);

  const struct {
    const char* text;
    const engine::RichTextLabel* tag;
    engine::RectF panel;
  } tags[] = {{"当前", view->SelfWeaponTag.Get(), *worn}, {"新", view->NewWeaponTag.Get(), *fresh}};
  for (const auto& t : tags) {
    ASSERT_NE(t.tag, nullptr) << t.text;
    // Searches within the text rather than comparing it whole, so a tag may hold more than the
    // word.
    EXPECT_NE(t.tag->GetText().find(t.text), std::string::npos) << t.tag->GetText();
    const std::optional<engine::RectF> drawn = Drawn(t.tag);
    ASSERT_TRUE(drawn) << t.text << " is not drawn";
    // Y grows upwards here: the tag's top may at most touch the panel's bottom edge.
    EXPECT_LE(drawn->yMax(), t.panel.y)
        << t.text << " at " << Show(*drawn) << " under its panel at " << Show(t.panel);
    EXPECT_GE(drawn->x, t.panel.x) << t.text;
    EXPECT_LE(drawn->xMax(), t.panel.xMax()) << t.text;
  }

  const std::optional<engine::RectF> face = Drawn(view->UseButton->GetComponent<engine::UiImage>());
  const std::optional<engine::RectF> smelt =
      Drawn(view->UseButton->transform()->Find("Label")->gameObject()->GetComponent<engine::RichTextLabel>());
  const std::optional<engine::RectF> lines = Drawn(view->AttributeChangeText.Get());
  ASSERT_TRUE(face && smelt && lines);
  // Taken from the height but kept on all four sides: a face 100 high leaves a rim of 8 and a band
  // 84 high for the texts.
  const float rim = face->h * 0.08f;
  for (const auto& [name, text] : {std::pair{"熔炼", *smelt}, std::pair{"its effect", *lines}}) {
    EXPECT_GE(text.y, face->y + rim) << name << " at " << Show(text) << " on the button's bottom rim, "
                                     << Show(*face);
    EXPECT_LE(text.yMax(), face->yMax() - rim)
        << name << " at " << Show(text) << " on the button's top rim, " << Show(*face);
    EXPECT_GE(text.x, face->x + rim) << name;
    EXPECT_LE(text.xMax(), face->xMax() - rim) << name;
  }
  // The title's bottom must be at or above the top of the effect lines, so touching is allowed but
  // overlapping is not.
  EXPECT_GE(smelt->y, lines->yMax()) << "熔炼 at " << Show(*smelt) << " over its effect at " << Show(*lines);
  UIManager::GetInstance()->HidePanel(WeaponChangeUI::kResource, 0);
  loop.Advance(0.1f);
}

// The torch's embers rise towards the title's name but die out below it: no spark is drawn over
// any glyph's box of the name, in any frame of a few seconds of the title.
TEST_F(TitleViews, TheTorchsEmbersNeverReachTheTitlesName) {
  std::string error;
  const engine::Installation<engine::FontProvider> font(engine::OpenChineseFont(error));
  ASSERT_TRUE(engine::Installation<engine::FontProvider>::Current()) << error;
  engine::GameObject* sparks = engine::GameObject::Find("Torch")->FindChild("Sparks");
  ASSERT_NE(sparks, nullptr);
  // The sprite's texture is what tells sparks from the other quads in the whole frame's list.
  const engine::SpritePtr spark = sparks->GetComponent<engine::ParticleSystem>()->GetSprite();
  ASSERT_TRUE(spark && spark->texture);
  const engine::TextMesh* title_name =
      engine::GameObject::Find("TitleText")->GetComponent<engine::TextMesh>();
  // The name's glyphs are drawn in its colour (which glows as the name floats).
  const auto same = [](engine::Color a, engine::Color b) {
    // Alpha is left out, so a glyph drawn at another opacity still counts as part of the name.
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
  };
  int sparks_seen = 0;
  // 360 frames of a sixtieth of a second make six seconds.
  for (int frame = 0; frame < 360; ++frame) {
    loop.RunFrame(1.0f / 60);
    engine::DrawList list;
    world.Service<engine::RenderService>().BuildFrame(list);
    std::optional<engine::RectF> name;
    // Read anew after each frame has run, since the colour changes while the name floats.
    const engine::Color name_colour = title_name->GetColor();
    for (const engine::DrawQuad& quad : list.Quads()) {
      // Leaving out the spark texture keeps a spark that happens to match the colour from
      // stretching the name's box. Another quad of that colour would only enlarge the box and make
      // the check stricter.
      if (quad.texture != spark->texture && same(quad.tint, name_colour)) {
        const engine::RectF box =
            engine::RectF::FromMinMax(quad.center - quad.size * 0.5f, quad.center + quad.size * 0.5f);
        name = name ? engine::RectF::FromMinMax(
                          {std::min(name->x, box.x), std::min(name->y, box.y)},
                          {std::max(name->xMax(), box.xMax()), std::max(name->yMax(), box.yMax())})
                    : box;
      }
    }
    ASSERT_TRUE(name) << "frame " << frame << ": the name is not drawn";
    // A second pass, because the name's box is complete only after the whole list has been read.
    for (const engine::DrawQuad& quad : list.Quads()) {
      // A spark at an alpha of 0.02 or less counts as died out and may pass over the name.
      if (quad.texture != spark->texture || quad.tint.a <= 0.02f) {
        continue;
      }
      ++sparks_seen;
      const engine::RectF box =
          engine::RectF::FromMinMax(quad.center - quad.size * 0.5f, quad.center + quad.size * 0.5f);
      const engine::RectF overlap = box.Intersect(*name);
      // An overlap needs both a width and a height, so boxes that merely share an edge pass.
      EXPECT_FALSE(overlap.w > 0 && overlap.h > 0)
          << "frame " << frame << ": a spark at " << Show(box) << " over the name at " << Show(*name);
    }
  }
  // Guards against passing with nothing to check. Sparks are counted once per frame, so one
  // visible for 30 frames adds 30.
  EXPECT_GT(sparks_seen, 300) << "the torch sparks";
}

}  // namespace
