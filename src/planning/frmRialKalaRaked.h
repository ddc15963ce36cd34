#pragma once
// The money report of slow-moving goods: the quantity report's filters with a required
// warehouse and warehouse type, each row valued at the goods' average receipt rate.

#include "planning/frmKalaRaked.h"

namespace vemak::planning {

class frmRialKalaRaked : public SlowMovingGoodsReport {
    Q_OBJECT
public:
    frmRialKalaRaked();
};

}  // namespace vemak::planning
