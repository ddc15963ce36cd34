#pragma once
// The accounting screens (ledger coding, transfer to accounting), registered by name with the screen registry.

namespace vemak::accounting {

void registerAccountingScreens();

}  // namespace vemak::accounting
