#pragma once
// Where the connection hands each "list_match" answer: the open-tables screen
// (TableAreaManager implements it; a null link skips).
#include <string>

class ILobbyTableList {
 public:
  virtual ~ILobbyTableList() = default;
  virtual void SetLobbyTableList(const std::string& tableListJson) = 0;
};
