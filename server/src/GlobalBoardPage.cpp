/*
 * Assembles a board's page as one string: a fixed head with the escaped title, then one table row
 * per entry in the order given. The rank shown is the entry's own, not its place in the list.
 */
#include "server/src/GlobalBoardPage.h"

namespace leaderboard {

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  // Only a lower bound: '&' grows from one byte to five, so the string may still have to grow.
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      // The bytes of a multi-byte UTF-8 character match none of the cases, so it passes through
      // whole.
      default: escaped += c;
    }
  }
  return escaped;
}

std::string GlobalBoardPage(std::string_view boardId, const std::vector<RankedEntry>& leaders) {
  // Escaped once here because it is used twice, in the head and in the heading.
  std::string title = "Block Vantor: " + EscapeHtml(boardId);
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>" + title + "</title><style>"
      "body{font-family:sans-serif;margin:0;padding:16px;background:#1d2340;color:#f4f1e8}"
      "h1{font-size:1.4em;text-align:center}"
      "table{width:100%;max-width:480px;margin:0 auto;border-collapse:collapse}"
      "td,th{padding:8px 6px;border-bottom:1px solid #39406a;text-align:left}"
      "td.rank,th.rank{width:3em}td.score,th.score{text-align:right;font-variant-numeric:tabular-nums}"
      "tr:nth-child(-n+4) td{font-weight:bold}"
      "</style></head><body><h1>" + title + "</h1>\n<table>"
      "<tr><th class=\"rank\">#</th><th>Name</th><th class=\"score\">Score</th></tr>\n";
  if (leaders.empty()) page += "<tr><td colspan=\"3\">No scores yet.</td></tr>\n";
  // The header is the table's first row, so the style for the first four rows makes the first
  // three entries bold.
  for (const RankedEntry& entry : leaders) {
    page += "<tr><td class=\"rank\">" + std::to_string(entry.rank) + "</td><td>" + EscapeHtml(entry.name) +
            "</td><td class=\"score\">" + std::to_string(entry.score) + "</td></tr>\n";
  }
  page += "</table></body></html>\n";
  return page;
}

}  // namespace leaderboard
