/*
 * Changes to the balance funnel through `SetBalance`, which stores the new value before it calls
 * the hook and the listeners.
 */
#include "game/gameflow/village/wallet.h"

#include <algorithm>

namespace skerwind {

DECLARE(Wallet) { FIELDS(balance); }

void Wallet::SetBalance(int value) {
  if (value == balance) return;
  const int old = balance;
  balance = value;
  OnChange();
  // Runs over a copy, so that a listener may add or remove listeners during its call.
  for (const Ref<IWalletListener>& listener : std::vector(listeners)) {
    if (listener) listener->OnWalletChange(old, value, *this);
  }
}

void Wallet::Add(int amount) { SetBalance(std::max(0, balance + amount)); }

bool Wallet::Withdraw(int amount) {
  if (balance < amount) return false;
  SetBalance(balance - amount);
  OnChange();
  return true;
}

}  // namespace skerwind
