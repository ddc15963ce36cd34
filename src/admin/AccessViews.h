#pragma once
// What the access screens build alike: the rules view of aAccessVemak (the older flat list
// and the newer list beside the transaction types), the list of transaction types a rules
// or permit-day view follows, and the window of one grid above its command bar and
// navigator.

class QWidget;
class QString;

namespace vemak::dataview {
class CXDataView;
}

namespace vemak::admin {

// The rules of aAccessVemak edited in the grid under the rights of "aAccessVemak", with the
// request type of permits joined, in `orderBy`; withTransaction: the older list's visible
// transaction combo; withReplacement: the entry-exit (replacement) tick, which only the
// newer screen shows.
void setUpRulesView(dataview::CXDataView &rules, QWidget *grid, QWidget *commands, QWidget *navigator, const QString &orderBy,
                    bool withTransaction, bool withReplacement);

// The transaction types (code and description), read only, in code order.
void setUpTransactionList(dataview::CXDataView &list, QWidget *grid);

// One grid filling the window above its command bar and navigator, at width x height.
void placeGridAndBar(QWidget *screen, QWidget *grid, QWidget *commands, QWidget *navigator, int width, int height);

}  // namespace vemak::admin
