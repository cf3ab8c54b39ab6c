/*
 * Turns a role and a line height in pixels into an open font. The constructor indexes the files
 * under the folder; a role's first use picks the first installed candidate and measures its line
 * height per point. Later calls reuse that ratio and the file's one open font, changing only its
 * size. Roles can share a file, so a font handed out earlier may change size at the next call.
 */
#include "platform/backend/raster/FontLibrary.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/engine/Debug.h"

namespace raster {

namespace {
constexpr const char* kFallback = "DejaVuSans-Bold.ttf";
constexpr int kMeasurePoints = 100;

std::vector<std::string> CandidatesFor(const std::string& role) {
  if (role == "regular") return {"OpenSans-Regular.ttf", "Lato-Regular.ttf", kFallback};
  if (role == "title") return {"Lato-Black.ttf", "OpenSans-ExtraBold.ttf", kFallback};
  return {"Lato-Black.ttf", "OpenSans-ExtraBold.ttf", kFallback};
}
}  // namespace

FontLibrary::FontLibrary(const std::string& fontsFolder) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) engine::Debug::LogWarning(std::string("text disabled: ") + TTF_GetError());
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(fontsFolder, error), end; !error && it != end;
       it.increment(error)) {
    // The first path found for a file name is kept; emplace ignores the same name in another
    // folder.
    if (it->is_regular_file(error)) installed_.emplace(it->path().filename().string(), it->path().string());
  }
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed before TTF_Quit shuts the library down.
  Clear();
  if (ttfReady_) TTF_Quit();
}

void FontLibrary::Clear() {
  for (auto& [file, open] : open_)
    if (open.font) TTF_CloseFont(open.font);
  open_.clear();
}

std::string FontLibrary::FileFor(const std::string& role) const {
  for (const std::string& name : CandidatesFor(role)) {
    auto found = installed_.find(name);
    if (found != installed_.end()) return found->second;
  }
  return {};
}

FontLibrary::Face* FontLibrary::FaceFor(const std::string& role) {
  auto found = faces_.find(role);
  // An empty file name records a role that failed before, so it is not probed again.
  if (found != faces_.end()) return found->second.file.empty() ? nullptr : &found->second;
  Face face{FileFor(role), 0};
  if (!face.file.empty() && ttfReady_) {
    if (TTF_Font* probe = TTF_OpenFont(face.file.c_str(), kMeasurePoints)) {
      face.lineHeightPerPoint = static_cast<float>(TTF_FontHeight(probe)) / kMeasurePoints;
      TTF_CloseFont(probe);
    }
  }
  if (face.lineHeightPerPoint <= 0) {
    if (reported_.insert(role).second) engine::Debug::LogWarning("no usable font for the role " + role);
    face.file.clear();
  }
  Face& stored = faces_[role] = face;
  return stored.file.empty() ? nullptr : &stored;
}

TTF_Font* FontLibrary::Open(const std::string& role, int lineHeightPixels) {
  Face* face = FaceFor(role);
  if (!face) return nullptr;
  // At 1.2 px of line height per point, 60 px gives 50 points; tiny heights still ask for at least
  // 1 point.
  int points = std::max(1, static_cast<int>(std::lround(lineHeightPixels / face->lineHeightPerPoint)));
  OpenFont& open = open_[face->file];
  // A font that refuses the new size is closed here and opened afresh below.
  if (open.font && open.points != points && TTF_SetFontSize(open.font, points) != 0) {
    TTF_CloseFont(open.font);
    open.font = nullptr;
  }
  if (!open.font) open.font = TTF_OpenFont(face->file.c_str(), points);
  open.points = points;
  return open.font;
}

}  // namespace raster
