#pragma once
// The accounting screens (ledger coding, transfer to accounting), registered by name with the screen registry,
// and the login's settlement of the sends cut off (TransferSend.h).

namespace vemak::accounting {

void registerAccountingScreens();

}  // namespace vemak::accounting
