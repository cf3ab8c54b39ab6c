#pragma once
// What the three token keepers (bombs, rockets, time tokens) do alike with their lists of live
// tokens: make a token from a template under the keeper, find the tokens lying on a cell, and
// start or stop the shake of the first one there. A token type has CheckVisible(i, j),
// Shake() and Idle().

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace token_list {

// A new token from the template, under parent, appended to list; nullptr if the template
// makes no such token.
template <class Token>
Token* Make(const std::string& templateName, engine::Transform* parent, std::vector<Token*>& list) {
  engine::GameObject* object = engine::GameObject::Instantiate(templateName, parent);
  Token* token = object != nullptr ? object->GetComponent<Token>() : nullptr;
  if (token != nullptr) list.push_back(token);
  return token;
}

// The tokens on (i, j), in list order.
template <class Token>
std::vector<Token*> At(const std::vector<Token*>& list, int i, int j) {
  std::vector<Token*> found;
  for (Token* token : list)
    if (token->CheckVisible(i, j)) found.push_back(token);
  return found;
}

template <class Token>
void Effect(const std::vector<Token*>& list, int i, int j, bool isShake) {
  for (Token* token : list) {
    if (!token->CheckVisible(i, j)) continue;
    if (isShake)
      token->Shake();
    else
      token->Idle();
    return;
  }
}

// Takes token out of list; false if it was not there.
template <class Token>
bool Remove(std::vector<Token*>& list, Token* token) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it != token) continue;
    list.erase(it);
    return true;
  }
  return false;
}

template <class Token>
void DestroyAll(std::vector<Token*>& list) {
  for (Token* token : list) engine::GameObject::Destroy(token->gameObject());
  list.clear();
}

}  // namespace token_list
