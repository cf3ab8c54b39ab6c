/*
 * Builds the tip dialog as a tree under one canvas and hands its pieces to the TipController on
 * the canvas root. The shade hangs from the root; the pictures and the close button hang from the
 * frame, so switching the frame off hides them together. The controller also gets a time pair and
 * a bomb pair of sprites, and the pictures start with the time pair.
 */
#include "scenes/TipPanel.h"

#include "game/flow/TipController.h"
#include "game/presentation/NamedButton.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UI.h"
#include "scenes/SceneObjects.h"

namespace {

// Centred on the board, which rests above the middle of the screen.
constexpr engine::Vector2 kPanelPosition{0, 80};
// The frame's children are placed from its middle: the close button spans -305 to -195, above the
// frame's lower edge at -350.
constexpr engine::Vector2 kPanelSize{600, 700};
constexpr engine::Vector2 kIconPosition{0, 150};
constexpr engine::Vector2 kTextPosition{0, -85};
constexpr engine::Vector2 kClosePosition{0, -250};
constexpr engine::Vector2 kCloseSize{300, 110};
// The pill's label sits above its lip.
constexpr engine::Vector2 kCloseLabelOffset{0, 7};

void AddCloseButton(TipController* tip, engine::Transform* frame) {
  // The handler keeps a Ref and tests it, so a tap with no controller left does nothing.
  engine::Ref<TipController> owner(tip);
  engine::Button* close =
      scene::ButtonWidget("TipController", "Close", frame, kClosePosition, kCloseSize, "button_green", [owner] {
        if (owner) owner->SetActive(false);
      });
  scene::Label("Label", close->transform(), kCloseLabelOffset, kCloseSize, "Got it!", 46, engine::Color::white());
}

}  // namespace

TipController* CreateTipPanel() {
  // Keeps the layout's width, so the panel fills the same share of every phone's width.
  engine::GameObject* root = scene::CreateCanvas("TipController", 0)->gameObject();
  auto* tip = root->AddComponent<TipController>();

  tip->blackImage = scene::Backdrop("Black", root->transform(), scene::kDialogShade);
  // The shade takes touches, so left enabled it would block the play screen while no tip shows.
  tip->blackImage->set_enabled(false);

  engine::Image* frame = scene::Picture("Frame", root->transform(), kPanelPosition, kPanelSize, "panel", true);
  frame->gameObject()->AddComponent<NamedPanel>()->panel = "TipController";
  tip->frame = frame->gameObject();

  tip->icon = scene::ArtPicture("Icon", frame->transform(), kIconPosition, "tip_icon_time");
  tip->txt = scene::ArtPicture("Text", frame->transform(), kTextPosition, "tip_text_time");
  tip->timeIcon = engine::Resources::LoadSprite("tip_icon_time");
  tip->timeTxt = engine::Resources::LoadSprite("tip_text_time");
  tip->bombIcon = engine::Resources::LoadSprite("tip_icon_bomb");
  tip->bombTxt = engine::Resources::LoadSprite("tip_text_bomb");
  AddCloseButton(tip, frame->transform());

  // Only the frame is switched off; the root, and the controller on it, stay active.
  frame->gameObject()->SetActive(false);
  return tip;
}
