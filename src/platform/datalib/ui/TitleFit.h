#pragma once
// Windows of their own wide enough for their titles. A title bar holds the window's icon and
// its buttons beside the title; a dialog laid out only for its controls (a catalogue report's
// few values, the warehouse and year choice) was narrower than its title, which the window
// manager then cut short with "...". The program's application object (GuardedApplication)
// keeps every window of its own that has a title bar at least as wide as titleBarWidth when
// it is shown and when its title changes while shown, up to the screen's width; a window that
// was placed keeps its middle, within the screen.

class QObject;
class QWidget;

namespace vemak::datalib {

// The width a title bar needs for the window's title: the title in the title bar's font and
// room for the icon and the buttons; capped at the width of the window's screen.
int titleBarWidth(const QWidget &window);
// Whether the window has a title bar of its own (a dialog or a window, not a pop-up, a tool
// tip, a frameless window or a child).
bool hasTitleBar(const QWidget &window);
// Widens a window with a title bar to titleBarWidth when it is narrower; true when widened.
bool fitTitle(QWidget &window);

// The event filter that applies fitTitle to every window as it shows or retitles.
QObject *newTitleFit(QObject *parent);

}  // namespace vemak::datalib
