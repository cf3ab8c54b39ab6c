/*
 * Lays out a notice bottom-up: the text is wrapped first, the line count fixes the plate's height,
 * and then the plate and its lines are built on the overlay canvas. A timer component on the plate
 * ends it, while a per-world record lets the next call remove a notice that is still up.
 */
#include "platform/services/Notice.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/Overlay.h"

namespace services {

namespace {

constexpr float kLineHeight = 52;
constexpr float kFontSize = 38;
// The plate keeps this wide at most, and this far from the screen's sides on a narrow one.
constexpr float kWidest = 980;
constexpr float kSideMargin = 40;
constexpr float kTextInset = 30;

class NoticeTimer : public engine::Component {
 public:
  float secondsLeft = 0;
  void Update() override {
    // Unscaled time keeps the countdown running when the game's time is slowed or paused.
    secondsLeft -= engine::Time::unscaledDeltaTime();
    if (secondsLeft <= 0) engine::GameObject::Destroy(gameObject());
  }
};

struct CurrentNotice {
  explicit CurrentNotice(engine::World&) {}
  engine::Ref<engine::GameObject> object;
};

}  // namespace

void ShowNotice(const std::vector<std::string>& lines, float seconds) {
  CurrentNotice& current = engine::World::Current().Extension<CurrentNotice>();
  // The timer destroys the plate without clearing this record, so the reference is tested before
  // use.
  if (current.object) engine::GameObject::Destroy(current.object.get());
  const float width = std::min(kWidest, overlay::ScreenWidth() - 2 * kSideMargin);
  const float textWidth = width - 2 * kTextInset;
  std::vector<std::string> wrapped;
  for (const std::string& line : lines)
    for (std::string& piece : overlay::WrapLines(line, textWidth, kFontSize)) wrapped.push_back(std::move(piece));
  // Two lines give 60 + 2 * 52 = 164, and the plate's middle then sits at -120 - 82 = -202, which
  // keeps its top edge 120 below the screen's top whatever the line count.
  const float height = 60 + kLineHeight * static_cast<float>(wrapped.size());
  engine::Image* plate = overlay::AddImage(overlay::Root(), "Notice", "notice",
                                           {{0.5f, 1}, {0.5f, 1}, {0, -120 - height / 2}, {width, height}});
  // Centres the stack of lines on the plate: two lines land at 26 and -26.
  float y = (kLineHeight * static_cast<float>(wrapped.size()) - kLineHeight) / 2;
  for (const std::string& line : wrapped) {
    overlay::AddText(plate->transform(), "Line", line, overlay::Centred({0, y}, {textWidth, kLineHeight}),
                     kFontSize, engine::Color::white(), "regular");
    y -= kLineHeight;
  }
  // Left at its default of 0, the timer would remove the plate on its first Update.
  plate->gameObject()->AddComponent<NoticeTimer>()->secondsLeft = seconds;
  current.object = plate->gameObject();
}

}  // namespace services
