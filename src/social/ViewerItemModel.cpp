/*
 * Fills one list row from a viewer's data and forwards a tap, with the viewer's id, to the action
 * supplied along with that data.
 */
#include "social/ViewerItemModel.h"

#include <utility>

#include "core/utils/DateUtils.h"
#include "net/ucss/DownloadImageManager.h"
#include "platform/scene/Button.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

void ViewerItemModel::Initialize(const std::string& uid, const std::string& ppUrl, const std::string& name,
                                 std::int64_t when, std::function<void(const std::string&)> openAction) {
  _uid = uid;
  _username = name;
  _time = when;
  _action = std::move(openAction);
  if (username) username->text = name;
  if (time) time->text = Utils::DateUtils::GetCumulativeTime(when);
  if (pp) DownloadImageManager::GetImage(ppUrl, pp);
  if (button) {
    // A row can be filled again; without the removal one tap would run OnClick once per fill.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { OnClick(); });
  }
}

void ViewerItemModel::OnClick() {
  if (_action && !_uid.empty()) _action(_uid);
}

void ViewerItemModel::RemapReferences(const CloneMap& map) {
  Behaviour::RemapReferences(map);
  // Until remapped, the clone's pointers would still lead to the source row's widgets.
  pp = map.RemapComponent(pp);
  username = map.RemapComponent(username);
  time = map.RemapComponent(time);
  button = map.RemapComponent(button);
}
