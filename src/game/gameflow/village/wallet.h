#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/prelude.h"

namespace skerwind {

class Wallet;

struct IWalletListener {
  virtual ~IWalletListener() = default;
  virtual void OnWalletChange(int oldBalance, int newBalance, Wallet& wallet) = 0;
};

/// A balance of coins that tells its listeners of every change.
class Wallet : public Component {
 public:
  REFLECT(Wallet, Component);

  int Balance() const { return balance; }
  /// A different value calls `OnChange`, then every listener in order.
  void SetBalance(int value);
  /// Never below 0.
  void Add(int amount);
  /// False, with nothing changed, when the balance is short.
  bool Withdraw(int amount);

  void AddListener(Ref<IWalletListener> listener) { listeners.push_back(listener); }
  void RemoveListener(Ref<IWalletListener> listener) { std::erase(listeners, listener); }

  void OnCreate() override { OnChange(); }

 protected:
  virtual void OnChange() {}

 private:
  int balance = 0;
  std::vector<Ref<IWalletListener>> listeners;
};

}  // namespace skerwind
