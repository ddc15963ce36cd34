#pragma once
// The unit-person pairs of the slow-moving goods decision stage (akalaRaked_Access) with
// their six roles, one grid edited in place.

#include "planning/SingleGridScreen.h"

namespace vemak::planning {

class Frm_kalaRaked_Access : public SingleGridScreen {
    Q_OBJECT
public:
    Frm_kalaRaked_Access();
    ~Frm_kalaRaked_Access() override;

    void Form_Load() override;

    dataview::CXDataView *DV_Access = nullptr;

protected:
    void unloadMore() override;
};

}  // namespace vemak::planning
