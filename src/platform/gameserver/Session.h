#pragma once
// An authenticated device session. The token is a secret: it has no stream operator and no
// text form on purpose, so it cannot end up in a log line by accident.
#include <cstdint>
#include <string>

class Session {
 public:
  Session() = default;
  Session(std::string token, std::string userId, std::string username, bool created,
          std::int64_t createTime, std::int64_t expireTime)
      : _token(std::move(token)), _userId(std::move(userId)), _username(std::move(username)),
        _created(created), _createTime(createTime), _expireTime(expireTime) {}

  // Sent to the server only; never log or show it.
  const std::string& Token() const { return _token; }
  const std::string& UserId() const { return _userId; }
  const std::string& Username() const { return _username; }
  bool Created() const { return _created; }
  // Unix seconds.
  std::int64_t CreateTime() const { return _createTime; }
  std::int64_t ExpireTime() const { return _expireTime; }
  bool IsExpired(std::int64_t nowUnixSeconds) const { return nowUnixSeconds >= _expireTime; }

 private:
  std::string _token;
  std::string _userId;
  std::string _username;
  bool _created = false;
  std::int64_t _createTime = 0;
  std::int64_t _expireTime = 0;
};
