#pragma once
// The prints of one permit or request, which every stage screen's Print command calls: the
// permit print PrintMojavez and the request print SetMojavezDarkhast (each request screen's
// method of that name calls this one).
//
// Each print has one report object, made at its first use and kept while its window is open:
// a second print while the window is open shows the new record in it (its title keeps its one
// company line); closing the window ends the object, and the next print makes a new one.
// The record's rows come from the print view with the key bound as a decimal. A key the view
// does not return prints the layout without rows; a failing query shows its message and no
// window.

#include <QVariant>

namespace vemak::permits {

class Rpt_MojavezPrint;
class Rpt_mojavezDarkhast;

// Prints a movement permit: MojavezSN its key as the field holds it, Vaziat its state. A
// record not approved (any state but 4) carries the mark "فاقد اعتبار".
void PrintMojavez(const QVariant &MojavezSN, qint16 Vaziat);
// The permit print of the rows still open (a remaining quantity above 0), for the open
// permits screen; one report object with PrintMojavez.
void PrintMojavezNew(const QVariant &MojavezSN, qint16 Vaziat);
// Prints a distribution request, its rows in the order of the goods code; marked as above.
void SetMojavezDarkhast(const QVariant &MojavezSN, qint16 Vaziat);

// The report objects while they are open (null when none), for the screens and tests.
Rpt_MojavezPrint *openPermitPrint();
Rpt_mojavezDarkhast *openRequestPrint();
// Closes both prints' windows and ends their objects (for whoever ends a session, and tests).
void closePermitPrints();

}  // namespace vemak::permits
