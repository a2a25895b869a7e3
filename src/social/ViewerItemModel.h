#pragma once
// One row of the profile's viewer list: the viewer's picture, name and when they looked. A tap
// on the row opens the viewer's profile through the action it was given.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"

class Image;
class Text;
class Button;

class ViewerItemModel : public Cloneable<ViewerItemModel, Behaviour> {
 public:
  Image* pp = nullptr;
  Text* username = nullptr;
  Text* time = nullptr;
  Button* button = nullptr;

  void Initialize(const std::string& uid, const std::string& ppUrl, const std::string& name, std::int64_t when,
                  std::function<void(const std::string&)> openAction);
  void OnClick();
  const std::string& Uid() const { return _uid; }

  void RemapReferences(const CloneMap& map) override;

 private:
  std::function<void(const std::string&)> _action;
  std::string _uid;
  std::string _username;
  std::int64_t _time = 0;
};
