/*
 * Declares a platform message that carries an address, a port and a sender's name, and that takes
 * its kind on construction.
 */
#pragma once

#include <string>

#include "game/platform/net/platform_message_base.h"

namespace skerwind {

/// An invitation to a game: where it is served, and who asks.
class OculusGameInvite : public PlatformMessageBase {
 public:
  // MessageType() reports GAMEINVITE from the start; its value, 1, fits the single byte that
  // SetMessageType allows.
  OculusGameInvite() { SetMessageType(MessageTypes::GAMEINVITE); }

  const std::string& IP() const { return ip; }
  void SetIP(std::string value) { Change(ip, std::move(value)); }
  int Port() const { return port; }
  void SetPort(int value) { Change(port, value); }
  const std::string& From() const { return from; }
  void SetFrom(std::string value) { Change(from, std::move(value)); }

 protected:
  void Serialize(DataWriter& writer) override;
  void Deserialize(DataReader& reader) override;

 private:
  std::string ip;
  int port = 0;
  std::string from;
};

}  // namespace skerwind
