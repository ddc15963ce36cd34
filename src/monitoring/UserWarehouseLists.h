#pragma once
// The warehouse and warehouse-type lists of the monitoring report screens: the warehouses the
// session's user may use (enabled rows of aUserVemak), and the types the user has in the
// current warehouse, whichever warehouses are later chosen.

namespace vemak::datalib {
class Connection;
}
namespace vemak::dataview {
class KeyList;
}

namespace vemak::monitoring {

void fillUserWarehouses(dataview::KeyList *list, datalib::Connection &connection);
void fillUserWarehouseTypes(dataview::KeyList *list, datalib::Connection &connection);

}  // namespace vemak::monitoring
