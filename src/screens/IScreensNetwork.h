#pragma once
// The server calls the screen flow and the popups make (NetworkManager). The scene assembly hands
// in NetworkManager or a small adapter; tests hand in a recorder.
class IScreensNetwork {
 public:
  virtual ~IScreensNetwork() = default;
  // Gives up the running search (or the match being joined) on the server.
  virtual void QuitMatchmaking() = 0;
  // The lost-connection and server-update popups: connect again.
  virtual void Reconnect() = 0;
  // The player leaves the running match (and loses it).
  virtual void LeaveGame() = 0;
  // Gives up the player's own table that waits for an opponent (it never started).
  virtual void CancelWaitingTable() = 0;
  // Uploads a problem report with the newest log files.
  virtual void SendFeedbackToServer(bool isBuy, bool showPopup, bool isBuyFail) = 0;
  // Asks for the rating prize.
  virtual void ClaimFiveStarPrize() = 0;
};
