/*
 * Builds the services' widgets in layers: AddGroup creates an object with its rect, AddImage and
 * AddText put a component on such a group, and AddButton combines both. The root canvas and the
 * list of modals belong to the current world, while the naming hooks are one static shared by all
 * worlds. The hooks run only as a panel or button is made, so they must be set before the first
 * dialog. A frame hook withholds the game's input while a modal is active.
 */
#include "platform/services/Overlay.h"

#include <sstream>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"

namespace services::overlay {

namespace {

constexpr const char* kRootName = "ServiceOverlay";
// The width of an average character of the game's bold fonts, as a share of the font size.
constexpr float kCharacterWidth = 0.52f;

Naming& CurrentNaming() {
  static Naming naming;
  return naming;
}

struct RootHolder {
  explicit RootHolder(engine::World&) {}
  engine::Ref<engine::GameObject> root;
};

// An empty onBack is allowed: the modal still withholds input, but the back key then does nothing.
struct Modal {
  engine::Ref<engine::GameObject> object;
  std::function<void()> onBack;
};

class ModalGuard {
 public:
  explicit ModalGuard(engine::World& world) : world_(world) {
    // Running before the frame's updates means components already find the input withheld when
    // they look at it.
    world.AddFrameHook([this] { Guard(); }, engine::World::HookPhase::BeforeUpdate);
  }
  void Add(engine::GameObject* object, std::function<void()> onBack) { modals_.push_back({object, std::move(onBack)}); }

 private:
  void Guard() {
    // Modals are never unregistered by hand; destroyed ones drop out here. Inactive ones stay
    // listed, since they may be activated again.
    std::erase_if(modals_, [](const Modal& modal) { return !modal.object || modal.object->isDestroyPending(); });
    const Modal* top = nullptr;
    // The list is in order of registration, so the last active entry found is the newest.
    for (const Modal& modal : modals_)
      if (modal.object->activeInHierarchy()) top = &modal;
    if (top == nullptr) return;
    engine::InputState& input = world_.input();
    input.Withhold();
    if (input.keyDown(engine::KeyCode::Escape) && top->onBack) {
      // The handler may also open another modal, and that push can move the elements of modals_,
      // so the call is made on a copy.
      auto onBack = top->onBack;  // may remove the modal it belongs to
      onBack();
    }
  }

