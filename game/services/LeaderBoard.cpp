/*
 * Moves the panel between loading, filled, notice and rename, and sets Data::idPopup to the
 * matching code. Show starts with the loading indicator; DataServer later answers with SetData, or
 * with SetActiveNoti(true) on failure. The popup code from before the opening is kept in
 * idPopupPre and put back on closing. isOpen_ turns false as soon as a closing starts, so a reply
 * that arrives during the closing pulse no longer fills the panel.
 */
#include "game/services/LeaderBoard.h"

#include "game/board/Data.h"
#include "game/board/VariantRules.h"
#include "game/flow/FlowSeams.h"
#include "game/presentation/SoundManager.h"
#include "game/services/DataServer.h"
#include "game/services/ServiceSeams.h"
#include "platform/engine/EnginePrefs.h"
#include "platform/engine/SingleInstance.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int kLeaderboardPopup = 3;
constexpr int kNoticePopup = 4;
constexpr int kRenamePopup = 5;
constexpr int kOpeningsBetweenInterstitials = 6;
constexpr int kShowLeaderboard = 2;
constexpr size_t kShortestName = 3;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.2f;
constexpr engine::Color kConfirmable{1, 1, 1, 1};
constexpr engine::Color kNotConfirmable{128 / 255.f, 128 / 255.f, 128 / 255.f, 1};

// Scales the object to 1.1 and back, 0.2 seconds each way. The running tween is killed and the
// scale reset first; otherwise a pulse interrupted at 1.05 would make 1.05 the size the next one
// returns to.
tween::TweenHandle Pulse(engine::GameObject* object) {
  tween::Kill(object);
  object->transform()->set_localScale({1, 1, 1});
  return tween::DOScale(object->transform(), kPulseScale, kPulseSeconds).SetLoops(2, tween::LoopType::Yoyo);
}

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. "é" is the
// bytes C3 A9: C3 counts, A9 & C0 gives 80 and does not, so the result is 1 where size() would say
// 2.
size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

void LeaderBoard::Awake() {
  if (!engine::ClaimInstance(instance, this)) return;
  auto& slots = FlowSeams::Current().leaderBoard;
  slots.Hide.Fill([this] { Hide(); }, this);
  slots.SetActiveNoti.Fill([this](bool isActive) { SetActiveNoti(isActive); }, this);
  slots.SetActiveRename.Fill([this](bool isActive) { SetActiveRename(isActive); }, this);
}

void LeaderBoard::OnDestroy() { engine::ReleaseInstance(instance, this); }

void LeaderBoard::Show() {
  // Starting from 0, six openings only raise the counter to 6; the seventh asks for an
  // interstitial and sets it back to 0. The fetch after a rename also comes through here and
  // counts as an opening.
  if (Data::countView < kOpeningsBetweenInterstitials) {
    ++Data::countView;
  } else {
    ServiceSeams::Current().adMobController.ShowInterstitial();
    Data::countView = 0;
  }
  if (imageShadow != nullptr) imageShadow->set_enabled(true);
  if (loadingObject != nullptr) loadingObject->SetActive(true);
  // Reopening while open (a rename fetches again) must not remember its own code as the one to go back to.
  if (!isOpen_) idPopupPre = Data::idPopup;
  Data::idPopup = kLeaderboardPopup;
  isOpen_ = true;
}

void LeaderBoard::SetData(const std::vector<LeaderBoardData::Player>& list, int scorePlayer, int playerPos,
                          int playerIDAvatar) {
  if (title != nullptr) {
    title->sprite = VariantRules::Current().Pick(title88, title1010, titleTime, titleBomb);
    title->SetNativeSize();
  }
  if (Frame != nullptr) {
    Frame->SetActive(true);
    Pulse(Frame);
  }
  if (loadingObject != nullptr) loadingObject->SetActive(false);
  // A notice from an earlier failed fetch must not stay over the filled panel.
  if (noti != nullptr) noti->SetActive(false);
  // With no rows, back() would be undefined and size() - 1 below would wrap to a huge number.
  if (hiScores.empty()) return;

  HiScore* own = hiScores.back();
  own->gameObject()->SetActive(true);
  own->setStt(playerPos);
  own->setName(engine::PlayerPrefs::GetString(Data::KEY_NAME_PLAYER, Data::namePlayer));
  own->setScore(scorePlayer);
  own->setAvt(playerIDAvatar);

  // The last row is the player's own and is left out: 6 rows take 5 of 10 players, or all 3 of a
  // list of 3.
  const size_t shown = std::min(hiScores.size() - 1, list.size());
  for (size_t i = 0; i < shown; ++i) {
    hiScores[i]->gameObject()->SetActive(true);
    hiScores[i]->setName(list[i].player_name);
    hiScores[i]->setScore(list[i].score);
  }
}

