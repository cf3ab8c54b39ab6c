#include "platform/services/Notice.h"

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/Overlay.h"

namespace services {

namespace {

constexpr float kLineHeight = 52;
constexpr float kFontSize = 38;

class NoticeTimer : public engine::Component {
 public:
  float secondsLeft = 0;
  void Update() override {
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
  if (current.object) engine::GameObject::Destroy(current.object.get());
  const float height = 60 + kLineHeight * static_cast<float>(lines.size());
  engine::Image* plate = overlay::AddImage(overlay::Root(), "Notice", "notice",
                                           {{0.5f, 1}, {0.5f, 1}, {0, -120 - height / 2}, {980, height}});
  float y = (kLineHeight * static_cast<float>(lines.size() - 1)) / 2;
  for (const std::string& line : lines) {
    overlay::AddText(plate->transform(), "Line", line, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {920, kLineHeight}}, kFontSize,
                     engine::Color::white(), "regular");
    y -= kLineHeight;
  }
  plate->gameObject()->AddComponent<NoticeTimer>()->secondsLeft = seconds;
  current.object = plate->gameObject();
}

}  // namespace services
