/*
 * Builds the leaderboard as a hidden tree of widgets and hands the parts that change to one
 * LeaderBoard component on the root. The shade, frame, spinner and notice are siblings under that
 * root, so the component can show one without the others while the root itself stays active. Rows,
 * title and rename controls hang inside the frame and vanish with it. Callbacks that reach the
 * component go through a Ref and test it first, so a late click does nothing once the component is
 * gone. Siblings made later draw over earlier ones, which puts the notice on top.
 */
#include "scenes/LeaderBoardPanel.h"

#include <string>

#include "game/presentation/NamedButton.h"
#include "game/services/DataServer.h"
#include "game/services/HiScore.h"
#include "game/services/LeaderBoard.h"
#include "game/services/ServiceSeams.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UI.h"
#include "platform/services/Palette.h"
#include "platform/tween/Tween.h"
#include "scenes/SceneObjects.h"

namespace {

using scene::ButtonWidget;
using scene::Label;
using scene::Picture;

constexpr engine::Vector2 kFramePosition{0, 20};
constexpr engine::Vector2 kFrameSize{640, 1000};
constexpr engine::Vector2 kTitlePicturePosition{0, 400};
constexpr engine::Vector2 kTitleTextPosition{0, 315};
constexpr engine::Vector2 kClosePosition{262, 442};
constexpr engine::Vector2 kGlobalPosition{-262, 442};
constexpr engine::Vector2 kCornerButtonSize{86, 86};
// Six rows of leading players, then the player's own row after a small gap.
constexpr int kLeaderRows = 6;
constexpr float kFirstRowY = 225;
// Rows are 84 high, which leaves 4 between them. The sixth sits at 225 - 5 * 88 = -215 and the
// player's row at -345, so the gap before it is 130 - 84 = 46.
constexpr float kRowPitch = 88;
constexpr float kPlayerRowY = -345;
constexpr engine::Vector2 kRowSize{560, 84};
constexpr float kRankX = -232;
// A label's position is its middle: the name starts right of the rank, the score ends inside the row.
constexpr engine::Vector2 kNameSize{270, 60};
// Here -190 + 135 = -55, so names span -190 to 80. Scores centre on 262 - 80 = 182 and span 102 to
// 262, which keeps 22 clear between the two.
constexpr float kNameX = -190 + kNameSize.x / 2;
constexpr engine::Vector2 kScoreSize{160, 60};
constexpr float kScoreX = 262 - kScoreSize.x / 2;
constexpr engine::Vector2 kMedalSize{58, 58};
constexpr float kBottomY = -435;
constexpr engine::Vector2 kRenamePosition{0, kBottomY};
constexpr engine::Vector2 kRenameSize{86, 86};
// The field spans -270 to 110 and the OK button 110 to 270, so they meet without overlapping. The
// field also lies over the rename button's place, so showing both at once would cover that button.
constexpr engine::Vector2 kInputPosition{-80, kBottomY};
constexpr engine::Vector2 kInputSize{380, 84};
constexpr engine::Vector2 kOkPosition{190, kBottomY};
constexpr engine::Vector2 kOkSize{160, 84};
constexpr engine::Vector2 kLoadingSize{120, 120};
constexpr float kLoadingTurnSeconds = 1.2f;
constexpr engine::Vector2 kNoticeSize{560, 440};
constexpr engine::Vector2 kNoticeClosePosition{0, -130};
constexpr engine::Vector2 kNoticeCloseSize{300, 110};
constexpr int kNameCharacterLimit = 16;
using services::palette::kGold;
constexpr engine::Color kInk{0.12f, 0.08f, 0.4f, 1};
const char* const kPanelName = "LeaderBoard";
const char* const kMedals[] = {"medal_gold", "medal_silver", "medal_bronze"};

// Makes one hidden row and binds its name and score labels to a HiScore. Just the player's row
// binds txtStt, because its rank has to be filled in later; index 0 gives "Row1", a gold medal and
// a fixed 1.
HiScore* Row(engine::Transform* frame, int index, float y, bool isPlayer) {
  const std::string name = isPlayer ? "PlayerRow" : "Row" + std::to_string(index + 1);
  engine::Image* strip = Picture(name, frame, {0, y}, kRowSize, isPlayer ? "lb_row_player" : "lb_row");
  engine::Transform* row = strip->transform();
  auto* hiScore = strip->gameObject()->AddComponent<HiScore>();
  if (isPlayer) {
    hiScore->txtStt = Label("Rank", row, {kRankX + 10, 0}, {110, 60}, "", 30, kGold);
  } else {
    // The leading rows' ranks never change, so they are part of the panel, not of the data.
    if (index < 3) Picture("Medal", row, {kRankX, 0}, kMedalSize, kMedals[index]);
    Label("Rank", row, {kRankX, 0}, {60, 60}, std::to_string(index + 1), 30, index < 3 ? kInk : engine::Color::white());
  }
  hiScore->txtName =
      Label("Name", row, {kNameX, 0}, kNameSize, "", 30, engine::Color::white(), engine::TextAlign::Left, "bold");
  hiScore->txtScore = Label("Score", row, {kScoreX, 0}, kScoreSize, "", 32, kGold, engine::TextAlign::Right);
  strip->gameObject()->SetActive(false);
  return hiScore;
}

void BuildNotice(LeaderBoard* board, engine::Transform* root) {
  engine::Image* notice = Picture("Notice", root, kFramePosition, kNoticeSize, "lb_notice", true);
  engine::Transform* body = notice->transform();
  Label("Line1", body, {0, 30}, {500, 50}, "Could not reach the leaderboard.", 30, engine::Color::white());
  Label("Line2", body, {0, -20}, {500, 50}, "Check the connection and try again.", 26, engine::Color::white(),
        engine::TextAlign::Center, "regular");
  engine::Ref<LeaderBoard> owner(board);
  engine::Button* close =
      ButtonWidget(kPanelName, "Close", body, kNoticeClosePosition, kNoticeCloseSize, "button_green", [owner] {
        if (owner) owner->SetActiveNoti(false);
      });
  Label("Label", close->transform(), {0, 7}, kNoticeCloseSize, "OK", 46, engine::Color::white());
  board->noti = notice->gameObject();
  board->noti->AddComponent<NamedPanel>()->panel = kPanelName;
  board->noti->SetActive(false);
}

void BuildRenameDialog(LeaderBoard* board, engine::Transform* frame) {
  engine::Ref<LeaderBoard> owner(board);
  engine::Button* rename =
      ButtonWidget(kPanelName, "Rename", frame, kRenamePosition, kRenameSize, "icon_rename", [owner] {
        if (owner) owner->SetActiveRename(true);
      });
  board->renameButton = rename->gameObject();

  engine::Image* box = Picture("Input", frame, kInputPosition, kInputSize, "lb_input", true);
  auto* input = box->gameObject()->AddComponent<engine::InputField>();
  input->textComponent = Label("Text", box->transform(), {0, 0}, {340, 60}, "", 32, kInk, engine::TextAlign::Left, "bold");
  input->characterLimit = kNameCharacterLimit;
  // The text passed in is ignored: ChangeValueInput takes no argument, and the component gets the
  // field itself through inputField.
  input->onValueChanged = [owner](const std::string&) {
    if (owner) owner->ChangeValueInput();
  };
  board->inputField = input;
  box->gameObject()->SetActive(false);

  engine::Button* ok = ButtonWidget(kPanelName, "OK", frame, kOkPosition, kOkSize, "button_green", [owner] {
    if (owner) owner->OKRename();
  });
  Label("Label", ok->transform(), {0, 5}, kOkSize, "OK", 40, engine::Color::white());
  board->okRename = ok;
  board->imgOkRename = ok->gameObject()->GetComponent<engine::Image>();
  ok->gameObject()->SetActive(false);
}

}  // namespace

