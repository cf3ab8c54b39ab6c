#pragma once
// One HTTP request as the routes see it, and the answer they give, apart from whatever parses
// the bytes off the wire: the front end fills the request and writes the response out.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace leaderboard {

struct HttpRequest {
  std::string method;
  std::string path;  // decoded, without the query
  std::vector<std::pair<std::string, std::string>> query;
  std::string authorization;  // the Authorization header, empty when there is none
  std::string remoteAddress;
  std::string body;
  // The body was over the front end's limit and was not kept.
  bool bodyTooLarge = false;

  // The first value of a query parameter.
  std::optional<std::string_view> Query(std::string_view key) const {
    for (const auto& [name, value] : query)
      if (name == key) return value;
    return std::nullopt;
  }
};

struct HttpResponse {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Takes the answer to one request: called exactly once, at once or later from any thread.
using Respond = std::function<void(HttpResponse)>;

}  // namespace leaderboard
