// A cache of things made, each redeemed by a ticket.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "abi/host.h"

namespace kavolt::core {

// Keeps the latest things made, each under a ticket that its user holds. Nobody has to give a
// ticket back: an old thing makes room for a new one, and is made again if it is still wanted.
template <class T>
class TicketCache {
 public:
  // Ticket 0 stands for nothing. The caller shares the result, since using it may push it out.
  template <class Make>
  std::shared_ptr<const T> Redeem(abi::Word& ticket, Make make) {
    if (ticket == 0 || SlotOf(ticket).ticket != ticket) {
      std::shared_ptr<const T> made = make();
      ticket = ++lastTicket_;
      SlotOf(ticket) = {ticket, std::move(made)};
    }
    return SlotOf(ticket).thing;
  }

  // What the ticket holds if it is still kept, without a share: it stays only until the next
  // Redeem.
  const T* Find(abi::Word ticket) const {
    const Slot& slot = SlotOf(ticket);
    return ticket != 0 && slot.ticket == ticket ? slot.thing.get() : nullptr;
  }

 private:
  struct Slot {
    abi::Word ticket = 0;
    std::shared_ptr<const T> thing;
  };

  Slot& SlotOf(abi::Word ticket) { return slots_[std::size_t(ticket) % slots_.size()]; }
  const Slot& SlotOf(abi::Word ticket) const { return slots_[std::size_t(ticket) % slots_.size()]; }

  std::array<Slot, 512> slots_;
  abi::Word lastTicket_ = 0;
};

}  // namespace kavolt::core
