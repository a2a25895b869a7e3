/*
 * Bundles one profile answer for its listeners, with the chips and game counts kept as text and
 * not parsed here. The constructor moves every argument into its member, and the getters lend
 * those members without copying.
 */
#pragma once
// A player's profile as the "profile" answer gives it, with who has looked at it (newest first).
#include <string>
#include <utility>
#include <vector>

#include "core/models/ViewerModel.h"

class UserProfileEvent {
 public:
  // Seven strings in a row: the compiler cannot catch two swapped arguments, so callers must keep
  // exactly this order.
  UserProfileEvent(std::string uid, std::string name, std::string chips, std::string winCount, std::string loseCount,
                   std::string totalPlayedCount, std::string ppUrl, std::vector<Models::ViewerModel> viewerModels)
      : _uid(std::move(uid)),
        _name(std::move(name)),
        _chips(std::move(chips)),
        _winCount(std::move(winCount)),
        _loseCount(std::move(loseCount)),
        _totalPlayedCount(std::move(totalPlayedCount)),
        _ppUrl(std::move(ppUrl)),
        _viewerModels(std::move(viewerModels)) {}

  const std::string& Uid() const { return _uid; }
  const std::string& Name() const { return _name; }
  const std::string& Chips() const { return _chips; }
  const std::string& WinCount() const { return _winCount; }
  const std::string& LoseCount() const { return _loseCount; }
  const std::string& TotalPlayedCount() const { return _totalPlayedCount; }
  const std::string& PpUrl() const { return _ppUrl; }
  // The reference is valid only while the event lives; copy the list to keep it longer.
  const std::vector<Models::ViewerModel>& ViewerModels() const { return _viewerModels; }

 private:
  std::string _uid, _name, _chips, _winCount, _loseCount, _totalPlayedCount, _ppUrl;
  std::vector<Models::ViewerModel> _viewerModels;
};
