/*
 * Writes the invitation's fields after the base message's id and reads them back in the same
 * order, which the two methods must keep in step.
 */
#include "game/platform/net/oculus_game_invite.h"

#include "game/platform/net/data_reader.h"

namespace skerwind {

void OculusGameInvite::Serialize(DataWriter& writer) {
  PlatformMessageBase::Serialize(writer);
  writer.WriteString(ip);
  writer.WriteInt32(port);
  writer.WriteString(from);
}

void OculusGameInvite::Deserialize(DataReader& reader) {
  PlatformMessageBase::Deserialize(reader);
  ip = reader.ReadString();
  port = reader.ReadInt32();
  from = reader.ReadString();
}

}  // namespace skerwind
