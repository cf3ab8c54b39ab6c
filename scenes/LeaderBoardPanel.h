#pragma once
// The online leaderboard panel and its client, as every scene that offers the leaderboard
// holds them: the panel on its own canvas over the scene, the client made once for the run.

class LeaderBoard;

// Builds the panel hidden; makes the client too when the run has none yet.
LeaderBoard* CreateLeaderBoardPanel();