void LeaderBoard::Hide() {
  isOpen_ = false;
  if (Frame == nullptr) return;
  engine::Ref<LeaderBoard> self(this);
  // The backdrop and frame stay until the pulse ends, and only then does the earlier popup code
  // return. The Ref covers a panel destroyed in the meantime.
  Pulse(Frame).OnComplete([self] {
    if (!self) return;
    SoundManager::PlaySound("dialog", 0.6f);
    if (self->imageShadow != nullptr) self->imageShadow->set_enabled(false);
    self->Frame->SetActive(false);
    if (self->loadingObject != nullptr) self->loadingObject->SetActive(false);
    if (self->noti != nullptr) self->noti->SetActive(false);
    Data::idPopup = self->idPopupPre;
  });
}

void LeaderBoard::SetActiveNoti(bool isActive) {
  if (noti == nullptr) return;
  if (isActive) {
    noti->SetActive(true);
    if (imageShadow != nullptr) imageShadow->set_enabled(true);
    Pulse(noti);
    Data::idPopup = kNoticePopup;
    return;
  }
  // Closing the notice ends the whole opening, so a reply still under way is not shown.
  isOpen_ = false;
  engine::Ref<LeaderBoard> self(this);
  Pulse(noti).OnComplete([self] {
    if (!self) return;
    self->noti->SetActive(false);
    if (self->imageShadow != nullptr) self->imageShadow->set_enabled(false);
  });
  Data::idPopup = idPopupPre;
}

void LeaderBoard::SetActiveLoading(bool isActive) {
  if (loadingObject != nullptr) loadingObject->SetActive(isActive);
}

void LeaderBoard::SetActiveRename(bool isActive) {
  if (inputField != nullptr) {
    // Starts from the current name each time, so text typed but not confirmed earlier is dropped.
    inputField->SetText(Data::namePlayer);
    inputField->gameObject()->SetActive(isActive);
    if (isActive) inputField->ActivateInputField();
  }
  if (okRename != nullptr) okRename->gameObject()->SetActive(isActive);
  if (renameButton != nullptr) renameButton->SetActive(!isActive);
  // The panel itself stays open after a rename, so its own code returns here and not idPopupPre.
  Data::idPopup = isActive ? kRenamePopup : kLeaderboardPopup;
}

void LeaderBoard::ChangeValueInput() {
  if (inputField == nullptr || okRename == nullptr) return;
  // Counted in characters, not bytes: two accented letters take 4 bytes but are still too short.
  const bool confirmable = CharacterCount(inputField->text) >= kShortestName;
  okRename->interactable = confirmable;
  if (imgOkRename != nullptr) imgOkRename->color = confirmable ? kConfirmable : kNotConfirmable;
}

void LeaderBoard::OKRename() {
  if (inputField == nullptr) return;
  // Must come before SetActiveRename(false), which writes Data::namePlayer back into the field and
  // would otherwise replace the typed name with the old one.
  Data::namePlayer = inputField->text;
  engine::PlayerPrefs::SetString(Data::KEY_NAME_PLAYER, Data::namePlayer);
  engine::PlayerPrefs::Save();
  SetActiveRename(false);
  // DataServer compares the stored name with the one the server last accepted, so saving first
  // makes this request send the new name before it reads the board.
  if (DataServer::instance != nullptr) DataServer::instance->Request(kShowLeaderboard);
}
