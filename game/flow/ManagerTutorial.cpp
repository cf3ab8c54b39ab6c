// The tutorial hand: for each of the four tutorial steps it travels from the tray to the cell
// where that step's piece belongs, presses, and starts over, until the player picks a piece.

#include <array>

#include "game/board/Data.h"
#include "game/flow/Manager.h"

namespace {

struct HandPath {
  engine::Vector3 origin;
  engine::Vector3 target;
};

// Indexed by the tutorial step; the origins lie at the tray, the targets on the board.
constexpr std::array<HandPath, 4> kHandPaths = {{
    {{0, -4.49f, -3.3f}, {0, 0.61f, -3.3f}},
    {{0, -4.58f, -3}, {0.38f, 0.18f, -3}},
    {{0, -4.44f, -3}, {0, 0.18f, -3}},
    {{0, -4.44f, -3}, {0, 0.18f, -3}},
}};

}  // namespace

void Manager::SetGuilHand(bool is_active) {
  if (guid_hand == nullptr) return;
  if (is_active && Data::countHelp >= 0 && Data::countHelp < static_cast<int>(kHandPaths.size())) {
    const HandPath& path = kHandPaths[static_cast<size_t>(Data::countHelp)];
    mySequence.Kill();
    guid_hand->set_position(path.origin);
    tween::Sequence sequence;
    sequence.AppendInterval(0.2f)
        .Append(tween::DOScale(guid_hand, 1.0f, 0.3f))
        .AppendInterval(0.3f)
        .Append(tween::DOMove(guid_hand, path.target, 1.0f))
        .AppendInterval(0.5f)
        .Append(tween::DOScale(guid_hand, 1.2f, 0.3f))
        .Append(tween::DOMove(guid_hand, path.target, 0.7f));
    mySequence = sequence.handle();
    mySequence.SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Restart).SetLink(this);
  } else if (!is_active) {
    mySequence.Pause();
  }
  guid_hand->gameObject()->SetActive(is_active);
}
