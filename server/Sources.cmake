# The server's sources, listed once for the server itself and for the fuzz build, which takes
# only the request handling on SQLite; the Redis store, the store factory and the programs'
# options stay out of it (no Redis library there).
set(VANTOR_SERVER_HANDLING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/GlobalBoardPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/HttpServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/LeaderboardApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/LoginCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/RateLimiter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/SqliteBoardStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/StandingReply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/Tokens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/Validation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/WorkerPool.cpp)
set(VANTOR_SERVER_PROGRAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/RedisBoardStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/RedisInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/RedisPipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/ServerOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/StoreFactory.cpp)