LeaderBoard* CreateLeaderBoardPanel() {
  // Each scene with this panel calls this function, so without the test a second client would be
  // made. It comes before the LeaderBoard is added, so a client exists by then.
  if (DataServer::instance == nullptr) engine::GameObject::Create("DataServer")->AddComponent<DataServer>();

  // Keeps the layout's width, so the rows fill the same share of every phone's width.
  engine::GameObject* root = scene::CreateCanvas(kPanelName, 0)->gameObject();
  auto* board = root->AddComponent<LeaderBoard>();

  board->imageShadow = scene::Backdrop("Shadow", root->transform(), scene::kDialogShade);
  // Switches off just the image component; its object stays active, unlike the frame, spinner and
  // notice, whose whole objects are deactivated.
  board->imageShadow->set_enabled(false);

  engine::Image* frame = Picture("Frame", root->transform(), kFramePosition, kFrameSize, "lb_panel", true);
  frame->gameObject()->AddComponent<NamedPanel>()->panel = kPanelName;
  board->Frame = frame->gameObject();
  engine::Transform* body = frame->transform();
  board->title88 = engine::Resources::LoadSprite("lb_title_88");
  board->title1010 = engine::Resources::LoadSprite("lb_title_1010");
  board->titleBomb = engine::Resources::LoadSprite("token_bomb");
  board->titleTime = engine::Resources::LoadSprite("token_time");
  board->title = Picture("Title", body, kTitlePicturePosition, {110, 110}, "lb_title_88");
  Label("Heading", body, kTitleTextPosition, {500, 70}, "Leaderboard", 54, engine::Color::white());

  engine::Ref<LeaderBoard> owner(board);
  ButtonWidget(kPanelName, "Close", body, kClosePosition, kCornerButtonSize, "icon_close", [owner] {
    if (owner) owner->Hide();
  });
  // Looks up the services at the click, not while the panel is built, and needs no owner because
  // it leaves the component alone.
  ButtonWidget(kPanelName, "Global", body, kGlobalPosition, kCornerButtonSize, "icon_global",
               [] { ServiceSeams::Current().gameServices.ShowLeaderborad(); });
  // The push order fixes the indices: hiScores 0 to 5 are the leaders from the top down and 6 is
  // the player. Entry 2 lands at 225 - 176 = 49.
  for (int i = 0; i < kLeaderRows; ++i) board->hiScores.push_back(Row(body, i, kFirstRowY - kRowPitch * i, false));
  board->hiScores.push_back(Row(body, kLeaderRows, kPlayerRowY, true));
  BuildRenameDialog(board, body);
  board->Frame->SetActive(false);

  engine::Image* loading = Picture("Loading", root->transform(), kFramePosition, kLoadingSize, "lb_loading");
  // Linear easing keeps the speed even, so one full turn runs into the next every 1.2 s; -1
  // repeats it without end.
  tween::DORotate(loading->transform(), {0, 0, -360}, kLoadingTurnSeconds).SetEase(tween::Ease::Linear).SetLoops(-1);
  board->loadingObject = loading->gameObject();
  board->loadingObject->SetActive(false);

  BuildNotice(board, root->transform());
  return board;
}
