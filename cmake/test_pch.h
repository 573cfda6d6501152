// The test programs' common headers, compiled once for all of them.
#pragma once
#include "qt_pch.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
