#pragma once
// The contractor kardex screens (transaction types, the kardex, its removed rows), registered
// by name with the screen registry.

namespace vemak::contractors {

void registerContractorScreens();

}  // namespace vemak::contractors
