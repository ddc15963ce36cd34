#pragma once
// The print-outs of the gate exit permits, registered with the report manager by name:
// "MojavezKoroojAsVemak" (a stock permit: its warehouse, number, date, issue voucher,
// driver, vehicle, carrier, destination, exit time, description and state once, then one
// line per goods row with code, name, unit and quantity) and "MojavezKoroojVemak" (a
// non-stock permit: its factory instead of the warehouse and voucher, the typed carrier, and
// per row the typed goods, unit and quantity). Each reads the columns of its screen's
// statement by name; the header values print once per permit.

namespace vemak::receiving {

void registerExitPermitPrintOuts();

}  // namespace vemak::receiving
