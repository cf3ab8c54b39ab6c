/*
 * Decides from three stored values (event count, first day, outcome) whether to ask for a rating,
 * and builds the dialog when it may. Each of the dialog's buttons leads to Rate, Later or Never,
 * which save their result before closing it. The buttons and the back key call into this object,
 * so it must outlive the dialog.
 */
#include "platform/services/RatingPrompt.h"

#include "platform/engine/EnginePrefs.h"
#include "platform/services/Overlay.h"
#include "platform/services/Palette.h"
#include "platform/services/WebPages.h"

namespace services {

namespace {
using overlay::Centred;
using palette::kGold;
using palette::kSoft;
constexpr const char* kPanel = "Rating";
constexpr int kRated = 1;
constexpr int kRefused = 2;

// Day numbers are stored as text: an int would not hold the clock's full range safely.
std::int64_t StoredFirstDay() { return std::stoll(engine::PlayerPrefs::GetString(RatingPrompt::kKeyFirstDay, "0")); }
}  // namespace

RatingPrompt::RatingPrompt(RatingPromptOptions options, std::function<std::int64_t()> today,
                           std::function<WebPages&()> pages)
    : options_(std::move(options)), today_(std::move(today)), pages_(std::move(pages)) {
  if (!engine::PlayerPrefs::HasKey(kKeyFirstDay)) {
    // Written only when the key is missing, so later starts keep the first day. The clock is read
    // through the member because the parameter has already been moved from.
    engine::PlayerPrefs::SetString(kKeyFirstDay, std::to_string(today_()));
    engine::PlayerPrefs::Save();
  }
}

RatingPrompt::~RatingPrompt() = default;

bool RatingPrompt::ConditionsHold() const {
  if (engine::PlayerPrefs::GetInt(kKeyDone) != 0) return false;
  if (engine::PlayerPrefs::GetInt(kKeyEvents) < options_.minEvents) return false;
  std::int64_t firstDay = 0;
  try {
    // stoll throws on text that doesn't begin with a number or is out of range, hence the try
    // around the read.
    firstDay = StoredFirstDay();
  } catch (const std::exception&) {
    firstDay = today_();  // a damaged record counts from today
  }
  // Compares day numbers, not elapsed hours: with minDays at 1, a first start just before the day
  // changes satisfies this minutes later. A clock set back before the first day gives a negative
  // difference, which fails any minDays of 0 or more.
  return today_() - firstDay >= options_.minDays;
}

void RatingPrompt::DoAddCustomEvent() {
  engine::PlayerPrefs::SetInt(kKeyEvents, engine::PlayerPrefs::GetInt(kKeyEvents) + 1);
  engine::PlayerPrefs::Save();
}

bool RatingPrompt::DoShowPopup() {
  // A second call while the dialog is up returns false instead of stacking another one.
  if (dialogShown() || !ConditionsHold()) return false;
  engine::GameObject* rating = overlay::AddPanel(overlay::Root(), kPanel);
  dialog_ = rating;
  // The back key counts as Later, so it costs the player neither the rating nor future prompts.
  overlay::MakeModal(rating, [this] { Later(); });
  // Added before the panel so that it lies beneath it; the other way round it would cover the
  // buttons.
  overlay::AddBackdrop(rating->transform(), 0.7f);
  engine::Transform* panel =
      overlay::AddImage(rating->transform(), "Panel", "rating_dialog", Centred({0, 0}, {840, 980}))->transform();
  const std::string title = "Enjoying " + (options_.displayTitle.empty() ? std::string("the game") : options_.displayTitle) + "?";
  overlay::AddText(panel, "Title", title, Centred({0, 340}, {760, 80}), 58, kGold, "title");
  // Star centres run from -232 to 232 in steps of 116, which leaves gaps of 12 between pictures
  // 104 wide.
  for (int star = 0; star < 5; ++star)
    overlay::AddImage(panel, "Star", "star", Centred({(star - 2) * 116.0f, 225}, {104, 104}));
  overlay::AddWrappedText(panel, "Text", "A rating in the store helps other players find us.",
                          Centred({0, 100}, {680, 50}), 42, kSoft);
  overlay::AddButton(panel, kPanel, "Rate", "button_green", "Rate", Centred({0, -90}, {480, 150}), [this] { Rate(); });
  overlay::AddButton(panel, kPanel, "Later", "button_blue", "Later", Centred({-170, -290}, {300, 110}),
                     [this] { Later(); });
  overlay::AddButton(panel, kPanel, "Never", "button_blue", "Never", Centred({170, -290}, {300, 110}),
                     [this] { Never(); });
  return true;
}

void RatingPrompt::Rate() {
  // Makes a repeated press, or a call with no dialog up, do nothing.
  if (!dialogShown()) return;
  engine::PlayerPrefs::SetInt(kKeyDone, kRated);
  // Saved before the store page opens, because the player may leave the app there and not come
  // back.
  engine::PlayerPrefs::Save();
  CloseDialog();
  if (!options_.storePageUrl.empty()) pages_().Open(options_.storePageUrl);
}

void RatingPrompt::Later() {
  if (!dialogShown()) return;
  // Only the event count starts over. The first day stays, so with minEvents at 6 the next prompt
  // waits for six more events but not for more days.
  engine::PlayerPrefs::SetInt(kKeyEvents, 0);
  engine::PlayerPrefs::Save();
  CloseDialog();
}

void RatingPrompt::Never() {
  if (!dialogShown()) return;
  engine::PlayerPrefs::SetInt(kKeyDone, kRefused);
  engine::PlayerPrefs::Save();
  CloseDialog();
}

void RatingPrompt::CloseDialog() {
  if (dialog_) engine::GameObject::Destroy(dialog_.get());
  dialog_ = nullptr;
}

}  // namespace services
