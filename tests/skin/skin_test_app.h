// The test program's application object (with the skin's fonts) lives in a global test
// environment, so it is gone before static destruction starts.
#pragma once

#include <QGuiApplication>

#include <gtest/gtest.h>

inline void EnsureSkinApp() { ASSERT_NE(QGuiApplication::instance(), nullptr); }
