#pragma once
// The valuation screens (prices, procurement invoices, money values of documents),
// registered by name with the screen registry.

namespace vemak::valuation {

void registerValuationScreens();

}  // namespace vemak::valuation
