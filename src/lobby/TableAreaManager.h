#pragma once
// The open-tables screen of the current room: ten slots rewritten from every "list_match"
// answer, asked for every 5 seconds while the screen is shown.
#include <string>
#include <vector>

#include "net/ILobbyTableList.h"
#include "platform/scene/Behaviour.h"
#include "screens/IOpenTablesScreen.h"

class GameObject;
class Button;
class LobbyTableView;
class ILobbyNetwork;

class TableAreaManager : public Behaviour, public ILobbyTableList, public IOpenTablesScreen {
 public:
  static constexpr int kSlotCount = 10;
  static constexpr double kRefreshSeconds = 5;

  GameObject* area = nullptr;
  ILobbyNetwork* nm = nullptr;
  Button* playNow = nullptr;

  // The slots, in order (the scene assembly hands in ten).
  void SetTableViews(std::vector<LobbyTableView*> views) { _tableView = std::move(views); }
  const std::vector<LobbyTableView*>& TableViews() const { return _tableView; }

  void Show() override;
  void Hide() override;
  bool IsActive() const override;
  void SetLobbyTableList(const std::string& tableListJson) override;
  // The automatic search at the current room and the last target score.
  void PlayNow();

  bool IsRefreshing() const { return _checkUpdatedTables; }

 protected:
  void Start() override;

 private:
  Task RefreshRoutine();

  std::vector<LobbyTableView*> _tableView;
  bool _checkUpdatedTables = false;
  TaskHandle _refreshTask;
};