  engine::World& world_;
  std::vector<Modal> modals_;
};

engine::RectTransform* Place(engine::GameObject* object, const Box& box) {
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->anchorMin = box.anchorMin;
  rect->anchorMax = box.anchorMax;
  rect->anchoredPosition = box.position;
  rect->sizeDelta = box.size;
  return rect;
}

// In UTF-8 every byte of a character after its first has the form 10xxxxxx: 0xA9, the second byte
// of "é", masks to 0x80.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Fills lines greedily. Lengths are counted in bytes, so text with multi-byte characters wraps
// earlier than its look suggests. Runs of spaces and line breaks count as one separator, and blank
// text gives no lines. With 8 per line, "to the clipboard" becomes "to the", "clipboar" and "d".
std::vector<std::string> WrapWords(const std::string& text, int charactersPerLine) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  const size_t perLine = static_cast<size_t>(charactersPerLine);
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > perLine) {
      lines.push_back(line);
      line.clear();
    }
    // A word longer than a line (a file's path) is cut, between characters.
    while (line.empty() && word.size() > perLine) {
      // word[cut] is the first byte left for the next line, so the cut moves back until that byte
      // starts a character. Stopping at 1 guarantees that each pass removes something and the loop
      // ends.
      size_t cut = perLine;
      while (cut > 1 && IsContinuationByte(word[cut])) --cut;
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

void SetNaming(Naming naming) { CurrentNaming() = std::move(naming); }

engine::Transform* Root() {
  RootHolder& holder = engine::World::Current().Extension<RootHolder>();
  // Tested on each call, so a root that has been destroyed is replaced by a new one.
  if (!holder.root) {
    engine::GameObject* root = engine::GameObject::Create(kRootName);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    engine::GameObject::DontDestroyOnLoad(root);
    holder.root = root;
  }
  return holder.root->transform();
}

engine::GameObject* AddGroup(engine::Transform* parent, const std::string& name, const Box& box) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  Place(object, box);
  return object;
}

engine::GameObject* AddPanel(engine::Transform* parent, const std::string& panel) {
  engine::GameObject* root = AddGroup(parent, panel, kWholeParent);
  // The hook sees the panel while it is still empty; its contents are added afterwards by the
  // caller.
  if (CurrentNaming().panel) CurrentNaming().panel(root, panel);
  return root;
}

engine::Image* AddImage(engine::Transform* parent, const std::string& name, const std::string& sprite,
                        const Box& box, engine::Color color, bool takesTouches) {
  engine::GameObject* object = AddGroup(parent, name, box);
  auto* image = object->AddComponent<engine::Image>();
  image->sprite = sprite.empty() ? nullptr : engine::Resources::LoadSprite(sprite);
  image->color = color;
  image->raycastTarget = takesTouches;
  return image;
}

engine::Text* AddText(engine::Transform* parent, const std::string& name, const std::string& text, const Box& box,
                      float fontSize, engine::Color color, const std::string& font) {
  engine::GameObject* object = AddGroup(parent, name, box);
  auto* label = object->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->font = font;
  // A label that took touches would catch the presses meant for the button picture beneath it.
  label->raycastTarget = false;
  return label;
}

std::vector<std::string> WrapLines(const std::string& text, float width, float fontSize) {
  // A width of 920 at size 38 gives 920 / 19.76, cut to 46 characters. The minimum of 8 below
  // keeps a very narrow or negative width from reaching WrapWords, where a negative count would
  // turn into a huge unsigned one.
  const int perLine = static_cast<int>(width / (fontSize * kCharacterWidth));
  return WrapWords(text, perLine > 8 ? perLine : 8);
}

float ScreenWidth() {
  const auto* canvas = Root()->gameObject()->GetComponent<engine::Canvas>();
  // Pixels divided by the canvas scale give canvas units: 1440 pixels at a scale of 1.5 are 960
  // units.
  return static_cast<float>(engine::Screen::width()) / canvas->scaleFactor();
}

// The box is taken by value because its position serves as the cursor. Its height is ignored: each
// line is 1.25 font sizes tall, so size 42 steps down by 52.5, and the block grows downwards with
// the text.
void AddWrappedText(engine::Transform* parent, const std::string& name, const std::string& text, Box box,
                    float fontSize, engine::Color color) {
  const float lineHeight = fontSize * 1.25f;
  for (const std::string& line : WrapLines(text, box.size.x, fontSize)) {
    AddText(parent, name, line, {box.anchorMin, box.anchorMax, box.position, {box.size.x, lineHeight}}, fontSize,
            color, "regular");
    box.position.y -= lineHeight;
  }
}

engine::Button* AddButton(engine::Transform* parent, const std::string& panel, const std::string& name,
                          const std::string& sprite, const std::string& label, const Box& box,
                          std::function<void()> onClick) {
  engine::Image* image = AddImage(parent, name, sprite, box, engine::Color::white(), true);
  auto* button = image->gameObject()->AddComponent<engine::Button>();
  button->AddListener(std::move(onClick));
  if (CurrentNaming().button) CurrentNaming().button(image->gameObject(), panel, name);
  // The label stretches over the button and takes its font size and upward shift from box.size.y:
  // a height of 150 gives size 60, raised by 9. The box therefore needs its real height there, not
  // a stretch between anchors.
  if (!label.empty())
    AddText(image->transform(), "Label", label, {{0, 0}, {1, 1}, {0, box.size.y * 0.06f}, {0, 0}}, box.size.y * 0.4f);
  return button;
}

// Registering the same object twice keeps both entries, and the later onBack is the one called.
void MakeModal(engine::GameObject* modal, std::function<void()> onBack) {
  engine::World::Current().Extension<ModalGuard>().Add(modal, std::move(onBack));
}

engine::Image* AddBackdrop(engine::Transform* parent, float opacity) {
  return AddImage(parent, "Backdrop", "", kWholeParent, engine::Color{0.02f, 0.01f, 0.08f, opacity},
                  true);
}

}  // namespace services::overlay
