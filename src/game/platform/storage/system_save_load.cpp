/*
 * Runs the passes on a file worker that reads and fills the table through bound members, then
 * reports the result to `EndPass`.
 */
#include "game/platform/storage/system_save_load.h"

namespace skerwind {

void SystemSaveLoad::SaveData() {
  if (IsBusy()) return;
  // The names are settled now, their bytes only when the worker reaches them.
  worker.Save(GetFiles(), std::bind_front(&SystemSaveLoad::GetData, this),
              CompletionOf(Pass::Save));
  AnnounceStart(Pass::Save);
}

void SystemSaveLoad::LoadData() {
  if (IsBusy()) return;
  worker.Load(GetLoadFiles(), std::bind_front(&SystemSaveLoad::LogicAddData, this),
              CompletionOf(Pass::Load));
  AnnounceStart(Pass::Load);
}

Action<> SystemSaveLoad::CompletionOf(Pass pass) {
  return {this, [this, pass] {
            RemoveUnused();
            EndPass(pass, worker.HasFailed());
          }};
}

}  // namespace skerwind
