#pragma once
// The game-wide configuration and the state shared during a game. Data is never instantiated:
// every part of the game reads its static fields directly. It holds the selected variant and the
// geometry derived from it (board size, cell pitch, where the board lies, tray scale, storage
// keys), the flags the play scene's components share, the values loaded from the preference
// stores when the menu starts, and the two conversions between board cells and world positions.

#include <array>
#include <cstdint>
#include <string>

#include "game/board/BPoint.h"
#include "platform/engine/Math.h"

class Data {
 public:
  Data() = delete;

  // Variant and geometry; written only here and by Init.
  static inline std::int32_t idTypeGame = 0;
  static inline std::int32_t MATRIX_N = 0;
  static inline float DISTANCE_BLOCK = 0;
  static inline float B_LEFT = -2.94f;
  static inline float B_BOT = -2.15f;
  static inline float SCALE_BOT = 0;
  static inline float scaleBlockTypeGame = 1.0f;
  static inline std::string KEY_GAME_DATA = "BlockVantorMapData0808";
  static inline std::string KEY_BEST_SCORE = "BEST";
  static inline std::array<float, 3> POS_BLOCK_BOT = {-2.2f, 0.0f, 2.2f};

  static constexpr float SCALE_MOVE = 1.1f;
  static constexpr float DISTANCE_BLOCK_ROOT = 0.85f;
  static constexpr float DISTANCE_EFFECT = 0.1f;
  static inline const std::string KEY_NAME_PLAYER = "Name";
  // In the engine's store: the most recent new best of any variant, which the global board gets.
  static inline const std::string KEY_LAST_NEW_BEST = "bestScore";
  static inline const std::string KEY_SOUND = "BlockVantorblock3d_key_sound";
  static inline const std::string KEY_MUSIC = "BlockVantorblock3d_key_music";
  static inline const std::string KEY_HELP = "BlockVantorblock_vantor_help";
  static inline const std::string KEY_TIP_BOOMB = "BlockVantorblock_tip_boomb";
  static inline const std::string KEY_TIP_TIME = "BlockVantorblock_tip_time";

  // Game state shared by the play scene; InitStatic resets part of it whenever the menu starts.
  static inline bool isPauseGame = false;
  static inline bool isGameOver = false;
  static inline bool isPlayEffect = false;
  static inline std::int32_t idPopup = 0;
  static inline std::int32_t isSound = 0;
  static inline std::int32_t isMusic = 0;
  static inline std::string namePlayer;
  static inline std::int32_t countView = 0;
  static inline bool isHaveRocketFly = false;
  static inline std::int32_t countHelp = 0;
  static inline bool isTipBoomb = false;
  static inline bool isTipTime = false;
  // The player accepted the second chance and a rewarded advertisement is on screen.
  static inline bool isViewVideo = false;

  // Derives the board size, pitch, position, tray scale and storage keys from idTypeGame.
  static void Init();
  // Resets the game flags and loads the player name, switches, tutorial counter and tip flags.
  static void InitStatic();

  // Position of cell (i, j) in the board's local space; arguments are not checked.
  static engine::Vector3 MatrixToPos(int i, int j);
  // The cell nearest to a position (z ignored), status 1; off-board positions are not clamped.
  static BPoint PosToMatrix(engine::Vector3 pos);
};
