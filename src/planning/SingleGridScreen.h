#pragma once
// A planning screen of one data view edited in its grid, with the command bar and the
// navigator under it and no details pane.

#include "session/ScreenBase.h"

namespace vemak::planning {

class SingleGridScreen : public session::ScreenBase {
    Q_OBJECT
public:
    QWidget *Pic_Grid = nullptr;
    QWidget *Pic_Cmd = nullptr;
    QWidget *Pic_Nav = nullptr;

protected:
    SingleGridScreen(const char *objectName, const QString &caption, QSize size);
};

}  // namespace vemak::planning
