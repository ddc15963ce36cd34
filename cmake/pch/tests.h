// The test programs' headers on top of the screens', compiled once per build.
#include "widgets.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
