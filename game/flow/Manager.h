#pragma once
// The controller of one game in the play scene. It opens the scene (fade-in, board and tray
// sliding in, then the game loaded after a delay), turns the first touch of every frame into
// calls on the piece under it, routes the back key to the panel on top, and owns the offered
// pieces, the score, the best score and the flags of the running game. Its operations are
// spread over several files by concern: input (ManagerInput), the piece supply and the move
// check (ManagerSupply), score and the end of a game (ManagerScore), the saved game
// (ManagerSave), the tutorial (ManagerTutorial) and the token steps of a move (ManagerTokens).
// There is one controller, in instance; a second copy destroys itself.

#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/GameData.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/tween/Tween.h"

class Block;

class Manager : public engine::Component {
 public:
  static inline Manager* instance = nullptr;

  // Rules of play shared by the controller's operations and the pieces.
  static constexpr int PIECES_PER_SET = 3;
  static constexpr int JEWEL_COUNT = 6;
  static constexpr int TUTORIAL_STEPS = 4;  // countHelp from which the tutorial is over
  static constexpr float TIMED_GAME_SECONDS = 120;
  // Where board and tray rest during a game (the board's space is then world space), and where
  // the end of a game sends them; the scene starts them at the latter.
  static constexpr float BOARD_IN_Y = 1.1f;
  static constexpr float BOT_IN_Y = -4.04f;
  static constexpr float BOARD_OUT_Y = 12.0f;
  static constexpr float BOT_OUT_Y = -8.0f;

  engine::Camera* cameraMain = nullptr;
  std::vector<Block*> blocks;                // offered pieces, in creation order
  std::int32_t score = 0;
  std::int32_t bestScore = 0;
  engine::SpriteRenderer* spriteEnd = nullptr;  // the end caption over the board
  bool isSaveMe = false;                     // the second chance was offered in this game
  bool isHighScore = false;                  // this game raised the best score
  std::int32_t countStep = 0;                // moves counted toward the next bomb
  engine::Image* blackOut = nullptr;         // covers the screen while the scene opens
  std::vector<std::string> objectPrefabs;    // piece templates, indexed by kind
  bool isBlockTouched = false;
  engine::Ref<Block> blockTouched;
  int layerMask = 0;                         // layers the touch ray may meet
  engine::Transform* board = nullptr;        // parent of the board; slides in and out
  engine::Transform* bot = nullptr;          // parent of the tray; slides in and out
  engine::GameObject* boomLayer = nullptr;   // shown only in the bomb variant
  engine::Transform* guid_hand = nullptr;    // the tutorial hand
  tween::TweenHandle mySequence;             // the hand's running animation

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Opening and buttons.
  void EffectIn();
  void LoadScene();
  void ResumeButton();
  void RePlayButton();
  void ResetButton();

  // Piece supply and the move check.
  void SpawBlock(int countMax);
  Block* CreateBlock(int id, int idPosInBot, int idTypeJewel);
  void CheckAndCreateBlocks(Block* block, int countSpaw);
  void RemoveBlock(Block* block);
  void BlocksIn();
  void BlocksSort();
  void ResetBlock();
  void CheckAbilitiContinue();
  bool CheckAbilitiBlock(Block* block);
  void SetUnique(Block* block);
  // The reward of the second chance: a random 5 x 5 square of the board is cleared.
  void SaveMeEat();

  // Score and the end of a game.
  void SetScore(int points);
  void SynchronizedBestScore(int bestScore);
  void SetTxtEnd(bool isActive, bool isNoMove);
  void GameOverFunction();
  void EffectScore();
  void ResetStart();
  void ResetGame(bool isNow);

  // The saved game.
  void SaveGameData();
  void LoadGameData();
  void SaveFile(const std::string& name);

  // The tutorial.
  void ReadFile();
  void SetGuilHand(bool is_active);

  // The token steps of a move.
  void CreateBomb();
  void CreateRocket();
  void CreateAddTime();
  void CheckBomb();

 private:
  void HandleBackKey();
  void HandleTouch();
  void HandleDeveloperKeys();
  void OnTouchBegan(engine::Vector2 touchPoint);
  void PulseSettingButton(engine::Transform* button);
  // The second-chance offer turned down (or never shown): the game ends for lack of moves.
  void DeclineSaveMe();
  void StoreBestScoreAndDropSavedGame();
  void GameOverSlideOut();
  void GameOverShowPanel();
  void ResetGameContinuation();
  GameData CurrentRecord() const;
  // Puts a record's cells and pieces on the board and in the tray and returns what of it was
  // restored; withTimeTokens is false for tutorial steps, whose time bonuses are not recreated.
  GameData RestoreRecord(const GameData& stored, bool withTimeTokens);

  bool isGameLoaded = false;  // LoadScene or a replay has put a game on the board
};
