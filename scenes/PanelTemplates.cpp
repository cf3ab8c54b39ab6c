/*
 * Builds the panels for the end of a game, a new best and the settings, and registers their makers
 * as named templates. A maker creates a stretched root without a parent, puts the panel's
 * component on it and fills the component's fields with the widgets made below. The widgets hang
 * under a frame, which is switched off before the root is returned, so a new panel starts hidden
 * and its component holds the frame pointer. Control comes back through the buttons, whose
 * handlers capture the component and call its methods.
 */
#include "scenes/PanelTemplates.h"

#include <functional>
#include <string>
#include <vector>

#include "game/presentation/CaptionWords.h"
#include "game/presentation/CustomSpine.h"
#include "game/presentation/GameOver.h"
#include "game/presentation/HighScore.h"
#include "game/presentation/KeyframeAnimation.h"
#include "game/presentation/NamedButton.h"
#include "game/presentation/Setting.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "platform/services/Palette.h"
#include "scenes/SceneObjects.h"

namespace {

using engine::Vector2;
using scene::Picture;

using services::palette::kGold;
constexpr engine::Color kLavender{0.616f, 0.565f, 1, 1};    // #9d90ff
// An alpha of 0.78 lets 22% of the picture underneath show through.
constexpr engine::Color kBackdrop{0.02f, 0.02f, 0.08f, 0.78f};
constexpr Vector2 kPanelSize{600, 700};
constexpr Vector2 kPillSize{300, 110};
// A pill's label sits above its lip.
constexpr Vector2 kPillLabelOffset{0, 6};

// Panel words span the panel and one line of their size.
engine::Text* TextWidget(const std::string& name, engine::Transform* parent, Vector2 at, float fontSize,
                         engine::Color color, const std::string& words = "") {
  // A width of 560 leaves 20 free on both sides of a 600-wide plate when the text is centred on
  // it. The height follows the font: size 46 gives a box 59.8 high, size 84 one of 109.2.
  return scene::Label(name, parent, at, {560, fontSize * 1.3f}, words, fontSize, color, engine::TextAlign::Center,
                      "bold");
}

// Panel buttons pulse with a click and then run their handler; tools reach them as PANEL/NAME.
engine::GameObject* PanelButton(const std::string& panel, const std::string& name, engine::Transform* parent,
                                 Vector2 at, Vector2 size, const std::string& sprite, std::function<void()> handler) {
  return scene::PulsingButtonWidget(panel, name, parent, at, size, sprite, std::move(handler))->gameObject();
}

// The label is a child of the button, so it follows the button's position and scale. Label turns
// raycastTarget off, so a touch on the words goes to the picture behind them.
engine::GameObject* PillButton(const std::string& panel, const std::string& name, engine::Transform* parent,
                               Vector2 at, const std::string& sprite, const std::string& label,
                               std::function<void()> handler) {
  engine::GameObject* object = PanelButton(panel, name, parent, at, kPillSize, sprite, std::move(handler));
  TextWidget("Label", object->transform(), kPillLabelOffset, 46, engine::Color::white(), label);
  return object;
}

// Over the whole screen and clear: it catches the touches that miss the panel's buttons, so
// nothing under the panel gets them.
engine::GameObject* PanelFrame(const std::string& panel, engine::Transform* root) {
  // The panel's widgets are created under this object, so switching it off hides them and stops
  // the touch catching in one step.
  engine::GameObject* frame = scene::Backdrop("Frame", root, engine::Color::clear())->gameObject();
  frame->AddComponent<NamedPanel>()->panel = panel;
  return frame;
}

// There is no parent yet. Being stretched, the root takes the size of the canvas it is later
// placed under instead of keeping a size of its own.
engine::GameObject* PanelRoot(const std::string& name) { return scene::StretchedWidget(name, nullptr)->gameObject(); }

// --- Game over -------------------------------------------------------------------------------

struct VariantTitle {
  const char* sprite;
  const char* words;
};
constexpr VariantTitle kClassic{"title_classic", "Classic"};
constexpr VariantTitle kLarge{"title_1010", "Classic 10x10"};
constexpr VariantTitle kTime{"title_time", "Time"};
constexpr VariantTitle kBomb{"title_bomb", "Bomb"};

// The component is added before any button because the handlers capture its pointer. The buttons
// are descendants of the root that carries the component, so both belong to one object tree.
engine::GameObject* MakeGameOver() {
  engine::GameObject* root = PanelRoot("GameOver");
  auto* panel = root->AddComponent<GameOver>();
  engine::GameObject* frame = PanelFrame("GameOver", root->transform());
  engine::Transform* f = frame->transform();
  Picture("Panel", f, {0, -10}, kPanelSize, "panel");

  // Load these before the caption is set up, since wordsByRibbon below copies them as its keys. A
  // further variant needs a sprite field, a sprite and words pair, and an entry in that list.
  panel->title88 = engine::Resources::LoadSprite(kClassic.sprite);
  panel->title1010 = engine::Resources::LoadSprite(kLarge.sprite);
  panel->titleTime = engine::Resources::LoadSprite(kTime.sprite);
  panel->titleBomb = engine::Resources::LoadSprite(kBomb.sprite);
  panel->title = Picture("Title", f, {0, 330}, {600, 160}, kClassic.sprite);
  auto* words = panel->title->gameObject()->AddComponent<CaptionWords>();
  words->ribbonImage = panel->title;
  words->labelText = TextWidget("Words", panel->title->transform(), {0, 12}, 46, engine::Color::white());
  // The keys are the same sprites that the panel's title fields hold, so a ribbon taken from one
  // of those fields has its words in this list.
  words->wordsByRibbon = {{panel->title88, kClassic.words},
                          {panel->title1010, kLarge.words},
                          {panel->titleTime, kTime.words},
                          {panel->titleBomb, kBomb.words}};

  TextWidget("ScoreCaption", f, {0, 215}, 34, kLavender, "SCORE");
  panel->txtScore = TextWidget("Score", f, {0, 145}, 84, engine::Color::white(), "0");
  Picture("BestIcon", f, {-62, 52}, {50, 40}, "crown");
  TextWidget("BestCaption", f, {18, 50}, 34, kGold, "BEST");
  panel->txtHighScore = TextWidget("Best", f, {0, -12}, 64, kGold, "0");

  // Replay is 150 wide and its neighbours 120, with centres 170 apart, which leaves gaps of 170 -
  // 75 - 60 = 35.
  PanelButton("GameOver", "Home", f, {-170, -150}, {120, 120}, "icon_home", [panel] { panel->HomeButton(); });
  PanelButton("GameOver", "Replay", f, {0, -150}, {150, 150}, "icon_replay", [panel] { panel->ReSetButton(); });
  PanelButton("GameOver", "Share", f, {170, -150}, {120, 120}, "icon_share", [panel] { panel->ShareButton(); });
  PanelButton("GameOver", "Rate", f, {-75, -285}, {100, 100}, "icon_rate", [panel] { panel->RateButton(); });
  PanelButton("GameOver", "Rank", f, {75, -285}, {100, 100}, "icon_rank", [panel] { panel->RankButton(); });

  panel->frame = frame;
  // Only the frame goes inactive; the root and its GameOver component stay active.
  frame->SetActive(false);
  return root;
}

// --- New best --------------------------------------------------------------------------------

AnimationKey Key(float time, Vector2 at, float scale, float rotation, float alpha) {
  // A flat key: z stays 0 and both axes share one scale, so a picture keeps its proportions.
  return AnimationKey{time, {at.x, at.y, 0}, {scale, scale, 1}, rotation, alpha, nullptr};
}

// The celebration: gold rays open and turn behind the crown, which drops in with a bounce,
// and three stars pop out around it; it ends at rest with the rays still glowing.
KeyframeAnimation* MakeCelebration(engine::Transform* parent) {
  // The parts are placed relative to this small holder, so changing its y of 190 moves the whole
  // celebration.
  engine::GameObject* root = scene::Widget("Celebration", parent, {0, 190}, {10, 10})->gameObject();
  auto* animation = root->AddComponent<KeyframeAnimation>();
  root->AddComponent<CustomSpineUI>()->skeletonAnimation = animation;
  engine::Image* rays = Picture("Rays", root->transform(), {}, {520, 520}, "rays");
  engine::Image* crown = Picture("Crown", root->transform(), {}, {220, 176}, "crown");
  AnimationClip clip{HighScore::CELEBRATION, 2.4f, {}};
  // Between 0.5 and 2.4 seconds the rays turn from 40 to 150 degrees, about 58 degrees a second.
  // Their last key lies at the clip's length, so change the two together.
  clip.tracks.push_back({rays->transform(), nullptr, rays,
                         {Key(0, {}, 0, 0, 0), Key(0.5f, {}, 1.1f, 40, 1), Key(2.4f, {}, 1, 150, 0.8f)}});
  // The crown starts 160 up, lands at 0.35 seconds with scale 1.15, lifts by 10 while shrinking to
  // 0.95, and rests from 0.75 seconds on.
  clip.tracks.push_back({crown->transform(), nullptr, crown,
                         {Key(0, {0, 160}, 0.4f, 0, 0), Key(0.35f, {0, 0}, 1.15f, 0, 1), Key(0.55f, {0, 10}, 0.95f, 0, 1),
                          Key(0.75f, {}, 1, 0, 1)}});
  const Vector2 starSpots[] = {{-170, 40}, {170, 60}, {0, 150}};
  for (size_t k = 0; k < std::size(starSpots); ++k) {
    engine::Image* star = Picture("Star" + std::to_string(k), root->transform(), {}, {80, 80}, "star");
    const float start = 0.5f + 0.2f * static_cast<float>(k);
    // The second key repeats the first, which holds the star at nothing until its turn; without it
    // the star would grow from time 0. The starts are 0.5, 0.7 and 0.9, so the last star is at
    // rest at 1.4, inside the 2.4 second clip.
    clip.tracks.push_back({star->transform(), nullptr, star,
                           {Key(0, {}, 0, 0, 0), Key(start, {}, 0, 0, 0), Key(start + 0.3f, starSpots[k], 1.2f, 30, 1),
                            Key(start + 0.5f, starSpots[k], 1, 0, 1)}});
  }
  animation->clips.push_back(std::move(clip));
  return animation;
}

engine::GameObject* MakeHighScore() {
  engine::GameObject* root = PanelRoot("HighScore");
  auto* panel = root->AddComponent<HighScore>();
  // The backdrop is a sibling of the frame, made first so that it is drawn behind it. Hiding the
  // frame does not hide it, so it is switched on and off separately.
  panel->blackImage = scene::Backdrop("BlackImage", root->transform(), kBackdrop);
  panel->blackImage->set_enabled(false);
  engine::GameObject* frame = PanelFrame("HighScore", root->transform());
  engine::Transform* f = frame->transform();
  // Made before the words and buttons so that they are drawn over it: rays 520 high around y = 190
  // reach from -70 to 450, across the caption at 0.
  panel->mSkeletonGraphic = MakeCelebration(f);
  panel->txt = TextWidget("Caption", f, {0, 0}, 64, engine::Color::white(), "NEW BEST!")->gameObject();
  panel->txtScore = TextWidget("Best", f, {0, -100}, 96, kGold, "0");
  panel->buttonShare =
      PillButton("HighScore", "Share", f, {0, -270}, "button_green", "Share", [panel] { panel->ShareButton(); });
  panel->buttonClose =
      PanelButton("HighScore", "Close", f, {250, 420}, {100, 100}, "icon_close", [panel] { panel->CloseButton(); });
  // They grow from nothing each time the panel opens.
  for (engine::GameObject* widget : {panel->buttonShare, panel->buttonClose, panel->txt, panel->txtScore->gameObject()})
    widget->transform()->set_localScale({0, 0, 0});
  panel->frame = frame;
  frame->SetActive(false);
  return root;
}

// --- Settings --------------------------------------------------------------------------------

engine::Image* OffMarker(engine::GameObject* button) {
  // As a child of the button, the marker moves and scales with it. Nothing here hides it; the
  // Setting component gets it through sprSoundOff or sprMusicOff.
  engine::Image* marker = Picture("Off", button->transform(), {}, {130, 130}, "off_marker");
  return marker;
}

// Rows are placed from the top edge, so both heights share the same arithmetic. The play panel has
// top = 350, with switches at 140, Resume at 0 and Restart and Home at -130. The menu panel has
// top = 290, with switches at 80 and Resume at -60, and leaves out the Restart and Home row, which
// is why it can be 120 shorter.
engine::GameObject* MakeSetting(bool forMenu) {
  engine::GameObject* root = PanelRoot("Setting");
  auto* panel = root->AddComponent<Setting>();
  panel->blackImage = scene::Backdrop("BlackImage", root->transform(), kBackdrop);
  panel->blackImage->set_enabled(false);
  engine::GameObject* frame = PanelFrame("Setting", root->transform());
  engine::Transform* f = frame->transform();
  const Vector2 size = forMenu ? Vector2{600, 580} : kPanelSize;
  Picture("Panel", f, {0, 0}, size, "panel");
  const float top = size.y / 2;
  TextWidget("Title", f, {0, top - 80}, 52, engine::Color::white(), "Settings");

  const float switchY = top - 210;
  engine::GameObject* sound =
      PanelButton("Setting", "Sound", f, {-90, switchY}, {130, 130}, "icon_sound_on", [panel] { panel->SoundButton(); });
  engine::GameObject* music =
      PanelButton("Setting", "Music", f, {90, switchY}, {130, 130}, "icon_music_on", [panel] { panel->MusicButton(); });
  panel->sprSoundOff = OffMarker(sound);
  panel->sprMusicOff = OffMarker(music);

  // Resume is how a player without a back key closes the panel, over the menu as well.
  PillButton("Setting", "Resume", f, {0, top - 350}, "button_green", "Resume", [panel] { panel->ResumeButton(); });
  if (!forMenu) {
    PanelButton("Setting", "Restart", f, {-90, top - 480}, {120, 120}, "icon_replay", [panel] { panel->ReSetButton(); });
    PanelButton("Setting", "Home", f, {90, top - 480}, {120, 120}, "icon_home", [panel] { panel->HomeButton(); });
  }
  // The last row is measured from the lower edge instead: -260 on the play panel and -200 on the
  // menu panel. A new row above it must fit in the space between.
  const float lastY = -top + 90;
  PanelButton("Setting", "Rank", f, {-195, lastY}, {100, 100}, "icon_rank", [panel] { panel->RankButton(); });
  PanelButton("Setting", "Rate", f, {-65, lastY}, {100, 100}, "icon_rate", [panel] { panel->RateButton(); });
  PanelButton("Setting", "Policy", f, {65, lastY}, {100, 100}, "icon_policy", [panel] { panel->Policy(); });
  PanelButton("Setting", "Exit", f, {195, lastY}, {100, 100}, "icon_exit", [panel] { panel->ExitButton(); });

  panel->frame = frame;
  frame->SetActive(false);
  return root;
}

}  // namespace

// Makers are passed here, not finished panels, so nothing is built at this point. Run this before
// anything asks for one of these names.
void RegisterPanelTemplates() {
  engine::World::RegisterTemplate("GameOver", MakeGameOver);
  engine::World::RegisterTemplate("HighScore", MakeHighScore);
  // Both settings templates produce a root called "Setting" and buttons under the panel name
  // "Setting", so a button they share has the same PANEL/NAME in either scene.
  engine::World::RegisterTemplate("Setting", [] { return MakeSetting(false); });
  engine::World::RegisterTemplate("SettingMenu", [] { return MakeSetting(true); });
}

engine::Transform* CreatePanelCanvas() {
  // The match value of 0.5 sets the scaling halfway between following the screen's width and
  // following its height.
  return scene::CreateCanvas("PanelCanvas", 0.5f)->transform();
}
