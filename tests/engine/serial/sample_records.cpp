/*
 * Tells the serializer under which names the sample records and their fields are stored and which
 * hooks to run, and builds the filled fleet that the tests save.
 */
#include "sample_records.h"

namespace sample {

DECLARE(Sailor) {
  declare.StoredAs("Sample.Sailor");
  FIELDS(name, mate);
  declare.BeforeSave(&Sailor::BeforeSave);
  declare.AfterRestore(&Sailor::AfterRestore);
}

DECLARE(Skipper) {
  declare.StoredAs("Sample.Skipper");
  FIELDS(voyages);
}

DECLARE(Berth) {
  declare.StoredAs("Sample.Berth");
  FIELDS(depth, marks);
  declare.AfterRestore(&Berth::AfterRestore);
}

DECLARE(Fleet) {
  declare.StoredAs("Sample.Fleet");
  FIELDS(saves, atSea, distance, rig, launched, home, crew, lookout, soundings, lamps, berthByRig);
  declare.Field("berths", &Fleet::berths).SavedAsArray();
  declare.Field("chart", &Fleet::chart).SavedAsArray();
  // Comes back as 0 after a restore, not as the 5 of its initializer.
  declare.Field("notSaved", &Fleet::notSaved).NotSaved();
  declare.BeforeSave(&Fleet::BeforeSave);
  declare.AfterSave(&Fleet::AfterSave);
  declare.AfterRestore(&Fleet::AfterRestore);
}

void Fleet::BeforeSave() {
  // Runs before the fields are written, so a fleet made with 7 is stored with 8.
  ++saves;
  hookLog.push_back("before fleet");
}

// The mate stands in three places, as the skipper's mate, in the crew and as lookout, to show that
// sharing survives. The rigs are out of enum order to show that the map keeps the order of
// insertion.
Fleet FullFleet() {
  const auto skipper = std::make_shared<Skipper>();
  skipper->name = "Åse";
  skipper->voyages = -300;
  skipper->mate = std::make_shared<Sailor>();
  skipper->mate->name = "Bo";
  return {.distance = 0.1,
          .rig = Rig::Both,
          .launched = {630822816000000000, engine::DateTime::Kind::Utc},
          .home = {3.5f, {"cairn", ""}},
          .crew = {skipper, skipper->mate},
          .lookout = skipper->mate,
          .soundings = {{4, -5}},
          .berths = {{{1}, {2}}},
          .chart = {0, 255, 7},
          .lamps = {false, true},
          .berthByRig = {{Rig::Both, {9}}, {Rig::Oars, {8}}, {Rig::Sail, {7}}}};
}

}  // namespace sample
