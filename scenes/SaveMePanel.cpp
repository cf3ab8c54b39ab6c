/*
 * Builds the second-chance offer on its own canvas and returns the SaveMe component that runs it.
 * The shadow and the frame are stored in that component and start switched off, and the buttons
 * call back into it.
 */
#include "scenes/SaveMePanel.h"

#include "game/flow/SaveMe.h"
#include "platform/services/Overlay.h"
#include "platform/services/Palette.h"

namespace {

using services::overlay::Centred;
namespace overlay = services::overlay;

// Over the play screen's canvas, under the services' own cards.
constexpr int kCanvasOrder = 10;
using services::palette::kGold;
using services::palette::kSoft;
// Used for the notice that no video is available, to set it apart from the offer text.
constexpr engine::Color kWarning{1.0f, 0.64f, 0.6f, 1};
constexpr engine::Vector2 kPanelSize{900, 1140};

}  // namespace

SaveMe* CreateSaveMePanel() {
  engine::GameObject* canvas = engine::GameObject::Create("SaveMeCanvas");
  canvas->AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
  engine::GameObject* root = overlay::AddGroup(canvas->transform(), "SaveMePanel", overlay::kWholeParent);
  auto* panel = root->AddComponent<SaveMe>();

  panel->imageShadow = overlay::AddBackdrop(root->transform(), 0.78f);
  // The shadow lies outside the frame, so hiding the frame at the end would not hide it.
  panel->imageShadow->set_enabled(false);

  engine::GameObject* frame = overlay::AddPanel(root->transform(), "SaveMe");
  panel->Frame = frame->GetComponent<engine::RectTransform>();
  engine::Transform* plate = overlay::AddImage(frame->transform(), "Plate", "saveme_panel", Centred({0, 0}, kPanelSize))->transform();
  overlay::AddText(plate, "Title", "Second chance!", Centred({0, 450}, {800, 90}), 76, kGold, "title");
  overlay::AddImage(plate, "Picture", "saveme_video", Centred({0, 170}, {560, 380}));
  // No-break spaces keep the two 5s and the times sign on one line when the text wraps. The
  // literal is split before the second 5 because a hex escape takes in every hex digit after it,
  // and would swallow that 5.
  overlay::AddWrappedText(plate, "Offer", "Watch a short video to clear a 5\xC2\xA0\xC3\x97\xC2\xA0" "5 square and keep playing.",
                          Centred({0, -90}, {760, 50}), 44, kSoft);
  engine::Text* noVideo = overlay::AddText(plate, "NoVideo", "No video right now", Centred({0, -215}, {760, 60}), 44, kWarning);
  panel->txtNoVideo = noVideo->gameObject();
  // Its place is reserved between the offer and the first button, so showing it moves nothing.
  panel->txtNoVideo->SetActive(false);
  // The handlers hold this reference and test it, so a click does nothing once the reference is
  // empty.
  engine::Ref<SaveMe> owner(panel);
  overlay::AddButton(plate, "SaveMe", "OK", "button_green", "Watch video", Centred({0, -330}, {560, 170}), [owner] {
    if (owner) owner->ButtonOK();
  });
  overlay::AddButton(plate, "SaveMe", "NoThank", "button_blue", "No, thanks", Centred({0, -490}, {380, 120}), [owner] {
    if (owner) owner->ButtonNoThank();
  });
  frame->SetActive(false);
  return panel;
}
